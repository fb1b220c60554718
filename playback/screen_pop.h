#pragma once

#include <memory>

#include "controls/my_bitmap_button.h"
#include "platform/dialog.h"
#include "platform/raster/bitmap.h"

class CScreenDlg;
class CMclickPop;

// The full-screen view: a skinned window of 820 x 560 into which the playback
// engine moves the picture at 800 x 480. Its two buttons, or a double click on
// the picture, move the picture back to the main window and close the view.
class CScreenPop : public platform::Dialog {
 public:
  static constexpr platform::Rect kBounds{20, 20, 820, 560};  // on the screen
  static constexpr platform::Rect kVideoArea{10, 70, 800, 480};

  explicit CScreenPop(CScreenDlg& engine);
  ~CScreenPop() override;

  // Where the pictures are drawn while the view is open: the double-click
  // layer, which lies exactly over the video area.
  platform::Window& PictureWindow();
  // The window goes, once the engine has taken its picture back.
  void Dismiss();

  CScreenDlg& engine;
  platform::Window* videoHost = nullptr;
  std::unique_ptr<CMclickPop> doubleClickLayer;
  CMyBitmapButton closeButton;  // 1054
  CMyBitmapButton miniButton;   // 1053
  platform::Window videoArea;   // 1052

 protected:
  bool OnInitDialog() override;
  bool PreTranslateKey(platform::Key key) override;
  platform::HitTest OnHitTest(platform::Point) override { return platform::HitTest::Caption; }
  bool OnEraseBackground(platform::DrawContext& dc) override;
  void OnCommand(int controlId) override;
  // A close request ends the view as its close button does.
  void OnClose() override;
};
