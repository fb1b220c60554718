// The main window's part in still capture: it grabs the picture on screen,
// keeps the last one, and owns the capture window that shows it.
#include "app/zelvik_player_dlg.h"
#include "capture/capture_pop.h"
#include "platform/message_box.h"
#include "playback/screen_dlg.h"

void CZelvikPlayerDlg::CaptureCommand(bool reportNoPicture) {
  // No renderer (no clip is open) or no picture on it yet: the last grab stays as it is.
  std::vector<std::uint8_t> frame = videoScreen->CaptureCurrentFrame();
  if (frame.empty()) {
    if (reportNoPicture) platform::MessageBox(this, "No Video Screen!!");
    return;
  }
  capturedImage = std::move(frame);
  if (capturePopup) {
    capturePopup->RedrawPicture();
    return;
  }
  closedCapturePopup_.reset();
  auto window = std::make_unique<CCapturePop>(*this);
  if (!window->CreateModeless(this, false)) return;
  window->Move(CCapturePop::kBounds);
  window->Show(true);
  capturePopup = std::move(window);
}

void CZelvikPlayerDlg::CapturePopupClosed() { closedCapturePopup_ = std::move(capturePopup); }
