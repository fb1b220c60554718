/*
 * Creates dialogs as modal, modeless or child windows, ends them, and moves the keyboard focus
 * across tab stops. DoModal creates the window, runs OnInitDialog, shows it unless an end is
 * already pending, runs the modal loop and then destroys it. The modal_ flag decides whether
 * EndDialog ends that loop or only hides the window. Tab and Shift+Tab climb to the outermost
 * enclosing dialog, so nested dialogs share one tab order.
 */
#include "platform/dialog.h"

#include <algorithm>
#include <vector>

namespace platform {

namespace {

// Gathers depth-first in child order; because the recursion comes after the check, a hidden or
// disabled window's descendants are left out too.
void CollectTabStops(Window& parent, std::vector<Window*>& stops) {
  for (Window* child : parent.Children()) {
    if (!child->IsVisible() || !child->IsEnabled()) continue;
    if (child->IsTabStop()) stops.push_back(child);
    CollectTabStops(*child, stops);
  }
}

}  // namespace

Window* NextDlgGroupItem(Window& control) {
  Window* parent = control.Parent();
  if (parent == nullptr) return nullptr;
  const std::vector<Window*>& siblings = parent->Children();
  auto at = std::find(siblings.begin(), siblings.end(), &control);
  if (at == siblings.end()) return nullptr;
  // Walks back to the group's first member, the nearest group start at or before the control (or
  // the first sibling); end is one past its last member. For siblings A(start) B C D(start) and
  // control B, the group runs from A to C.
  auto first = at;
  while (first != siblings.begin() && !(*first)->IsGroupStart()) --first;
  auto end = at + 1;
  while (end != siblings.end() && !(*end)->IsGroupStart()) ++end;
  // Starts after the control and wraps from end back to first; in the A-to-C example it tries C,
  // then A, and gives null on reaching B again.
  for (auto it = at + 1;; ++it) {
    if (it == end) it = first;
    if (it == at) return nullptr;
    if ((*it)->IsVisible() && (*it)->IsEnabled()) return *it;
  }
}

int Dialog::DoModal(Window* owner) {
  Point origin = owner != nullptr ? owner->ScreenOrigin() : Point{};
  // -1 tells a failed creation apart from a cancelled run.
  if (!CreateTopLevel(owner, {origin.x, origin.y, initialSize_.width, initialSize_.height}, false))
    return -1;
  modal_ = true;
  OnInitDialog();
  // kIdCancel stands when OnInitDialog has already destroyed the window.
  int result = kIdCancel;
  if (IsCreated()) {
    // A dialog ended during its initialisation is never shown.
    if (!ModalEndPending()) Show(true);
    result = RunModal();
  }
  // Cleared before Destroy, so an EndDialog that comes after the run only hides.
  modal_ = false;
  Destroy();
  return result;
}

bool Dialog::CreateModeless(Window* owner, bool visible) {
  Point origin = owner != nullptr ? owner->ScreenOrigin() : Point{};
  if (!CreateTopLevel(owner, {origin.x, origin.y, initialSize_.width, initialSize_.height}, false))
    return false;
  OnInitDialog();
  if (!IsCreated()) return false;
  if (visible) Show(true);
  return true;
}

bool Dialog::CreateAsChild(Window& parent, Rect bounds, int controlId, bool visible) {
  if (!CreateChild(parent, bounds, controlId, visible)) return false;
  OnInitDialog();
  return IsCreated();
}

void Dialog::EndDialog(int result) {
  if (modal_) {
    EndModal(result);
  } else {
    Show(false);
  }
}

void Dialog::FocusNextTabStop() {
  std::vector<Window*> stops;
  CollectTabStops(*this, stops);
  if (stops.empty()) return;
  auto focused = std::find(stops.begin(), stops.end(), FocusWindow());
  // With nothing focused among the stops, or the last one focused, the focus wraps to the first.
  Window* next = focused == stops.end() || focused + 1 == stops.end() ? stops.front() : *(focused + 1);
  next->SetFocus();
}

void Dialog::FocusPreviousTabStop() {
  std::vector<Window*> stops;
  CollectTabStops(*this, stops);
  if (stops.empty()) return;
  auto focused = std::find(stops.begin(), stops.end(), FocusWindow());
  Window* previous = focused == stops.end() || focused == stops.begin() ? stops.back() : *(focused - 1);
  previous->SetFocus();
}

bool Dialog::HandleDialogKey(Key key) {
  switch (key) {
    case Key::Enter:
      OnOK();
      return true;
    case Key::Escape:
      OnCancel();
      return true;
    case Key::Tab:
    case Key::BackTab: {
      // The last Dialog met while climbing is the outermost one, whose order takes in every nested
      // dialog.
      Dialog* outermost = this;
      for (Window* w = Parent(); w != nullptr; w = w->Parent())
        if (auto* dialog = dynamic_cast<Dialog*>(w)) outermost = dialog;
      // From now on the window shows where the keyboard's focus is.
      outermost->TopLevel().ShowFocusMarks();
      if (key == Key::Tab) {
        outermost->FocusNextTabStop();
      } else {
        outermost->FocusPreviousTabStop();
      }
      return true;
    }
    default:
      return false;
  }
}

}  // namespace platform
