/*
 * Implements the Backend interface for tests. Timers, posts, paints and destroyed windows go to
 * one HeadlessEventLoop, and native windows go to a Desktop built over that loop. It also records
 * what a test inspects: message boxes, published journeys, and live media graphs and native
 * controls in per-kind vectors. Each control's gone-callback reaches the backend through WeakSelf,
 * a weak handle sharing lifetime_, so it acts only while the backend lives. RunModalLoop and
 * AdvanceUntil both drive virtual time: the first hands over to the test's idle hook when the loop
 * goes quiet, and the second stops at a deadline.
 */
#include "platform/headless/headless_backend.h"

#include <unistd.h>

#include <filesystem>

namespace platform::headless {

namespace {

// Hook calls in a row that change nothing before a modal run is given up.
constexpr int kMaxIdleHookStalls = 100;

// Keeps a native control in the backend's list while it exists.
template <class Control>
void Track(std::weak_ptr<HeadlessBackend> backend, std::vector<Control*>& list, Control* control) {
  // The callback holds only a weak handle: once lifetime_ goes with the backend, lock fails and a
  // control destroyed later touches nothing.
  control->SetOnGone([backend, control] {
    if (auto b = backend.lock()) b->Forget(control);
  });
  list.push_back(control);
}

// The process id in the name keeps concurrent test processes from sharing a folder.
std::string DefaultRuntimeFolder() {
  return (std::filesystem::temp_directory_path() / ("zelvik-headless-" + std::to_string(::getpid()))).string();
}
}  // namespace

HeadlessBackend::HeadlessBackend()
    : mapService_{"127.0.0.1:8086", std::string(86, 'K')}, runtimeFolder_(DefaultRuntimeFolder()) {}

HeadlessBackend::~HeadlessBackend() {
  // What the program made in the simulated user's runtime folder goes with the run.
  std::error_code ignored;
  std::filesystem::remove_all(DefaultRuntimeFolder(), ignored);
}

std::unique_ptr<NativeWindow> HeadlessBackend::CreateNativeWindow(Window& window) {
  return desktop_.Create(window);
}

void HeadlessBackend::SetTimer(WindowHandle window, int id, int periodMs) { loop_.SetTimer(window, id, periodMs); }

void HeadlessBackend::KillTimer(WindowHandle window, int id) { loop_.KillTimer(window, id); }

void HeadlessBackend::Post(WindowHandle window, const Message& message) { loop_.Post(window, message); }

void HeadlessBackend::SchedulePaint(WindowHandle window) { loop_.SchedulePaint(window); }

void HeadlessBackend::WindowDestroyed(WindowHandle window) { loop_.Drop(window); }

void HeadlessBackend::RunModalLoop(const std::function<bool()>& done) {
  // quietSince is the virtual time of the last test action. Timers due within modalQuietMs of it
  // fire and move the clock, while a later one counts as quiet. Example: with 60000 and quietSince
  // 0, a timer due at 1000 fires, while one due at 61000 hands over to the hook.
  std::int64_t quietSince = loop_.Now();
  int stalls = 0;
  while (!done()) {
    if (loop_.RunOne()) continue;
    std::optional<std::int64_t> due = loop_.NextDue();
    if (due && *due - quietSince <= modalQuietMs_) {
      loop_.FireNext(*due);
      continue;
    }
    // Nothing left to do, or the run has gone quiet for long enough: the test acts.
    std::uint64_t before = Activity();
    if (!modalIdleHook_ || !modalIdleHook_()) {
      ++abandonedModalRuns_;
      return;
    }
    quietSince = loop_.Now();
    if (Activity() != before || done()) {
      stalls = 0;
    } else if (++stalls >= kMaxIdleHookStalls) {
      ++abandonedModalRuns_;
      return;
    }
  }
}

void HeadlessBackend::SetOnline(bool online) {
  if (online == online_) return;
  online_ = online;
  // Posted only on a real change, because of the early return; both message parameters are zero.
  if (networkWatch_) loop_.Post(networkWatch_->first, {networkWatch_->second, 0, 0});
}

void HeadlessBackend::ShowMessageBox(Window* owner, const std::string& text) {
  loop_.CountDispatch();
  MessageBoxRecord box{text, owner != nullptr ? owner->Handle() : 0, "ZelvikPlayer"};
  messageBoxes_.push_back(box);
  // While the box is open its owner takes no input.
  WindowHandle ownerTop = owner != nullptr ? owner->TopLevel().Handle() : 0;
  HeadlessWindow* ownerNative = desktop_.Find(ownerTop);
  // Only a window that took input is disabled and later re-enabled, so one already disabled stays
  // disabled after the box.
  bool disabled = ownerNative != nullptr && ownerNative->InputEnabled();
  if (disabled) ownerNative->SetInputEnabled(false);
  if (messageBoxHook_) messageBoxHook_(box);
  // The hook may have destroyed the owner.
  if (HeadlessWindow* n = desktop_.Find(ownerTop); disabled && n != nullptr) n->SetInputEnabled(true);
}

bool HeadlessBackend::AdvanceUntil(const std::function<bool()>& done, std::int64_t maxMs) {
  // A negative maxMs is clamped to zero, which leaves just the pending work and one check.
  std::int64_t end = loop_.Now() + std::max<std::int64_t>(maxMs, 0);
  loop_.RunPending();
  if (done()) return true;
  // Timers due by end fire one at a time with pending work run between them, so done is checked
  // after each. Advance then carries the clock to end.
  while (loop_.FireNext(end)) {
    loop_.RunPending();
    if (done()) return true;
  }
  loop_.Advance(end - loop_.Now());
  return done();
}

void HeadlessBackend::SetModalIdleHook(std::function<bool()> hook, std::int64_t quietAfterMs) {
  modalIdleHook_ = std::move(hook);
  // With a quiet time of zero, only timers due at or before the last test action fire before the
  // hook runs.
  modalQuietMs_ = std::max<std::int64_t>(quietAfterMs, 0);
}

std::optional<int> HeadlessBackend::TimerPeriod(const Window& window, int id) const {
  return loop_.TimerPeriod(window.Handle(), id);
}

std::optional<std::int64_t> HeadlessBackend::TimerDue(const Window& window, int id) const {
  return loop_.TimerDue(window.Handle(), id);
}

std::vector<int> HeadlessBackend::TimerIds(const Window& window) const { return loop_.TimerIds(window.Handle()); }

std::vector<Message> HeadlessBackend::PendingMessages(const Window& window) const {
  return loop_.PendingMessages(window.Handle());
}

Colour HeadlessBackend::ScreenPixel(Point screen) const {
  // A one-pixel area composed from every top-level window on the screen.
  return desktop_.ComposeArea({screen.x, screen.y, 1, 1}).Pixel(0, 0);
}

Point HeadlessBackend::ScreenPointOf(const Window& window, Point client) {
  Point origin = window.ScreenOrigin();
  return {origin.x + client.x, origin.y + client.y};
}

std::unique_ptr<MediaGraph> HeadlessBackend::CreateMediaGraph() {
  if (mediaSupport_ == MediaSupport::None) return nullptr;
  // None gives no graph. The video renderer is present unless the support is NoVideoRenderer, and
  // the decoder gives up only under DecoderGivesUp.
  auto graph =
      std::make_unique<HeadlessMediaGraph>(WeakSelf(), pictures_, mediaSupport_ != MediaSupport::NoVideoRenderer,
                                           mediaSupport_ == MediaSupport::DecoderGivesUp);
  graphs_.push_back(graph.get());
  return graph;
}

std::unique_ptr<ListView> HeadlessBackend::CreateListView(Window& parent, Rect bounds, ListViewEvents& events) {
  auto list = std::make_unique<HeadlessListView>(parent, bounds, events);
  Track(WeakSelf(), lists_, list.get());
  return list;
}

std::optional<std::string> HeadlessBackend::ChooseFolder(Window*, const std::string& title,
                                                         const std::string& startFolder) {
  return choosers_.ChooseFolder(title, startFolder);
}

std::optional<std::string> HeadlessBackend::ChooseFileToOpen(Window*, const std::vector<FileFilter>& filters) {
  return choosers_.ChooseFileToOpen(filters);
}

std::optional<std::string> HeadlessBackend::ChooseFileToSave(Window*, const std::vector<FileFilter>& filters) {
  return choosers_.ChooseFileToSave(filters);
}

PrintResult HeadlessBackend::PrintOnePage(Window*, const std::string& jobName, const DrawPrintPage& drawPage) {
  return printer_.Print(jobName, drawPage);
}

std::unique_ptr<Edit> HeadlessBackend::CreateEdit(Window& parent, Rect bounds, int controlId, EditStyle style) {
  auto edit = std::make_unique<HeadlessEdit>(parent, bounds, controlId, style);
  Track(WeakSelf(), edits_, edit.get());
  return edit;
}

std::unique_ptr<DropDown> HeadlessBackend::CreateDropDown(Window& parent, Rect bounds, int controlId) {
  auto dropDown = std::make_unique<HeadlessDropDown>(parent, bounds, controlId);
  Track(WeakSelf(), dropDowns_, dropDown.get());
  return dropDown;
}

// Linear scans in creation order: the first control whose host matches wins.
HeadlessEdit* HeadlessBackend::EditIn(const Window& host) const {
  for (HeadlessEdit* edit : edits_)
    if (&edit->Host() == &host) return edit;
  return nullptr;
}

HeadlessDropDown* HeadlessBackend::DropDownIn(const Window& host) const {
  for (HeadlessDropDown* dropDown : dropDowns_)
    if (&dropDown->Host() == &host) return dropDown;
  return nullptr;
}

HeadlessDropDown* HeadlessBackend::OpenDropDown() const {
  for (HeadlessDropDown* dropDown : dropDowns_)
    if (dropDown->IsDroppedDown()) return dropDown;
  return nullptr;
}

std::unique_ptr<Browser> HeadlessBackend::CreateBrowser(Window& parent, Rect bounds) {
  auto browser = std::make_unique<HeadlessBrowser>(parent, bounds);
  browser->SetMapScriptFunctions(mapScriptFunctions_);
  Track(WeakSelf(), browsers_, browser.get());
  return browser;
}

std::vector<HeadlessMediaGraph*> HeadlessBackend::MediaGraphs() const { return graphs_; }

std::vector<HeadlessListView*> HeadlessBackend::ListViews() const { return lists_; }

}  // namespace platform::headless
