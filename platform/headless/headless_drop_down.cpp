/*
 * A drop-down list whose parts are two windows. Box is a child of the parent: it paints the chosen
 * item and an arrow, and a click on it drops the list. ListWindow is a top-level window created
 * right under the box, one kRowHeight row per item. While the list is down, highlighted_ follows
 * the mouse and the arrow keys, and Pick closes the list and sets the selection. While the list is
 * up, keys reach Box::OnKeyDown, which changes the selection directly.
 */
#include "platform/headless/headless_drop_down.h"

#include <algorithm>

#include "platform/drop_down_navigation.h"
#include "platform/raster/draw.h"

namespace platform::headless {

namespace {
constexpr raster::Font kItemFont{"DejaVu Sans", 9};
constexpr Colour kHighlight = Rgb(51, 153, 255);
// The arrow is centred in the rightmost 16 pixels of the box.
constexpr int kArrowWidth = 16;
}  // namespace

HeadlessDropDown::HeadlessDropDown(Window& parent, Rect bounds, int controlId) {
  box_.CreateChild(parent, bounds, controlId, true);
}

HeadlessDropDown::~HeadlessDropDown() {
  // Destroys the list first, then the box, and calls onGone last.
  list_.Destroy();
  box_.Destroy();
  if (onGone_) onGone_();
}

void HeadlessDropDown::AddString(const std::string& utf8) { items_.push_back(utf8); }

std::string HeadlessDropDown::Text(int item) const {
  return item >= 0 && item < Count() ? items_[item] : std::string();
}

void HeadlessDropDown::SetCurSel(int item) {
  // An out-of-range item clears the selection to -1.
  chosen_ = item >= 0 && item < Count() ? item : -1;
  box_.Invalidate(true);
}

void HeadlessDropDown::SetTextColour(Colour colour) {
  box_.colour = colour;
  box_.Invalidate(true);
}

void HeadlessDropDown::DropDownList() {
  // Does nothing while the list is down or with no items. With 3 items the list is 48 pixels tall,
  // placed in screen coordinates at the box's bottom-left corner.
  if (IsDroppedDown() || items_.empty()) return;
  Point origin = box_.ScreenOrigin();
  Rect bounds = box_.Bounds();
  // The highlight starts on the chosen item, or -1 when nothing is chosen.
  highlighted_ = chosen_;
  list_.CreateTopLevel(&box_.TopLevel(), {origin.x, origin.y + bounds.height, bounds.width, Count() * kRowHeight},
                       true);
}

void HeadlessDropDown::CloseUp() { list_.Destroy(); }

void HeadlessDropDown::Pick(int item) {
  CloseUp();
  // Pick(-1), such as Enter with nothing highlighted, only closes the list.
  if (item >= 0) SetCurSel(item);
}

void HeadlessDropDown::Key(platform::Key key) {
  switch (key) {
    case platform::Key::Up:
      // Up from -1 or 0 stays at 0.
      highlighted_ = highlighted_ <= 0 ? 0 : highlighted_ - 1;
      break;
    case platform::Key::Down:
      // Down from -1 goes to 0 and stops at the last item; the list only drops when there is at
      // least one item.
      highlighted_ = std::min(highlighted_ + 1, Count() - 1);
      break;
    case platform::Key::Enter:
    case platform::Key::Space:
      Pick(highlighted_);
      return;
    case platform::Key::Escape:
      CloseUp();
      return;
    default:
      return;
  }
  // Only Up and Down get here, and they repaint the list with the new highlight.
  list_.Invalidate(true);
}

void HeadlessDropDown::Box::OnPaint(DrawContext& dc) {
  Size size = ClientSize();
  std::string text = owner_.Text(owner_.GetCurSel());
  Size extent = raster::TextExtent(text, kItemFont);
  dc.Text(4, (size.height - extent.height) / 2, text, kItemFont, colour);
  // The arrow that drops the list: a small triangle pointing down.
  int cx = size.width - kArrowWidth / 2, cy = size.height / 2;
  // Each of the 4 rows starts one pixel further right and ends one pixel further left, which
  // narrows the line into a downward point.
  for (int row = 0; row < 4; ++row) dc.Line(cx - 4 + row, cy - 2 + row, cx + 5 - row, cy - 2 + row, colour);
}

void HeadlessDropDown::Box::OnLButtonDown(Point) {
  SetFocus();
  owner_.DropDownList();
}

void HeadlessDropDown::Box::OnKeyDown(platform::Key key) {
  // The selection changes only when ItemForDropDownKey returns an item.
  if (std::optional<int> item = ItemForDropDownKey(key, owner_.GetCurSel(), owner_.Count())) owner_.SetCurSel(*item);
}

void HeadlessDropDown::ListWindow::OnPaint(DrawContext& dc) {
  for (int item = 0; item < owner_.Count(); ++item) {
    int y = item * kRowHeight;
    bool lit = item == owner_.Highlighted();
    if (lit) dc.FillRect({0, y, ClientSize().width, kRowHeight}, kHighlight);
    Size extent = raster::TextExtent(owner_.Text(item), kItemFont);
    dc.Text(4, y + (kRowHeight - extent.height) / 2, owner_.Text(item), kItemFont,
            lit ? Rgb(255, 255, 255) : Rgb(0, 0, 0));
  }
}

void HeadlessDropDown::ListWindow::OnMouseMove(Point p) {
  int item = p.y / kRowHeight;
  // The p.y < 0 check is needed because integer division rounds toward zero: y = -5 would
  // otherwise give row 0.
  if (p.y < 0 || item >= owner_.Count() || item == owner_.highlighted_) return;
  owner_.highlighted_ = item;
  Invalidate(true);
}

void HeadlessDropDown::ListWindow::OnLButtonUp(Point p) {
  int item = p.y / kRowHeight;
  // Same row mapping as OnMouseMove; a release below the last row picks nothing and leaves the
  // list open.
  if (p.y >= 0 && item < owner_.Count()) owner_.Pick(item);
}

}  // namespace platform::headless
