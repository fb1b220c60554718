/*
 * Draws and drives a bitmap-skinned button that Attach makes a push button, check box or radio
 * button. The mouse and key handlers keep hovering_, buttonDown_ and checked_ and repaint on
 * changes. A click released inside the button, or Space, goes through CheckAsClicked to SetCheck,
 * which posts WM_RADIO_UNCHECK to the rest of a radio group. DrawItem picks a face from that state
 * and adds a border, focus dots and a centred caption.
 */
#include "controls/x_skin_button.h"

#include <algorithm>
#include <vector>

#include "controls/control_messages.h"
#include "platform/dialog.h"
#include "platform/resources.h"
#include "platform/system_colours.h"

namespace {

constexpr int kRadioUnchecked = 247;
constexpr int kRadioChecked = 246;
constexpr platform::raster::Font kCaptionFont{"DejaVu Sans", 8};

// Dots every other pixel of the rectangle's outline in the button-text colour.
void DrawFocusRect(platform::DrawContext& dc, platform::Rect r) {
  for (int x = r.x; x < r.Right(); x += 2) {
    dc.SetPixel(x, r.y, platform::kButtonText);
    dc.SetPixel(x, r.Bottom() - 1, platform::kButtonText);
  }
  for (int y = r.y; y < r.Bottom(); y += 2) {
    dc.SetPixel(r.x, y, platform::kButtonText);
    dc.SetPixel(r.Right() - 1, y, platform::kButtonText);
  }
}

void DrawCaption(platform::DrawContext& dc, platform::Rect area, const std::string& text, platform::Colour colour) {
  if (text.empty()) return;
  platform::Size extent = platform::raster::TextExtent(text, kCaptionFont);
  // Centres the text: a 30-pixel-wide caption in an 80-pixel area starts 25 pixels in.
  dc.Text(area.x + (area.width - extent.width) / 2, area.y + (area.height - extent.height) / 2, text, kCaptionFont,
          colour);
}

}  // namespace

CxSkinButton::CxSkinButton() : textColor(platform::kButtonText) {}

void CxSkinButton::Attach(std::uint32_t style) {
  // The check-box test comes first, so style 11 holds both 3 and 9 and becomes a check box. Style
  // 9 alone fails the check-box mask (9 & 3 is 1) and becomes a radio button.
  if ((style & kAutoCheckBoxStyle) == kAutoCheckBoxStyle) {
    buttonKind_ = kCheckBox;
  } else if ((style & kAutoRadioButtonStyle) == kAutoRadioButtonStyle) {
    buttonKind_ = kRadioButton;
  } else {
    buttonKind_ = kPushButton;
  }
}

void CxSkinButton::ApplyRadioSkin() {
  normalImage_ = platform::LoadBitmapResource(kRadioUnchecked);
  downImage_ = platform::LoadBitmapResource(kRadioChecked);
  overImage_ = normalImage_;
  disabledImage_ = normalImage_;
  focusImage_ = {};
  drawMode = 0;
  bordered = false;
  focusRectMargin = 0;
  Invalidate(false);
}

void CxSkinButton::SetCheck(int check) {
  checked_ = check != 0 && buttonKind_ != kPushButton;
  if (buttonKind_ == kRadioButton && check != 0) {
    // The others of the group uncheck themselves before the next input.
    std::vector<Window*> met;
    // The walk stops at the end of the group, on coming back to this button, or on meeting a
    // window a second time.
    for (Window* w = platform::NextDlgGroupItem(*this); w != nullptr && w != this; w = platform::NextDlgGroupItem(*w)) {
      if (std::find(met.begin(), met.end(), w) != met.end()) break;
      met.push_back(w);
      w->PostMessage(WM_RADIO_UNCHECK);
    }
  }
  Invalidate(false);
}

platform::LParam CxSkinButton::OnMessage(platform::MessageId id, platform::WParam, platform::LParam) {
  if (id == WM_RADIO_UNCHECK && checked_) {
    checked_ = false;
    Invalidate(false);
  }
  return 0;
}

void CxSkinButton::CheckAsClicked() {
  if (buttonKind_ == kCheckBox) SetCheck(checked_ ? 0 : 1);
  if (buttonKind_ == kRadioButton) SetCheck(1);
}

void CxSkinButton::OnLButtonDown(platform::Point p) {
  hovering_ = false;
  Button::OnLButtonDown(p);
  buttonDown_ = true;
}

void CxSkinButton::OnMouseMove(platform::Point p) {
  // While the button is held with the capture, moving does not turn hover on; otherwise hover is
  // set and repainted once per entry.
  if (!(buttonDown_ && HasCapture()) && !hovering_) {
    hovering_ = true;
    Invalidate(false);
  }
  Button::OnMouseMove(p);  // a held button shows pushed while the pointer is over it
}

void CxSkinButton::OnMouseLeave() {
  hovering_ = false;
  Invalidate(false);
}

void CxSkinButton::OnLButtonUp(platform::Point p) {
  // Only a press that ends inside the client area while this button holds the capture changes the
  // check, tested before the base handler runs.
  if (HasCapture() && ClientRect().Contains(p)) CheckAsClicked();
  buttonDown_ = false;
  Button::OnLButtonUp(p);
}

void CxSkinButton::OnKeyDown(platform::Key key) {
  if (key == platform::Key::Space) CheckAsClicked();
  Button::OnKeyDown(key);
}

void CxSkinButton::OnKillFocus() {
  if (HasCapture()) buttonDown_ = false;
  Button::OnKillFocus();
}

void CxSkinButton::DrawFace(platform::DrawContext& dc, const platform::Bitmap& image) {
  platform::Rect r = ClientRect();
  if (image.Empty()) {
    dc.FillRect(r, platform::kButtonFace);
    return;
  }
  switch (drawMode) {
    case 0:
      dc.Copy(0, 0, std::min(image.Width(), r.width), std::min(image.Height(), r.height), image);
      break;
    case 2:
      // Tiles from the top-left corner: a 50-pixel-wide client with a 20-pixel image gets copies
      // at x 0, 20 and 40.
      for (int y = 0; y < r.height; y += image.Height())
        for (int x = 0; x < r.width; x += image.Width()) dc.Copy(x, y, image.Width(), image.Height(), image);
      break;
    default:
      dc.StretchCopy(r, image, {0, 0, image.Width(), image.Height()});
      break;
  }
}

void CxSkinButton::DrawItem(platform::DrawContext& dc, const ItemState& state) {
  platform::Rect r = ClientRect();
  int inset = focusRectMargin + 2;
  platform::Rect caption{r.x + inset, r.y, r.width - 2 * inset, r.height};
  if (state.disabled) {
    DrawFace(dc, disabledImage_);
    if (bordered) platform::DrawEdge(dc, r, true);
    DrawCaption(dc, caption, Title(), platform::kButtonHighlight);
    // The grey caption drawn one pixel up and left of a highlight copy gives the disabled text an
    // etched look.
    caption.x -= 1;
    caption.y -= 1;
    DrawCaption(dc, caption, Title(), platform::kGrayText);
    return;
  }
  // A checked check box or radio button draws pushed even when not pressed, with its caption
  // shifted one pixel down and right like a press.
  bool down = state.selected || checked_;
  if (down) {
    DrawFace(dc, downImage_);
    caption.x += 1;
    caption.y += 1;
  } else if (hovering_ && !overImage_.Empty()) {
    DrawFace(dc, overImage_);
  } else if (state.focused && !focusImage_.Empty()) {
    DrawFace(dc, focusImage_);
  } else {
    DrawFace(dc, normalImage_);
  }
  if (bordered) platform::DrawEdge(dc, r, !down);
  if (state.focused && focusRectMargin > 0)
    DrawFocusRect(dc, {focusRectMargin, focusRectMargin, r.width - 2 * focusRectMargin,
                       r.height - 2 * focusRectMargin});
  DrawCaption(dc, caption, Title(), textColor);
}
