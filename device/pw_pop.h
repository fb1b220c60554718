#pragma once

#include <memory>
#include <string>

#include "controls/my_bitmap_button.h"
#include "platform/dialog.h"
#include "platform/edit.h"
#include "platform/raster/bitmap.h"

// The password prompt of the start-up gate: a masked entry of up to four digits,
// checked against config.sys, read again at every OK. It ends confirmed (kIdOk)
// when the password matches or is no longer in use, and cancelled (kIdCancel)
// by Cancel or when the file cannot be read. Enter is OK; Escape does nothing.
class CPwPop : public platform::Dialog {
 public:
  static constexpr platform::Size kSize{360, 240};

  CPwPop();
  ~CPwPop() override;

  std::u16string typedPassword;  // the entry's text, taken at OK

  CMyBitmapButton closeGlyph;    // 1087, no action
  CMyBitmapButton okButton;      // 1
  CMyBitmapButton cancelButton;  // 2
  std::unique_ptr<platform::Edit> entry;  // 1088

 protected:
  bool OnInitDialog() override;
  bool PreTranslateKey(platform::Key key) override { return key == platform::Key::Escape; }
  bool OnEraseBackground(platform::DrawContext& dc) override;
  void OnCommand(int controlId) override;
  void OnOK() override;
};
