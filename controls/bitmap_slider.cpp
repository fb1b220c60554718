/*
 * Implements a bitmap-skinned horizontal slider. The load calls size the control to the channel
 * bitmap and make masks from the two thumbs. PositionToPixel and PixelToPosition convert between
 * the value range and the thumb centre, which moves across the channel width less one thumb width.
 * Mouse drags and keys change position_, repaint the control and post the control id with the
 * position to the parent.
 */
#include "controls/bitmap_slider.h"

#include <algorithm>
#include <cstdlib>

#include "controls/control_messages.h"
#include "controls/focus_mark.h"
#include "controls/temp_mem_dc.h"
#include "platform/resources.h"

namespace {

// A thumb with its mask: pixels of the top-left colour are set in the mask and
// turned black in the thumb, ready for an AND then an OR copy.
bool LoadMaskedThumb(int id, platform::Bitmap& thumb, platform::MonoMask& mask) {
  const platform::Bitmap& source = platform::LoadBitmapResource(id);
  if (source.Empty()) return false;
  thumb = source;
  platform::Colour transparent = thumb.Pixel(0, 0);
  mask = platform::MaskForColour(thumb, transparent);
  platform::BlackenColour(thumb, transparent);
  return true;
}

}  // namespace

bool CBitmapSlider::LoadChannelBitmaps(int channelId, int filledChannelId) {
  const platform::Bitmap& channel = platform::LoadBitmapResource(channelId);
  if (channel.Empty()) return false;
  const platform::Bitmap& filled = platform::LoadBitmapResource(filledChannelId);
  // If the filled channel fails to load, channel_ is cleared as well.
  if (filled.Empty()) {
    channel_ = {};
    return false;
  }
  channel_ = channel;
  filledChannel_ = filled;
  width_ = channel_.Width();
  height_ = channel_.Height();
  platform::Rect at = Bounds();
  Move({at.x, at.y, width_, height_});
  return true;
}

bool CBitmapSlider::LoadThumbBitmaps() {
  if (!LoadMaskedThumb(kThumbId, thumb_, thumbMask_)) return false;
  if (!LoadMaskedThumb(kPressedThumbId, pressedThumb_, pressedThumbMask_)) {
    // If the pressed thumb fails to load, the normal thumb is cleared too, so either both are
    // loaded or neither is.
    thumb_ = {};
    thumbMask_ = {};
    return false;
  }
  thumbWidth_ = thumb_.Width();
  thumbHeight_ = thumb_.Height();
  return true;
}

void CBitmapSlider::SetRange(int minimum, int maximum) {
  minimum_ = minimum;
  maximum_ = maximum;
}

int CBitmapSlider::Clamp(int position) const {
  if (position > maximum_) position = maximum_;
  if (position < minimum_) position = minimum_;
  return position;
}

void CBitmapSlider::SetPos(int position) {
  position_ = Clamp(position);
  Invalidate(false);
}

int CBitmapSlider::PositionToPixel(int position) const {
  // Travel is the width less one thumb: with a 200-pixel control, a 20-pixel thumb and range 0 to
  // 100, position 50 gives 50 / 100 x 180 = 90, plus 10, so x = 100.
  int travel = width_ - thumbWidth_;
  // An empty range (a clip shorter than a second) or no room to travel: the left end.
  if (maximum_ <= minimum_ || travel <= 0) return thumbWidth_ / 2;
  double offset = static_cast<double>(position - minimum_) / (maximum_ - minimum_) * travel;
  return static_cast<int>(offset) + thumbWidth_ / 2;
}

int CBitmapSlider::PixelToPosition(int x) const {
  int travel = width_ - thumbWidth_;
  if (travel <= 0) return minimum_;
  // This is the inverse, truncated toward zero: x 100 gives (100 - 10) / 180 x 100 = 50. An x left
  // of the first thumb centre gives a value below the minimum, and callers must clamp it.
  double position = static_cast<double>(x - thumbWidth_ / 2) / travel * (maximum_ - minimum_) + minimum_;
  return static_cast<int>(position);
}

void CBitmapSlider::Post(platform::MessageId message) {
  if (Window* parent = Parent()) parent->PostMessage(message, static_cast<platform::WParam>(ControlId()), position_);
}

void CBitmapSlider::OnLButtonDown(platform::Point p) {
  SetCapture();
  SetFocus();
  dragging_ = true;
  int d = p.x - PositionToPixel(position_);
  // A press within half a thumb of the thumb's centre keeps that offset, so the thumb does not
  // jump. With a 20-pixel thumb, a press 5 pixels right of centre keeps 5; a press 15 pixels away
  // gives 0, and the centre moves to the pointer.
  dragOffset_ = std::abs(d) <= thumbWidth_ / 2 ? d : 0;
  OnMouseMove(p);
  Invalidate(false);
}

void CBitmapSlider::OnMouseMove(platform::Point p) {
  if (!dragging_) return;
  // The max keeps the bounds in order when the control is narrower than the thumb.
  int x = std::clamp(p.x - dragOffset_, thumbWidth_ / 2, std::max(thumbWidth_ / 2, width_ - thumbWidth_ / 2));
  // Nothing is posted while the thumb stays on the same pixel.
  if (x == PositionToPixel(position_)) return;
  position_ = Clamp(PixelToPosition(x));
  Invalidate(false);
  Post(WM_SLIDER_DRAGGING);
}

void CBitmapSlider::OnLButtonUp(platform::Point) {
  ReleaseCapture();
  dragging_ = false;
  Invalidate(false);
  Post(WM_SLIDER_RELEASED);
}

void CBitmapSlider::OnKeyDown(platform::Key key) {
  int next = position_;
  switch (key) {
    case platform::Key::Left:
    case platform::Key::Up:
      next = position_ - 1;
      break;
    case platform::Key::Right:
    case platform::Key::Down:
      next = position_ + 1;
      break;
    case platform::Key::PageUp:
      next = position_ - pageSize_;
      break;
    case platform::Key::PageDown:
      next = position_ + pageSize_;
      break;
    case platform::Key::Home:
      next = minimum_;
      break;
    case platform::Key::End:
      next = maximum_;
      break;
    default:
      return;
  }
  // SetPos clamps the value, so a key pressed at either end still posts WM_SLIDER_RELEASED with
  // the unchanged position; keys not handled above post nothing.
  SetPos(next);
  Post(WM_SLIDER_RELEASED);
}

void CBitmapSlider::OnSetFocus() {
  focused_ = true;
  Invalidate(false);
}

void CBitmapSlider::OnKillFocus() {
  focused_ = false;
  Invalidate(false);
}

void CBitmapSlider::OnPaint(platform::DrawContext& dc) {
  CTempMemDC buffer(dc, {0, 0, width_, height_}, false);
  platform::DrawContext& out = buffer.DC();
  int px = PositionToPixel(position_);
  // The filled channel runs up to the thumb centre, and the plain channel from there on.
  out.Copy(0, 0, px, height_, filledChannel_, 0, 0);
  out.Copy(px, 0, width_ - px, height_, channel_, px, 0);
  const platform::Bitmap& thumb = dragging_ ? pressedThumb_ : thumb_;
  const platform::MonoMask& mask = dragging_ ? pressedThumbMask_ : thumbMask_;
  int left = px - thumbWidth_ / 2;
  // The AND keeps the channel where the mask is set; the OR then adds the thumb, whose transparent
  // pixels are black and so add nothing.
  out.AndMask(left, 0, thumbWidth_, thumbHeight_, mask, 0, 0);
  out.OrCopy(left, 0, thumbWidth_, thumbHeight_, thumb, 0, 0);
  if (focused_ && FocusMarksShown()) DrawFocusMark(out, {0, 0, width_, height_});
}
