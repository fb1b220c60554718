#include "map/map_dlg.h"

#include "map/map_pages.h"
#include "map/map_view.h"
#include "platform/resources.h"

namespace {
constexpr int kBackgroundId = 165;
constexpr int kCloseFace = 279;
constexpr platform::Rect kCloseButtonArea{580, 10, 65, 33};
}  // namespace

CMapDlg::CMapDlg(platform::Window& owner, MapView& mapView) : Dialog(kSize), owner_(owner), mapView_(mapView) {}

CMapDlg::~CMapDlg() { Destroy(); }

bool CMapDlg::OnInitDialog() {
  SetTitle("Map");  // what the taskbar and the window manager call it
  platform::Rect main = owner_.Bounds();
  Move({main.x + kOffset.x, main.y + kOffset.y, kSize.width, kSize.height});
  closeButton.CreateChild(*this, kCloseButtonArea, kCloseId, true);
  closeButton.LoadButtonBitmaps(kCloseFace, kCloseFace, kCloseFace);
  mapView_.WriteDetachedPageOnOpen();
  browser.Create(*this, kBrowserArea, kBrowserId);
  browser.Navigate(MapPageFile(DetachedMapPage));
  return true;
}

bool CMapDlg::OnEraseBackground(platform::DrawContext& dc) {
  platform::DrawBitmapResource(dc, 0, 0, kBackgroundId);
  return true;
}

void CMapDlg::OnCommand(int controlId) {
  if (controlId == kCloseId) SendClose();
}

bool CMapDlg::PreTranslateKey(platform::Key key) {
  return key == platform::Key::Enter || key == platform::Key::Escape;
}

void CMapDlg::OnClose() {
  mapView_.DetachedMapClosed();
  Destroy();
}
