#pragma once

#include <cstdint>

#include "platform/button.h"
#include "platform/raster/bitmap.h"

// A button that paints itself from bitmaps and acts as a push button, a check
// box or a radio button, by the style it was made with. It keeps its own check
// state; a radio button that is checked unchecks the other members of its
// dialog group by posting them WM_RADIO_UNCHECK.
class CxSkinButton : public platform::Button {
 public:
  enum Kind { kPushButton = 0, kCheckBox = 2, kRadioButton = 4 };
  // The styles of the dialog templates' automatic check boxes and radio buttons.
  static constexpr std::uint32_t kAutoCheckBoxStyle = 3;
  static constexpr std::uint32_t kAutoRadioButtonStyle = 9;

  // Takes the kind from the style the control was made with.
  void Attach(std::uint32_t style);
  int ButtonKind() const { return buttonKind_; }

  // The ring faces of the settings window: 247 unchecked, 246 checked, 1:1.
  void ApplyRadioSkin();

  // Checks (non-zero) or unchecks it; a push button stays unchecked.
  void SetCheck(int check);
  int GetCheck() const { return checked_ ? 1 : 0; }

  // 0 copies the face 1:1 from the top-left corner, 1 stretches it, 2 tiles it.
  std::int16_t drawMode = 1;
  bool bordered = false;
  std::int16_t focusRectMargin = 0;
  platform::Colour textColor;

  CxSkinButton();

 protected:
  void DrawItem(platform::DrawContext& dc, const ItemState& state) override;
  void OnLButtonDown(platform::Point p) override;
  void OnLButtonDblClk(platform::Point p) override { OnLButtonDown(p); }
  void OnMouseMove(platform::Point p) override;
  void OnMouseLeave() override;
  void OnLButtonUp(platform::Point p) override;
  void OnKeyDown(platform::Key key) override;
  void OnKillFocus() override;
  platform::LParam OnMessage(platform::MessageId id, platform::WParam w, platform::LParam l) override;

 private:
  void DrawFace(platform::DrawContext& dc, const platform::Bitmap& image);
  // The check a click or Space gives: the opposite for a check box, checked for a radio button.
  void CheckAsClicked();

  platform::Bitmap normalImage_;
  platform::Bitmap downImage_;
  platform::Bitmap overImage_;
  platform::Bitmap disabledImage_;
  platform::Bitmap focusImage_;
  bool checked_ = false;
  int buttonKind_ = kPushButton;
  bool hovering_ = false;
  bool buttonDown_ = false;
};
