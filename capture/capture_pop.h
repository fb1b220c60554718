#pragma once

#include "controls/my_bitmap_button.h"
#include "platform/dialog.h"
#include "platform/raster/bitmap.h"

class CaptureHost;
class CCapturePop;

// The picture area (control 1080): it shows the grabbed picture and, like a
// static frame, passes the pointer on to the window, which it drags.
class CapturePictureArea : public platform::Window {
 public:
  explicit CapturePictureArea(CCapturePop& window) : window_(window) {}

 protected:
  bool OnEraseBackground(platform::DrawContext& dc) override;
  platform::HitTest OnHitTest(platform::Point) override { return platform::HitTest::Transparent; }

 private:
  CCapturePop& window_;
};

// The capture window, "Print with Preview": shows the last picture grabbed from
// the video, prints it or saves it as a BMP file. It never grabs a picture
// itself; it reads its host's at the moment it draws, prints or saves.
class CCapturePop : public platform::Dialog {
 public:
  static constexpr platform::Rect kBounds{20, 20, 938, 574};  // on the screen
  static constexpr platform::Rect kPictureArea{16, 75, 800, 480};

  explicit CCapturePop(CaptureHost& host);
  ~CCapturePop() override;

  // The host grabbed a new picture: it shows at once.
  void RedrawPicture();
  // Draws the host's picture into the picture area: an 800 x 480 picture as it
  // is, any other scaled to fit the area, keeping its proportions.
  void DrawPicture(platform::DrawContext& area);

  CaptureHost& host;
  CapturePictureArea pictureArea{*this};  // 1080
  CMyBitmapButton miniButton;             // 1075
  CMyBitmapButton closeButton;            // 1076
  CMyBitmapButton printButton;            // 1077
  CMyBitmapButton cancelButton;           // 1078
  CMyBitmapButton saveButton;             // 1079

 protected:
  bool OnInitDialog() override;
  bool PreTranslateKey(platform::Key key) override;
  platform::HitTest OnHitTest(platform::Point) override { return platform::HitTest::Caption; }
  bool OnEraseBackground(platform::DrawContext& dc) override;
  void OnPaint(platform::DrawContext& dc) override;
  void OnCommand(int controlId) override;
  void OnClose() override { CloseWindow(); }

 private:
  void Print();
  void Save();
  // Tells the host, then the window goes.
  void CloseWindow();
};
