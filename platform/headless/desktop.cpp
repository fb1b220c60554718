/*
 * Keeps the simulated screen: natives_ maps each registered handle to a HeadlessWindow the desktop
 * does not own, and stack_ lists only the top-level ones, bottom to top. Hit testing walks stack_
 * from the top and then down through children. Composition walks it from the bottom and copies
 * each native's shown bitmap, clipped to its parent. Minimising arrives later as a loop task,
 * while restoring and drag moves take effect at once through WindowEvents.
 */
#include "platform/headless/desktop.h"

#include <algorithm>

#include "platform/raster/draw.h"
#include "platform/window_events.h"

namespace platform::headless {

namespace {

const Window& TopOf(const Window& window) {
  const Window* top = &window;
  while (top->Parent() != nullptr) top = top->Parent();
  return *top;
}

bool OwnedBy(const Window& window, const Window& owner) {
  return window.Owner() != nullptr && &TopOf(*window.Owner()) == &owner;
}

}  // namespace

// Create hands each native to its caller, so those still registered are detached here rather than
// deleted.
Desktop::~Desktop() {
  for (auto& [handle, native] : natives_) native->Detach();
}

std::unique_ptr<NativeWindow> Desktop::Create(Window& window) {
  auto native = std::make_unique<HeadlessWindow>(*this, window);
  natives_[window.Handle()] = native.get();
  // Child windows go only into natives_, so Find works for them but they never take part in
  // stacking.
  if (window.Parent() == nullptr) Raise(*native);
  return native;
}

void Desktop::Forget(HeadlessWindow& native) {
  natives_.erase(native.Handle());
  std::erase(stack_, &native);
  if (drag_ && drag_->window == native.Handle()) drag_.reset();
}

HeadlessWindow* Desktop::Find(WindowHandle handle) const {
  auto it = natives_.find(handle);
  return it == natives_.end() ? nullptr : it->second;
}

void Desktop::Raise(HeadlessWindow& native) {
  std::erase(stack_, &native);
  stack_.push_back(&native);
  RaiseOwned(native.GetWindow());
}

// Owned windows are collected before moving because the moves change stack_. They keep their
// relative order, and each then lifts its own owned windows. Example: stack [A, B owned by A, C]
// and Raise(A) gives [B, C, A], then [C, A, B].
void Desktop::RaiseOwned(const Window& owner) {
  std::vector<HeadlessWindow*> owned;
  for (HeadlessWindow* n : stack_)
    if (OwnedBy(n->GetWindow(), owner)) owned.push_back(n);
  for (HeadlessWindow* n : owned) {
    std::erase(stack_, n);
    stack_.push_back(n);
    RaiseOwned(n->GetWindow());
  }
}

std::vector<Window*> Desktop::TopLevels() const {
  std::vector<Window*> windows;
  for (HeadlessWindow* n : stack_) windows.push_back(&n->GetWindow());
  return windows;
}

Window* Desktop::TopWindow() const {
  for (auto it = stack_.rbegin(); it != stack_.rend(); ++it)
    if ((*it)->GetWindow().IsVisible() && !(*it)->Minimized()) return &(*it)->GetWindow();
  return nullptr;
}

Window* Desktop::WindowAt(Point screen) const {
  for (auto it = stack_.rbegin(); it != stack_.rend(); ++it) {
    Window& top = (*it)->GetWindow();
    if (!top.IsVisible() || (*it)->Minimized() || !top.Bounds().Contains(screen)) continue;
    Window* at = &top;
    Point local{screen.x - top.Bounds().x, screen.y - top.Bounds().y};
    for (bool descended = true; descended;) {
      descended = false;
      const auto& children = at->Children();
      // Children are tried last first, the order in which ComposeInto leaves them on top.
      for (auto c = children.rbegin(); c != children.rend(); ++c) {
        Window* child = *c;
        if (!child->IsVisible() || !child->Bounds().Contains(local)) continue;
        // A disabled child ends the descent, leaving the point with the window reached so far.
        if (!child->IsEnabled()) break;
        local = {local.x - child->Bounds().x, local.y - child->Bounds().y};
        at = child;
        descended = true;
        break;
      }
    }
    return at;
  }
  return nullptr;
}

bool Desktop::IsOnScreen(const Window& window) const {
  if (!window.IsShowing()) return false;
  HeadlessWindow* top = Find(TopOf(window).Handle());
  return top != nullptr && !top->Minimized();
}

Bitmap Desktop::Compose(const Window& window) const {
  Bitmap out(window.ClientSize().width, window.ClientSize().height);
  ComposeInto(out, window, {0, 0}, window.ClientRect());
  return out;
}

void Desktop::ComposeInto(Bitmap& out, const Window& window, Point at, Rect clip) const {
  HeadlessWindow* native = Find(window.Handle());
  if (native == nullptr) return;
  const Bitmap& shown = native->Shown();
  // area is in out's coordinates, and the source offset subtracts at. Example: at (10,5), clip
  // (0,0,100,100) and a 50x40 bitmap give area (10,5,50,40), copied from source (0,0).
  Rect area = Intersect(clip, {at.x, at.y, shown.Width(), shown.Height()});
  if (area.Empty()) return;
  raster::Copy(out, area.x, area.y, area.width, area.height, shown, area.x - at.x, area.y - at.y);
  for (const Window* child : window.Children()) {
    if (!child->IsVisible()) continue;
    Rect b = child->Bounds();
    // Each child is clipped to its parent's drawn area, so it never spills outside the parent.
    Rect childArea = Intersect(area, {at.x + b.x, at.y + b.y, b.width, b.height});
    if (!childArea.Empty()) ComposeInto(out, *child, {at.x + b.x, at.y + b.y}, childArea);
  }
}

Bitmap Desktop::ComposeArea(Rect area) const {
  Bitmap out(area.width, area.height);
  for (HeadlessWindow* n : stack_) {
    const Window& top = n->GetWindow();
    if (!top.IsVisible() || n->Minimized()) continue;
    Rect b = top.Bounds();
    ComposeInto(out, top, {b.x - area.x, b.y - area.y}, {0, 0, area.width, area.height});
  }
  return out;
}

void Desktop::Minimize(HeadlessWindow& native) {
  WindowHandle handle = native.Handle();
  // The window manager reports the new state later, as an event of the loop.
  loop_.PostTask(handle, [this, handle] {
    HeadlessWindow* n = Find(handle);
    if (n == nullptr || n->Minimized()) return;
    n->SetMinimized(true);
    if (drag_ && drag_->window == handle) drag_.reset();
    WindowEvents::MinimizedChanged(n->GetWindow(), true);
  });
}

void Desktop::Restore(Window& topLevel) {
  HeadlessWindow* n = Find(topLevel.Handle());
  if (n == nullptr || !n->Minimized()) return;
  n->SetMinimized(false);
  Raise(*n);
  WindowEvents::MinimizedChanged(topLevel, false);
}

void Desktop::BeginMoveDrag(HeadlessWindow& native, Point screenPoint) {
  Rect b = native.GetWindow().Bounds();
  drag_ = MoveDrag{native.Handle(), screenPoint, {b.x, b.y}};
}

void Desktop::DragTo(Point screenPoint) {
  if (!drag_) return;
  HeadlessWindow* n = Find(drag_->window);
  if (n == nullptr) {
    drag_.reset();
    return;
  }
  // The new origin is the start origin plus the pointer's travel: pointer start (100,100), origin
  // (20,30) and pointer now (110,95) give (30,25).
  Point origin{drag_->originStart.x + screenPoint.x - drag_->pointerStart.x,
               drag_->originStart.y + screenPoint.y - drag_->pointerStart.y};
  WindowEvents::Moved(n->GetWindow(), origin);
}

}  // namespace platform::headless
