#pragma once

#include "controls/my_bitmap_button.h"
#include "map/explorer1.h"
#include "map/web_page.h"
#include "platform/dialog.h"
#include "platform/raster/bitmap.h"

class MapView;

// The detached map window: a larger map beside the main window, opened and
// closed by the main window's map button, or closed by its own close button.
// Dragged by its skin.
class CMapDlg : public platform::Dialog {
 public:
  static constexpr platform::Size kSize{660, 560};
  static constexpr int kCloseId = 1000;
  static constexpr int kBrowserId = 1010;
  static constexpr platform::Rect kBrowserArea{8, 70, 644, 484};
  static constexpr platform::Rect kPictureArea{8, 70, 640, 480};
  // Where the window stands from its owner's top left corner.
  static constexpr platform::Point kOffset{510, -141};

  // `owner` gives the window its place; `mapView` holds the map view's state.
  CMapDlg(platform::Window& owner, MapView& mapView);
  ~CMapDlg() override;

  CMyBitmapButton closeButton;  // 1000
  CExplorer1 browser;           // 1010
  CWebPage scriptBridge;

 protected:
  bool OnInitDialog() override;
  bool OnEraseBackground(platform::DrawContext& dc) override;
  void OnCommand(int controlId) override;
  platform::HitTest OnHitTest(platform::Point) override { return platform::HitTest::Caption; }
  bool PreTranslateKey(platform::Key key) override;
  void OnClose() override;

 private:
  platform::Window& owner_;
  MapView& mapView_;
};
