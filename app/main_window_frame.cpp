// The main window as a window: its skin, the close sequence, keys, dragging and
// the minimised look.
#include "app/zelvik_player_dlg.h"
#include "capture/capture_pop.h"
#include "clip_list/clip_list_dlg.h"
#include "platform/resources.h"
#include "playback/playback_clock.h"
#include "playback/screen_dlg.h"

namespace {

constexpr int kSkinId = 131;

}  // namespace

CZelvikPlayerDlg::~CZelvikPlayerDlg() {
  Destroy();
  PlaybackClock.AttachTickWindow(nullptr);
}

bool CZelvikPlayerDlg::PreTranslateKey(platform::Key key) {
  // Enter and Escape would end the dialog; the player closes only by its close button.
  return key == platform::Key::Enter || key == platform::Key::Escape;
}

void CZelvikPlayerDlg::OnClose() {
  PlaybackClock.StopTick();
  if (videoScreen) videoScreen->Show(false);
  if (graphPanel) graphPanel->Show(false);
  if (videoScreen) {
    videoScreen->Close();
    videoScreen.reset();
  }
  clipList.reset();
  Dialog::OnClose();
}

bool CZelvikPlayerDlg::OnEraseBackground(platform::DrawContext& dc) {
  platform::DrawBitmapResource(dc, 0, 0, kSkinId);
  if (graphPanel && graphBackgroundBitmap != nullptr) graphPanel->GetDC().Copy(0, 0, 340, 166, *graphBackgroundBitmap);
  if (videoScreen) videoScreen->RepaintVideo();
  DrawCaption(dc);
  return true;
}

void CZelvikPlayerDlg::OnPaint(platform::DrawContext& dc) {
  if (IsMinimized()) {
    DrawMinimisedIcon(dc);
    return;
  }
  PlaybackClock.RequestGraphRedraw();
  // One tick soon redraws the panel that the erase has cleared.
  if (videoScreen && videoScreen->state != CScreenDlg::Playing) SetTimer(TIMER_REPAINT_TICK, 10);
}

void CZelvikPlayerDlg::DrawMinimisedIcon(platform::DrawContext& dc) {
  platform::Size client = ClientSize();
  int x = (client.width - appIcon.Width() + 1) / 2;
  int y = (client.height - appIcon.Height() + 1) / 2;
  dc.Copy(x, y, appIcon.Width(), appIcon.Height(), appIcon);
}
