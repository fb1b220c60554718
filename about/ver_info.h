#pragma once

#include "controls/my_bitmap_button.h"
#include "platform/dialog.h"
#include "platform/raster/bitmap.h"

// The information window: a fixed picture with the product line, a date and a
// version, closed by its close button or a double click anywhere on it.
class CVerInfo : public platform::Dialog {
 public:
  static constexpr platform::Size kSize{360, 236};

  CVerInfo();
  ~CVerInfo() override;

  CMyBitmapButton closeButton;  // 1081

 protected:
  bool OnInitDialog() override;
  bool PreTranslateKey(platform::Key key) override;
  bool OnEraseBackground(platform::DrawContext& dc) override;
  void OnCommand(int controlId) override;
  void OnLButtonDblClk(platform::Point) override { SendClose(); }
};
