/*
 * Paints the trackbar from bitmaps: LoadSliderBitmaps loads the channel and thumbs and turns
 * bitmap mode on once channel and thumb are there, and in that mode OnCustomDraw paints the
 * channel and thumb stages itself, leaving every other case to the default drawing.
 */
#include "controls/mir_slider.h"

#include "platform/resources.h"

void CMirSlider::LoadSliderBitmaps(int channelId) {
  thumb_ = {};
  pressedThumb_ = {};
  channel_ = platform::LoadBitmapResource(channelId);
  thumb_ = platform::LoadBitmapResource(kThumbId);
  pressedThumb_ = platform::LoadBitmapResource(kPressedThumbId);
  if (pressedThumb_.Empty()) pressedThumb_ = thumb_;
  if (channel_.Empty() || thumb_.Empty()) return;
  bitmapMode_ = true;
}

CMirSlider::DrawAnswer CMirSlider::OnCustomDraw(const CustomDraw& draw) {
  if (!bitmapMode_) return DrawAnswer::DoDefault;
  // Asking for item notifications at pre-paint is what brings the later channel and thumb stages.
  if (draw.stage == DrawStage::PrePaint) return DrawAnswer::NotifyItemDraw;
  platform::DrawContext& dc = draw.dc;
  switch (draw.item) {
    case DrawItem::Channel: {
      platform::Size size = ClientSize();
      dc.StretchCopy({0, 0, size.width, size.height}, channel_, {0, 0, channel_.Width(), channel_.Height()});
      return DrawAnswer::SkipDefault;
    }
    case DrawItem::Thumb: {
      const platform::Bitmap& thumb = draw.selected ? pressedThumb_ : thumb_;
      dc.TransparentCopy(draw.rect, thumb, {0, 0, thumb_.Width(), thumb_.Height()}, kTransparent);
      return DrawAnswer::SkipDefault;
    }
    default:
      return DrawAnswer::DoDefault;
  }
}
