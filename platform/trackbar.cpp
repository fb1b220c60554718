/*
 * Implements a horizontal slider that keeps an integer position within [minimum_, maximum_] and
 * draws it as a thumb. ThumbLeftFor and PositionForThumbLeft convert between a position and pixels
 * across the Travel width. A press on the thumb starts a drag that keeps grabOffset_ fixed, and a
 * press beside it pages toward the pointer on a repeating timer until EndPress. Painting asks
 * OnCustomDraw first for the whole control and then for each item.
 */
#include "platform/trackbar.h"

#include <algorithm>
#include <cmath>

#include "platform/system_colours.h"

namespace platform {

namespace {

constexpr int kPageRepeatTimer = 1;
// The thumb's travel keeps this far from either end of the control.
constexpr int kEndInset = 3;

constexpr Colour kHeldFace = Rgb(204, 228, 247);

}  // namespace

void Trackbar::SetRange(int minimum, int maximum, bool redraw) {
  minimum_ = minimum;
  // An inverted range collapses, so SetRange(10, 5) gives 10..10.
  maximum_ = std::max(maximum, minimum);
  // The page step is a fifth of the span, and at least 1: 0..100 gives 20, while 0..3 gives 1.
  pageSize_ = std::max((maximum_ - minimum_) / 5, 1);
  position_ = Clamp(position_);
  if (redraw) Invalidate(false);
}

int Trackbar::Clamp(int position) const { return std::clamp(position, minimum_, maximum_); }

void Trackbar::SetPos(int position) {
  position_ = Clamp(position);
  Invalidate(false);
}

// The thumb is as high as the control and three fifths of that wide.
int Trackbar::ThumbWidth() const { return std::max((ClientSize().height * 3 + 2) / 5, 1); }

// For example, width 200 with a 12-pixel thumb gives 200 - 6 - 12 = 182 pixels of travel.
int Trackbar::Travel() const { return std::max(ClientSize().width - 2 * kEndInset - ThumbWidth(), 0); }

int Trackbar::ThumbLeftFor(int position) const {
  // With an empty range the thumb sits at the left inset.
  if (maximum_ <= minimum_) return kEndInset;
  double share = static_cast<double>(position - minimum_) / (maximum_ - minimum_);
  // For example, position 50 of 0..100 with 182 pixels of travel puts the left edge at 3 + 91 =
  // 94.
  return kEndInset + static_cast<int>(std::lround(share * Travel()));
}

int Trackbar::PositionForThumbLeft(int left) const {
  if (Travel() == 0) return minimum_;
  // This is the inverse mapping, clamped because a dragged pointer can go past either end.
  double share = static_cast<double>(left - kEndInset) / Travel();
  return Clamp(minimum_ + static_cast<int>(std::lround(share * (maximum_ - minimum_))));
}

Rect Trackbar::ThumbRect() const { return {ThumbLeftFor(position_), 0, ThumbWidth(), ClientSize().height}; }

Rect Trackbar::ChannelRect() const {
  // The channel starts under the thumb's centre at the minimum position, runs the travel length,
  // and is 4 pixels high, centred vertically.
  return {kEndInset + ThumbWidth() / 2, ClientSize().height / 2 - 2, Travel(), 4};
}

void Trackbar::MoveThumbTo(int position) {
  position = Clamp(position);
  // An unchanged position causes no redraw.
  if (position == position_) return;
  position_ = position;
  Invalidate(false);
}

void Trackbar::OnLButtonDown(Point p) {
  SetFocus();
  // Capture keeps mouse moves and the button release coming while the pointer is outside the
  // control.
  SetCapture();
  pointer_ = p;
  Rect thumb = ThumbRect();
  if (thumb.Contains(p)) {
    thumbHeld_ = true;
    // Keeping the grab offset holds the grabbed spot under the pointer during the drag.
    grabOffset_ = p.x - thumb.x;
    Invalidate(false);
    return;
  }
  paging_ = true;
  // The first page step happens at once, and the timer repeats it.
  PageTowardsPointer();
  SetTimer(kPageRepeatTimer, kPageRepeatMs);
}

void Trackbar::PageTowardsPointer() {
  Rect thumb = ThumbRect();
  // pointed is the position that would centre the thumb on the pointer, and each step stops there
  // rather than overshooting. For example, with position 50, a page of 20 and the pointer at 60,
  // the thumb moves to min(70, 60) = 60.
  int pointed = PositionForThumbLeft(pointer_.x - thumb.width / 2);
  if (pointer_.x < thumb.x) {
    MoveThumbTo(std::max(position_ - pageSize_, pointed));
  } else if (pointer_.x >= thumb.Right()) {
    MoveThumbTo(std::min(position_ + pageSize_, pointed));
  }
}

void Trackbar::OnTimer(int id) {
  if (id != kPageRepeatTimer) return;
  // The timer stops itself once paging ends or capture is lost.
  if (!paging_ || !HasCapture()) {
    KillTimer(kPageRepeatTimer);
    return;
  }
  PageTowardsPointer();
}

void Trackbar::OnMouseMove(Point p) {
  if (!HasCapture()) return;
  pointer_ = p;
  // While paging, only the pointer is recorded, so the next tick pages toward its new place.
  if (thumbHeld_) MoveThumbTo(PositionForThumbLeft(p.x - grabOffset_));
}

void Trackbar::OnLButtonUp(Point) { EndPress(); }

// Losing focus ends a press just as releasing the button does.
void Trackbar::OnKillFocus() { EndPress(); }

void Trackbar::EndPress() {
  if (HasCapture()) ReleaseCapture();
  KillTimer(kPageRepeatTimer);
  paging_ = false;
  if (thumbHeld_) {
    thumbHeld_ = false;
    Invalidate(false);
  }
}

void Trackbar::OnKeyDown(Key key) {
  switch (key) {
    case Key::Left:
    // MoveThumbTo clamps, so steps past either end stop at the limit.
    case Key::Up: MoveThumbTo(position_ - lineSize_); break;
    case Key::Right:
    case Key::Down: MoveThumbTo(position_ + lineSize_); break;
    case Key::PageUp: MoveThumbTo(position_ - pageSize_); break;
    case Key::PageDown: MoveThumbTo(position_ + pageSize_); break;
    case Key::Home: MoveThumbTo(minimum_); break;
    case Key::End: MoveThumbTo(maximum_); break;
    default: break;
  }
}

void Trackbar::OnPaint(DrawContext& dc) {
  // The PrePaint answer decides the rest: SkipDefault draws nothing, and NotifyItemDraw asks again
  // for each item.
  DrawAnswer whole = OnCustomDraw({DrawStage::PrePaint, DrawItem::Control, dc, ClientRect(), false});
  if (whole == DrawAnswer::SkipDefault) return;
  dc.FillRect(ClientRect(), kButtonFace);
  const std::pair<DrawItem, Rect> items[] = {
      {DrawItem::Channel, ChannelRect()}, {DrawItem::Tics, ClientRect()}, {DrawItem::Thumb, ThumbRect()}};
  for (const auto& [item, rect] : items) {
    bool selected = item == DrawItem::Thumb && thumbHeld_;
    if (whole == DrawAnswer::NotifyItemDraw &&
        OnCustomDraw({DrawStage::ItemPrePaint, item, dc, rect, selected}) == DrawAnswer::SkipDefault)
      continue;
    // The Tics item draws nothing by default.
    DrawDefault(dc, item, rect);
  }
}

void Trackbar::DrawDefault(DrawContext& dc, DrawItem item, Rect rect) {
  switch (item) {
    case DrawItem::Channel:
      DrawEdge(dc, rect, false);
      break;
    case DrawItem::Thumb:
      dc.FillRect(rect, thumbHeld_ ? kHeldFace : kButtonFace);
      DrawEdge(dc, rect, true);
      break;
    default:
      break;  // no tick marks
  }
}

}  // namespace platform
