/*
 * Keeps one process-wide registry that maps handles to windows and holds the focus, capture and
 * hover windows, the last pointer position and the stack of modal runs, and builds creation,
 * destruction, painting, timers and input state on it. The backend delivers events through
 * WindowEvents, which look each window up by handle every time, so a window destroyed by a handler
 * is simply not found afterwards. Pointer events go to the capturing window, else to the hit
 * window, and are dropped when that window or an ancestor is disabled or a modal run blocks its
 * top-level window. Painting is deferred: Invalidate schedules one paint, and RunPaint erases and
 * paints into the backing bitmap.
 */
#include "platform/window.h"

#include <algorithm>
#include <climits>
#include <optional>
#include <set>
#include <utility>
#include <unordered_map>

#include "platform/backend.h"
#include "platform/native_window.h"
#include "platform/raster/draw.h"
#include "platform/window_events.h"
#include "platform/window_placement.h"

namespace platform {

namespace {

// Hover timers share the per-window timer ids; WindowEvents::Timer takes this id out first, so
// OnTimer never receives it.
constexpr int kHoverTimer = INT_MIN;  // the platform's own timer id for hover reports

// Handles come from pre-incrementing next, so the first window gets 1 and 0 stands for no window
// in focus, capture and hover.
struct Registry {
  std::unordered_map<WindowHandle, Window*> windows;
  WindowHandle next = 0;
  WindowHandle focus = 0;
  WindowHandle capture = 0;
  WindowHandle hover = 0;
  Point pointer{};                      // the last pointer position, on the screen
  std::vector<WindowHandle> modalRuns;  // innermost last
  // Timers whose handler runs now: a modal run the handler opened must not enter it again.
  std::set<std::pair<WindowHandle, int>> runningTimers;
};

Registry& Reg() {
  static Registry registry;
  return registry;
}

Window* Lookup(WindowHandle handle) {
  if (handle == 0) return nullptr;
  auto it = Reg().windows.find(handle);
  return it == Reg().windows.end() ? nullptr : it->second;
}

// The top-level window a modal run of `w` keeps from input: its owner's.
Window* ModalOwner(Window* w) {
  return w != nullptr && w->Owner() != nullptr ? &w->Owner()->TopLevel() : nullptr;
}

// A modal run takes input from its owner only, as the system disables the owner
// of a modal dialog; the dialog itself, its own windows and unrelated windows
// (even other windows owned by the same owner) keep taking input.
bool BlockedByModalRun(Window& topLevel) {
  // A run whose window is already destroyed looks up to null and blocks nothing, although its
  // handle stays listed until RunModal returns.
  for (WindowHandle run : Reg().modalRuns)
    if (ModalOwner(Lookup(run)) == &topLevel) return true;
  return false;
}

bool AcceptsInput(Window* w) {
  if (w == nullptr) return false;
  // A disabled ancestor disables the window too, so the children of a disabled window get no
  // pointer or key input.
  for (Window* a = w; a != nullptr; a = a->Parent())
    if (!a->IsEnabled()) return false;
  return !BlockedByModalRun(w->TopLevel());
}

// A backing bitmap of the window's size, where the backend shows it from.
Bitmap NewSurface(Rect bounds) {
  return CurrentBackend().NewWindowSurface({std::max(bounds.width, 0), std::max(bounds.height, 0)});
}

}  // namespace

Window::Window() = default;

Window::~Window() { Destroy(); }

Window* Window::FromHandle(WindowHandle handle) { return Lookup(handle); }

bool Window::CreateChild(Window& parent, Rect bounds, int controlId, bool visible) {
  return CreateWindow(&parent, nullptr, bounds, controlId, visible);
}

bool Window::CreateTopLevel(Window* owner, Rect bounds, bool visible) {
  return CreateWindow(nullptr, owner, bounds, 0, visible);
}

namespace {

// The program never places a top-level window off its monitor's work area; one
// moved into it keeps clear of its owner's controls where it can.
Rect PlacedOnScreen(Rect bounds, Window* owner) {
  // Without a backend, or when it reports no usable work area, the bounds are kept as given.
  std::optional<Rect> area = HasBackend() ? CurrentBackend().WorkAreaOf(bounds) : std::nullopt;
  if (!area || area->Empty()) return bounds;
  ScreenSurroundings around{*area, std::nullopt, {}};
  if (owner != nullptr && owner->IsCreated()) {
    Window& top = owner->TopLevel();
    around.owner = top.Bounds();
    // Only showing controls count, each turned into screen coordinates through its ScreenOrigin.
    for (const Window* control : top.Children()) {
      if (!control->IsShowing()) continue;
      const Point origin = control->ScreenOrigin();
      around.ownerControls.push_back({origin.x, origin.y, control->Bounds().width, control->Bounds().height});
    }
  }
  return PlaceOnScreen(bounds, around);
}

}  // namespace

// The window is registered, linked into its parent and marked created before the native window is
// made and OnCreate runs, so handlers called from there can look it up and draw; a refusing
// OnCreate is undone by Destroy, which runs OnDestroy as well.
bool Window::CreateWindow(Window* parent, Window* owner, Rect bounds, int controlId, bool visible) {
  if (created_) return false;
  if (parent == nullptr) bounds = PlacedOnScreen(bounds, owner);
  Registry& reg = Reg();
  handle_ = ++reg.next;
  reg.windows[handle_] = this;
  parent_ = parent;
  owner_ = owner;
  controlId_ = controlId;
  bounds_ = bounds;
  visible_ = visible;
  surface_ = NewSurface(bounds);
  if (parent_ != nullptr) parent_->children_.push_back(this);
  created_ = true;
  native_ = CurrentBackend().CreateNativeWindow(*this);
  // Enable before creation only stores the flag, so the native window is told here.
  if (!enabled_) native_->SetEnabled(false);
  if (!OnCreate()) {
    Destroy();
    return false;
  }
  Invalidate(true);
  return true;
}

void Window::Destroy() {
  if (!created_) return;
  OnDestroy();
  // A copy, because each child's Destroy removes it from children_ through DetachChild.
  std::vector<Window*> children = children_;
  for (auto it = children.rbegin(); it != children.rend(); ++it) (*it)->Destroy();
  Registry& reg = Reg();
  // Windows owned by this one go with it, so that no owner pointer outlives its window.
  std::vector<WindowHandle> owned;
  for (const auto& [handle, w] : reg.windows)
    if (w->owner_ == this) owned.push_back(handle);
  // Handles rise with creation, so owned windows go oldest first; each is looked up again because
  // destroying one may already have destroyed another.
  std::sort(owned.begin(), owned.end());
  for (WindowHandle h : owned)
    if (Window* w = Lookup(h)) w->Destroy();
  // These are cleared silently: no OnKillFocus or OnMouseLeave runs for a destroyed window.
  if (reg.focus == handle_) reg.focus = 0;
  if (reg.capture == handle_) reg.capture = 0;
  if (reg.hover == handle_) reg.hover = 0;
  if (HasBackend()) CurrentBackend().WindowDestroyed(handle_);
  native_.reset();
  reg.windows.erase(handle_);
  if (parent_ != nullptr) parent_->DetachChild(this);
  children_.clear();
  created_ = false;
  paintPending_ = false;
  // A window destroyed during its own modal run ends that run, whose loop also checks created_.
  if (inModalRun_) endModalRequested_ = true;
}

void Window::DetachChild(Window* child) {
  children_.erase(std::remove(children_.begin(), children_.end(), child), children_.end());
}

Window& Window::TopLevel() {
  Window* w = this;
  while (w->parent_ != nullptr) w = w->parent_;
  return *w;
}

void Window::Show(bool visible) {
  if (!created_) return;
  visible_ = visible;
  native_->SetVisible(visible);
}

bool Window::IsShowing() const {
  for (const Window* w = this; w != nullptr; w = w->parent_)
    if (!w->visible_) return false;
  return created_;
}

void Window::Move(Rect bounds) {
  if (!created_) return;
  if (parent_ == nullptr) bounds = PlacedOnScreen(bounds, owner_);
  // Only a size change makes a new backing bitmap: the old content is copied to its top-left
  // corner and the whole window is invalidated with erase; a pure move keeps the bitmap.
  bool resized = bounds.GetSize() != bounds_.GetSize();
  bounds_ = bounds;
  if (resized) {
    Bitmap resizedSurface = NewSurface(bounds);
    raster::Copy(resizedSurface, 0, 0, surface_.Width(), surface_.Height(), surface_, 0, 0);
    surface_ = std::move(resizedSurface);
  }
  native_->SetBounds(bounds);
  if (resized) Invalidate(true);
}

Point Window::ScreenOrigin() const {
  Point origin{bounds_.x, bounds_.y};
  if (parent_ != nullptr) {
    Point p = parent_->ScreenOrigin();
    origin.x += p.x;
    origin.y += p.y;
  }
  return origin;
}

Point Window::ToClient(Point screen) const {
  Point origin = ScreenOrigin();
  return {screen.x - origin.x, screen.y - origin.y};
}

void Window::SetTitle(std::string title) {
  title_ = std::move(title);
  if (created_) native_->SetTitle(title_);
}

void Window::SetIcon(const Bitmap& icon) {
  if (created_) native_->SetIcon(icon);
}

void Window::Minimize() {
  if (created_) native_->Minimize();
}

// Disabling gives up the capture, so a drag in progress stops reaching the window.
void Window::Enable(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  if (!enabled && HasCapture()) ReleaseCapture();
  if (created_) native_->SetEnabled(enabled);
  Invalidate(false);
}

// Calls before the paint runs are merged into one scheduled paint, and an erase asked by any of
// them is kept.
void Window::Invalidate(bool erase) {
  if (!created_ || !HasBackend()) return;
  erasePending_ = erasePending_ || erase;
  if (!paintPending_) {
    paintPending_ = true;
    CurrentBackend().SchedulePaint(handle_);
  }
}

void Window::UpdateWindow() { RunPaint(); }

void Window::ShowNow() {
  RunPaint();
  if (created_ && native_) native_->ShowPresentedNow();
}

// paintPending_ is cleared before the handlers run, so an Invalidate from inside OnPaint schedules
// a fresh paint.
void Window::RunPaint() {
  if (!created_ || !paintPending_) return;
  paintPending_ = false;
  WindowHandle self = handle_;
  DrawContext dc(*this);
  if (erasePending_) {
    erasePending_ = false;
    if (!OnEraseBackground(dc)) surface_.Fill(BackgroundColour());
    // The erase handler may destroy the window; the handle is looked up again and painting stops
    // when it no longer names this window.
    if (Lookup(self) != this) return;
  }
  OnPaint(dc);
  dc.Touched(ClientRect());
}

DrawContext Window::GetDC() { return DrawContext(*this); }

void Window::Presented(Rect dirty) {
  if (created_ && native_ && !dirty.Empty()) native_->Present(dirty);
}

void Window::SetTimer(int id, int periodMs) {
  if (created_ && HasBackend()) CurrentBackend().SetTimer(handle_, id, std::max(periodMs, 1));
}

void Window::KillTimer(int id) {
  if (created_ && HasBackend()) CurrentBackend().KillTimer(handle_, id);
}

void Window::PostMessage(MessageId id, WParam w, LParam l) {
  if (created_ && HasBackend()) CurrentBackend().Post(handle_, Message{id, w, l});
}

// Runs the handler on this thread at once, with no queue; an uncreated window answers 0.
LParam Window::SendMessage(MessageId id, WParam w, LParam l) {
  if (!created_) return 0;
  return OnMessage(id, w, l);
}

void Window::SendClose() {
  if (created_) OnClose();
}

void Window::NotifyParent() {
  if (parent_ != nullptr && created_) parent_->OnCommand(controlId_);
}

void Window::SetCapture() {
  if (created_) Reg().capture = handle_;
}

void Window::ReleaseCapture() {
  if (Reg().capture == handle_) Reg().capture = 0;
}

bool Window::HasCapture() const { return created_ && Reg().capture == handle_; }

Window* Window::CaptureWindow() { return Lookup(Reg().capture); }

// The registry switches before either handler runs, so the old window's OnKillFocus already sees
// the new focus; if that handler moves the focus elsewhere, this window's OnSetFocus is skipped.
void Window::SetFocus() {
  if (!created_) return;
  Registry& reg = Reg();
  if (reg.focus == handle_) return;
  Window* old = Lookup(reg.focus);
  reg.focus = handle_;
  if (old != nullptr) old->native_->SetFocused(false);
  native_->SetFocused(true);
  if (old != nullptr) old->OnKillFocus();
  if (Lookup(reg.focus) == this) OnSetFocus();
}

bool Window::HasFocus() const { return created_ && Reg().focus == handle_; }

// The flag lives on the top-level window; turning it on repaints the focused window only when that
// window lies in this top-level window.
void Window::ShowFocusMarks() {
  Window& top = TopLevel();
  if (top.focusMarks_) return;
  top.focusMarks_ = true;
  if (Window* focus = FocusWindow(); focus != nullptr && &focus->TopLevel() == &top) focus->Invalidate(false);
}

bool Window::FocusMarksShown() const {
  const Window* w = this;
  while (w->parent_ != nullptr) w = w->parent_;
  return w->focusMarks_;
}

Window* Window::FocusWindow() { return Lookup(Reg().focus); }

void Window::TrackMouseHover(int hoverMs) {
  hoverMs_ = std::max(hoverMs, 1);
  // The pointer may already rest over the window: the wait begins now.
  if (created_ && Reg().hover == handle_) SetTimer(kHoverTimer, hoverMs_);
}

// An EndModal given beforehand returns its result without entering the loop; otherwise the window
// joins modalRuns, its owner's top-level window has native input turned off, and the backend loop
// turns until EndModal or Destroy.
int Window::RunModal() {
  if (!created_) return modalResult_;
  if (endModalRequested_) {
    endModalRequested_ = false;
    return modalResult_;
  }
  Registry& reg = Reg();
  inModalRun_ = true;
  reg.modalRuns.push_back(handle_);
  // Kept as a handle and looked up again after the loop, since the owner may be destroyed
  // meanwhile.
  WindowHandle ownerHandle = owner_ != nullptr ? owner_->TopLevel().handle_ : 0;
  if (Window* o = Lookup(ownerHandle)) o->native_->SetInputEnabled(false);
  CurrentBackend().RunModalLoop([this] { return endModalRequested_ || !created_; });
  std::erase(reg.modalRuns, handle_);
  // Another modal run over the same owner keeps it disabled.
  if (Window* o = Lookup(ownerHandle); o != nullptr && !BlockedByModalRun(*o)) o->native_->SetInputEnabled(true);
  inModalRun_ = false;
  // Reset so that the next RunModal enters its loop instead of returning at once.
  endModalRequested_ = false;
  return modalResult_;
}

void Window::EndModal(int result) {
  modalResult_ = result;
  endModalRequested_ = true;
}

// ---- events from the backend ----

void WindowEvents::Timer(WindowHandle handle, int id) {
  // Hover timers fire once: killed on arrival, they report only while the pointer is still over
  // the window with a request open, and zero hoverMs_ so a further report needs TrackMouseHover
  // again.
  Window* w = Lookup(handle);
  if (w == nullptr) return;
  if (id == kHoverTimer) {
    w->KillTimer(kHoverTimer);
    if (Reg().hover == handle && w->hoverMs_ > 0) {
      w->hoverMs_ = 0;
      w->OnMouseHover(w->ToClient(Reg().pointer));
    }
    return;
  }
  // A handler that opened a message box or dialog sees its own timer come due in
  // that modal loop; it runs again only after it has returned.
  auto key = std::make_pair(handle, id);
  // insert fails for a pair already present, and that tick is dropped, not queued.
  if (!Reg().runningTimers.insert(key).second) return;
  // The guard's destructor removes the pair on every way out of OnTimer, including an exception.
  struct Running {
    std::pair<WindowHandle, int> key;
    ~Running() { Reg().runningTimers.erase(key); }
  } running{key};
  w->OnTimer(id);
}

void WindowEvents::Posted(WindowHandle handle, const Message& message) {
  if (Window* w = Lookup(handle)) w->OnMessage(message.id, message.wParam, message.lParam);
}

void WindowEvents::Paint(WindowHandle handle) {
  if (Window* w = Lookup(handle)) w->RunPaint();
}

namespace {

// On a change, the old window's hover timer stops and it gets OnMouseLeave; the new window gets no
// notice here.
void SetHoverWindow(Window* under) {
  Registry& reg = Reg();
  WindowHandle next = under != nullptr ? under->Handle() : 0;
  if (reg.hover == next) return;
  Window* old = Lookup(reg.hover);
  reg.hover = next;
  if (old != nullptr) {
    old->KillTimer(kHoverTimer);
    WindowEvents::LeaveOf(*old);
  }
}

// While any window holds the capture, every pointer event goes to it, wherever the pointer is.
Window* PointerTarget(Window* under) {
  Window* captured = Lookup(Reg().capture);
  return captured != nullptr ? captured : under;
}

}  // namespace

void WindowEvents::LeaveOf(Window& window) {
  // Leaving ends the hover tracking: a hover report needs a new request.
  window.hoverMs_ = 0;
  window.OnMouseLeave();
}

void WindowEvents::MouseMove(Window* under, Point screen) {
  Reg().pointer = screen;
  under = HitWindow(under, screen);
  SetHoverWindow(under);
  Window* target = PointerTarget(under);
  if (!AcceptsInput(target)) return;
  // A move restarts the wait for a hover report of the window under the pointer.
  if (target == under && target->hoverMs_ > 0) target->SetTimer(kHoverTimer, target->hoverMs_);
  target->OnMouseMove(target->ToClient(screen));
}

// Climbs while the window answers Transparent, but never past a top-level window, so the result is
// null only when under is null.
Window* WindowEvents::HitWindow(Window* under, Point screen) {
  while (under != nullptr && under->Parent() != nullptr &&
         under->OnHitTest(under->ToClient(screen)) == HitTest::Transparent)
    under = under->Parent();
  return under;
}

void WindowEvents::LButtonDown(Window* under, Point screen) {
  Reg().pointer = screen;
  under = HitWindow(under, screen);
  SetHoverWindow(under);
  Window* target = PointerTarget(under);
  if (!AcceptsInput(target)) return;
  Point client = target->ToClient(screen);
  // An uncaptured press where a top-level window answers Caption starts the native move drag and
  // never reaches OnLButtonDown.
  if (target->Parent() == nullptr && !target->HasCapture() && target->OnHitTest(client) == HitTest::Caption) {
    target->native_->BeginMoveDrag(screen);
    return;
  }
  target->OnLButtonDown(client);
}

void WindowEvents::LButtonUp(Window* under, Point screen) {
  Reg().pointer = screen;
  Window* target = PointerTarget(HitWindow(under, screen));
  if (!AcceptsInput(target)) return;
  target->OnLButtonUp(target->ToClient(screen));
}

void WindowEvents::LButtonDblClk(Window* under, Point screen) {
  Reg().pointer = screen;
  under = HitWindow(under, screen);
  SetHoverWindow(under);
  Window* target = PointerTarget(under);
  if (!AcceptsInput(target)) return;
  Point client = target->ToClient(screen);
  // A double click on a caption is dropped, like the press that started the move drag.
  if (target->Parent() == nullptr && !target->HasCapture() && target->OnHitTest(client) == HitTest::Caption) return;
  target->OnLButtonDblClk(client);
}

void WindowEvents::PointerLeft() { SetHoverWindow(nullptr); }

void WindowEvents::KeyDown(Window& topLevel, Key key) {
  Window* focus = Lookup(Reg().focus);
  // Keys go to the focused window when it lies in this top-level window, else to the top-level
  // window itself.
  Window* target = (focus != nullptr && &focus->TopLevel() == &topLevel) ? focus : &topLevel;
  if (!AcceptsInput(target)) return;
  WindowHandle targetHandle = target->Handle();
  // Collect the chain first: a handler may destroy windows on the way.
  std::vector<WindowHandle> chain;
  for (Window* w = target; w != nullptr; w = w->Parent()) chain.push_back(w->Handle());
  // From the target upwards, PreTranslateKey and then HandleDialogKey; a true from either ends the
  // key, and OnKeyDown runs only when none did and the target still exists.
  for (WindowHandle h : chain) {
    Window* w = Lookup(h);
    if (w == nullptr) return;
    if (w->PreTranslateKey(key)) return;
    // Checked again because PreTranslateKey may have destroyed w.
    if (Lookup(h) == nullptr) return;
    if (w->HandleDialogKey(key)) return;
  }
  if (Window* t = Lookup(targetHandle)) t->OnKeyDown(key);
}

// Only the stored position follows the reported origin; nothing is placed or repainted.
void WindowEvents::Moved(Window& topLevel, Point screenOrigin) {
  topLevel.bounds_.x = screenOrigin.x;
  topLevel.bounds_.y = screenOrigin.y;
}

// A repeated report of the same state is ignored; a change runs OnMinimizedChanged and then a full
// repaint.
void WindowEvents::MinimizedChanged(Window& topLevel, bool minimized) {
  if (topLevel.minimized_ == minimized) return;
  topLevel.minimized_ = minimized;
  topLevel.OnMinimizedChanged(minimized);
  topLevel.Invalidate(true);
}

void WindowEvents::CloseRequested(Window& topLevel) {
  // A window that takes no input (a modal run is over it) is not closed either.
  if (AcceptsInput(&topLevel)) topLevel.SendClose();
}

}  // namespace platform
