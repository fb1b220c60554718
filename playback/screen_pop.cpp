/*
 * The full-screen view builds its skin, two buttons and double-click layer when it is created.
 * Either button or a close request calls the engine's CloseFullScreen, which takes the picture
 * back and then calls Dismiss.
 */
#include "playback/screen_pop.h"

#include "platform/resources.h"
#include "playback/mclick_pop.h"
#include "playback/screen_dlg.h"

namespace {
constexpr int kSkinId = 230;
constexpr int kMiniId = 1053;
constexpr int kCloseId = 1054;
constexpr int kMiniFace = 1089;
constexpr int kCloseFace = 1090;
}  // namespace

CScreenPop::CScreenPop(CScreenDlg& owner) : Dialog(kBounds.GetSize()), engine(owner) {}

CScreenPop::~CScreenPop() { Destroy(); }

// Valid only after OnInitDialog has made the layer.
platform::Window& CScreenPop::PictureWindow() { return *doubleClickLayer; }

bool CScreenPop::OnInitDialog() {
  SetTitle("Screen");
  videoHost = engine.videoHost;
  videoArea.CreateChild(*this, kVideoArea, 1052, true);
  miniButton.CreateChild(*this, {675, 10, 65, 33}, kMiniId, true);
  miniButton.LoadButtonBitmaps(kMiniFace, kMiniFace, kMiniFace);
  closeButton.CreateChild(*this, {741, 10, 65, 33}, kCloseId, true);
  closeButton.LoadButtonBitmaps(kCloseFace, kCloseFace, kCloseFace);
  // Made last, over the same rectangle as videoArea; the engine draws its pictures into it.
  doubleClickLayer = std::make_unique<CMclickPop>(*this);
  doubleClickLayer->CreateAsChild(*this, kVideoArea, 0, true);
  return true;
}

bool CScreenPop::PreTranslateKey(platform::Key key) {
  return key == platform::Key::Enter || key == platform::Key::Escape;
}

bool CScreenPop::OnEraseBackground(platform::DrawContext& dc) {
  // The skin is drawn first, then the engine repaints its latest picture over it.
  platform::DrawBitmapResource(dc, 0, 0, kSkinId);
  engine.RepaintVideo();
  return true;
}

// Closed by the window manager as by its own buttons: the picture goes back to the main window.
void CScreenPop::OnClose() { engine.CloseFullScreen(*this); }

void CScreenPop::Dismiss() {
  // The engine forgets this view before the window goes; the object stays in the engine's list
  // until the next OpenFullScreen frees it.
  engine.ViewClosed(*this);
  Destroy();
}

void CScreenPop::OnCommand(int controlId) {
  // "mini" does not minimise: both buttons close the view.
  if (controlId == kMiniId || controlId == kCloseId) engine.CloseFullScreen(*this);
}
