/*
 * Implements a list view whose rows, column widths, images and colours live as fields of one child
 * window that draws them itself. Every setter stores into that window and invalidates it, so the
 * next paint shows the change. The child window paints from the `top` row down, maps points to
 * rows by the fixed row height, and turns presses, keys and double clicks into selection changes
 * and calls on ListViewEvents. A click is reported only when the button comes up on the row it
 * went down on. While no press is in progress, pressedRow_ holds -2, a value RowAt never returns.
 */
#include "platform/headless/headless_list_view.h"

#include <algorithm>

#include "platform/list_navigation.h"
#include "platform/raster/draw.h"

namespace platform::headless {

namespace {
constexpr raster::Font kRowFont{"DejaVu Sans", 8};
constexpr Colour kSelection = Rgb(51, 153, 255);
constexpr Colour kSelectedText = Rgb(255, 255, 255);
}  // namespace

HeadlessListView::HeadlessListView(Window& parent, Rect bounds, ListViewEvents& events) : rows_(events) {
  rows_.CreateChild(parent, bounds, 0, true);
}

HeadlessListView::~HeadlessListView() {
  // Runs in the destructor body, so rows_ still exists while the callback runs.
  if (onGone_) onGone_();
}

void HeadlessListView::SetColumnWidths(const std::vector<int>& widths) {
  rows_.widths = widths;
  rows_.Invalidate(true);
}

void HeadlessListView::SetImages(const std::vector<Bitmap>& images, Colour maskColour) {
  rows_.images = images;
  rows_.mask = maskColour;
  rows_.Invalidate(true);
}

void HeadlessListView::SetBackgroundPicture(const Bitmap& tile) {
  rows_.tile = tile;
  rows_.Invalidate(true);
}

void HeadlessListView::SetTextColour(Colour colour) {
  rows_.text = colour;
  rows_.Invalidate(true);
}

void HeadlessListView::SetBackgroundColour(Colour colour) {
  rows_.background = colour;
  rows_.Invalidate(true);
}

void HeadlessListView::DeleteAllRows() {
  rows_.rows.clear();
  rows_.selected = -1;
  rows_.top = 0;
  rows_.Invalidate(true);
}

void HeadlessListView::InsertRow(int row, int image) {
  // An out-of-range index lands at an end: with 3 rows, row 10 inserts at 3 and row -4 inserts at
  // 0.
  row = std::clamp(row, 0, RowCount());
  rows_.rows.insert(rows_.rows.begin() + row, Row{image, {}});
  // Keeps the same row selected: with row 2 selected, an insert at 1 moves the selection to 3. A
  // selection of -1 never shifts, because row is at least 0 after the clamp.
  if (rows_.selected >= row) ++rows_.selected;
  rows_.Invalidate(true);
}

void HeadlessListView::SetText(int row, int column, const std::string& utf8) {
  // Columns count from 1, because column 0 of the view is the image column. Text column c is
  // stored at texts[c - 1].
  if (row < 0 || row >= RowCount() || column < 1) return;
  std::vector<std::string>& texts = rows_.rows[row].texts;
  // Gaps fill with empty strings: on a row with no texts, SetText(r, 3, s) makes three entries, of
  // which only the last is s.
  if (static_cast<int>(texts.size()) < column) texts.resize(column);
  texts[column - 1] = utf8;
  rows_.Invalidate(true);
}

std::string HeadlessListView::Text(int row, int column) const {
  if (row < 0 || row >= RowCount() || column < 1) return {};
  const std::vector<std::string>& texts = rows_.rows[row].texts;
  return column - 1 < static_cast<int>(texts.size()) ? texts[column - 1] : std::string();
}

// A row outside the list reads as image -1.
int HeadlessListView::Image(int row) const { return row >= 0 && row < RowCount() ? rows_.rows[row].image : -1; }

void HeadlessListView::SelectRow(int row) {
  // An out-of-range row is ignored. A valid one is also scrolled into view.
  if (row >= 0 && row < RowCount()) rows_.Select(row);
}

Point HeadlessListView::RowCentre(int row) const {
  // Measured from the first visible row, so rows above it give a negative y and rows below the
  // client area give a y beyond its height.
  return {rows_.ClientSize().width / 2, (row - rows_.top) * kRowHeight + kRowHeight / 2};
}

int HeadlessListView::RowsWindow::RowAt(Point p) const {
  if (p.y < 0 || p.x < 0 || p.x >= ClientSize().width) return -1;
  // With top 5 and kRowHeight 19, y 40 gives 5 + 2 = 7.
  int row = top + p.y / kRowHeight;
  return row < static_cast<int>(rows.size()) ? row : -1;
}

void HeadlessListView::RowsWindow::ScrollTo(int row) {
  // At least one row counts as visible, so a window shorter than a row still scrolls. With height
  // 57, 3 rows fit, and selecting row 10 from top 0 sets top to 8.
  int visible = std::max(1, ClientSize().height / kRowHeight);
  if (row < top) top = row;
  if (row >= top + visible) top = row - visible + 1;
}

void HeadlessListView::RowsWindow::Select(int row) {
  selected = row;
  ScrollTo(row);
  Invalidate(true);
}

bool HeadlessListView::RowsWindow::OnEraseBackground(DrawContext& dc) {
  dc.FillRect(ClientRect(), background);
  // The plain colour shows only where there is no tile. Tiles are laid from the top-left, and
  // those at the right and bottom edges run past the client area.
  if (tile.Empty()) return true;
  for (int y = 0; y < ClientSize().height; y += tile.Height())
    for (int x = 0; x < ClientSize().width; x += tile.Width()) dc.Copy(x, y, tile.Width(), tile.Height(), tile);
  return true;
}

void HeadlessListView::RowsWindow::OnPaint(DrawContext& dc) {
  // The extra row draws the one partly cut off at the bottom.
  int visible = ClientSize().height / kRowHeight + 1;
  for (int row = top; row < static_cast<int>(rows.size()) && row < top + visible; ++row) {
    int y = (row - top) * kRowHeight;
    bool isSelected = row == selected;
    if (isSelected) dc.FillRect({0, y, ClientSize().width, kRowHeight}, kSelection);
    int x = 0;
    for (std::size_t column = 0; column < widths.size(); ++column) {
      int width = widths[column];
      // Column 0 shows only the image, centred. Texts for which no width is set are never drawn.
      if (column == 0) {
        int image = rows[row].image;
        if (image >= 0 && image < static_cast<int>(images.size())) {
          const Bitmap& icon = images[image];
          // Centres the icon in its cell: a 16-pixel icon in a 40-wide column starts 12 pixels in.
          Rect to{x + (width - icon.Width()) / 2, y + (kRowHeight - icon.Height()) / 2, icon.Width(), icon.Height()};
          dc.TransparentCopy(to, icon, {0, 0, icon.Width(), icon.Height()}, mask);
        }
      } else if (column - 1 < rows[row].texts.size()) {
        const std::string& text = rows[row].texts[column - 1];
        Size extent = raster::TextExtent(text, kRowFont);
        dc.Text(x + (width - extent.width) / 2, y + (kRowHeight - extent.height) / 2, text, kRowFont,
                isSelected ? kSelectedText : this->text);
      }
      x += width;
    }
  }
}

void HeadlessListView::RowsWindow::OnLButtonDown(Point p) {
  // Takes the focus so that the navigation keys reach OnKeyDown.
  SetFocus();
  pressedRow_ = RowAt(p);
  if (pressedRow_ >= 0) {
    // Selects at once, without scrolling and without telling the events. A click is reported only
    // on release.
    selected = pressedRow_;
    Invalidate(true);
  }
}

void HeadlessListView::RowsWindow::OnLButtonUp(Point p) {
  int row = RowAt(p);
  bool sameRow = row == pressedRow_;
  // Resets the press, so a later release without a press matches no row. A press and a release
  // both off the rows report row -1.
  pressedRow_ = -2;
  if (sameRow) events_.OnRowClicked(row);
}

void HeadlessListView::RowsWindow::OnKeyDown(Key key) {
  const int pageRows = ClientSize().height / kRowHeight;
  if (std::optional<int> row = RowForNavigationKey(key, selected, static_cast<int>(rows.size()), pageRows))
    Select(*row);
}

void HeadlessListView::RowsWindow::OnLButtonDblClk(Point p) {
  int row = RowAt(p);
  if (row >= 0) {
    selected = row;
    Invalidate(true);
  }
  // Reported even when the point is off the rows, in which case row is -1.
  events_.OnRowDoubleClicked(row);
}

}  // namespace platform::headless
