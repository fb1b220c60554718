/*
 * Draws a button from one of three resource bitmaps chosen by press and hover state.
 * LoadButtonBitmaps keeps pointers to the bitmaps, and the mouse handlers keep hover_ current and
 * repaint when it changes. DrawItem copies the parent's surface under the button, then lays the
 * chosen image over it with magenta left out.
 */
#include "controls/my_bitmap_button.h"

#include "controls/focus_mark.h"
#include "platform/resources.h"

void CMyBitmapButton::LoadButtonBitmaps(int normalId, int hoverId, int pressedId) {
  hover_ = Hover::Outside;
  images_[0] = &platform::LoadBitmapResource(normalId);
  images_[1] = &platform::LoadBitmapResource(hoverId);
  images_[2] = &platform::LoadBitmapResource(pressedId);
  Invalidate(false);
}

const platform::Bitmap& CMyBitmapButton::Image(int look) const {
  static const platform::Bitmap none;
  // A look whose bitmap was never loaded gives an empty bitmap, so DrawItem stops after the
  // background.
  return images_[look] != nullptr ? *images_[look] : none;
}

void CMyBitmapButton::DrawItem(platform::DrawContext& dc, const ItemState& state) {
  const platform::Bitmap& image = Image(state.selected ? 2 : hover_ == Hover::Inside ? 1 : 0);
  // What lies under the button shows through its transparent pixels.
  if (Window* parent = Parent()) {
    platform::Rect at = Bounds();
    dc.Copy(0, 0, at.width, at.height, parent->Surface(), at.x, at.y);
  }
  if (image.Empty()) return;
  // Every look is drawn at the normal image's size.
  const platform::Bitmap& normal = Image(0).Empty() ? image : Image(0);
  platform::Rect area{0, 0, normal.Width(), normal.Height()};
  dc.TransparentCopy(area, image, {0, 0, area.width, area.height}, kTransparent);
  if (state.focused && FocusMarksShown()) DrawFocusMark(dc, {1, 1, area.width - 2, area.height - 2});
}

void CMyBitmapButton::OnMouseMove(platform::Point p) {
  // Repaints only on the change from Outside, not on every move.
  if (hover_ == Hover::Outside) Invalidate(false);
  hover_ = Hover::Inside;
  TrackMouseHover(kHoverMs);
  Button::OnMouseMove(p);
}

void CMyBitmapButton::OnMouseHover(platform::Point) { TrackMouseHover(kHoverMs); }

void CMyBitmapButton::OnMouseLeave() {
  if (hover_ == Hover::Inside) Invalidate(false);
  hover_ = Hover::Outside;
}
