/*
 * Shows the host's last grabbed picture in a skinned dialog, and prints or saves it when asked. No
 * picture is kept here: each draw, print or save converts the host's current packed bitmap afresh,
 * so a new grab appears at the next RedrawPicture. The picture area is a child window that draws
 * through DrawPicture, and erasing the dialog redraws it as well. Mini, Close, Cancel and the
 * system close all tell the host first, then destroy the window.
 */
#include "capture/capture_pop.h"

#include <optional>
#include <string>

#include "capture/bmp_save.h"
#include "capture/capture_host.h"
#include "capture/picture_fit.h"
#include "platform/file_choosers.h"
#include "platform/message_box.h"
#include "platform/printing.h"
#include "platform/raster/packed_dib.h"
#include "platform/resources.h"

namespace {

constexpr int kBackgroundId = 249;
constexpr int kPictureAreaId = 1080;
constexpr int kMiniId = 1075;
constexpr int kCloseId = 1076;
constexpr int kPrintId = 1077;
constexpr int kCancelId = 1078;
constexpr int kSaveId = 1079;

// Converts the host's bytes on every call; an empty bitmap leaves the area black and the printed
// page blank.
platform::Bitmap PictureOf(const CaptureHost& host) { return platform::raster::BitmapFromPackedDib(host.CapturedImage()); }

}  // namespace

bool CapturePictureArea::OnEraseBackground(platform::DrawContext& dc) {
  window_.DrawPicture(dc);
  return true;
}

CCapturePop::CCapturePop(CaptureHost& captureHost) : Dialog(kBounds.GetSize()), host(captureHost) {}

CCapturePop::~CCapturePop() { Destroy(); }

bool CCapturePop::OnInitDialog() {
  SetTitle("Print with Preview");
  pictureArea.CreateChild(*this, kPictureArea, kPictureAreaId, true);
  struct Place {
    CMyBitmapButton& button;
    int id;
    platform::Rect rect;
    int normal, hover, pressed;
  };
  const Place places[] = {
      {miniButton, kMiniId, {795, 10, 65, 33}, 1089, 1089, 1089},
      {closeButton, kCloseId, {861, 10, 65, 33}, 1090, 1090, 1090},
      {printButton, kPrintId, {838, 99, 86, 43}, 251, 251, 252},
      {cancelButton, kCancelId, {838, 168, 86, 43}, 254, 254, 255},
      {saveButton, kSaveId, {838, 238, 86, 43}, 257, 257, 258},
  };
  // Each button is created at its fixed rectangle, then given its normal, hover and pressed bitmap
  // resources.
  for (const Place& p : places) {
    p.button.CreateChild(*this, p.rect, p.id, true);
    p.button.LoadButtonBitmaps(p.normal, p.hover, p.pressed);
  }
  return true;
}

bool CCapturePop::PreTranslateKey(platform::Key key) {
  return key == platform::Key::Enter || key == platform::Key::Escape;
}

void CCapturePop::DrawPicture(platform::DrawContext& area) {
  const platform::Size size = kPictureArea.GetSize();
  // Black goes down first, so the bands beside a scaled picture are black, and so is the whole
  // area when there is no picture.
  area.FillRect({0, 0, size.width, size.height}, platform::Rgb(0, 0, 0));
  platform::Bitmap picture = PictureOf(host);
  if (picture.Empty()) return;
  if (picture.GetSize() == size) {
    area.Copy(0, 0, size.width, size.height, picture);
    return;
  }
  // A 640 x 480 picture in the 800 x 480 area fits as 640 x 480 at x = 80, y = 0, leaving an
  // 80-pixel black band on each side.
  area.StretchCopy(FitPictureCentred(picture.GetSize(), size), picture, {0, 0, picture.Width(), picture.Height()});
}

void CCapturePop::RedrawPicture() {
  // Until OnInitDialog has created the picture area there is nothing to draw into.
  if (!pictureArea.IsCreated()) return;
  platform::DrawContext dc = pictureArea.GetDC();
  DrawPicture(dc);
}

bool CCapturePop::OnEraseBackground(platform::DrawContext& dc) {
  platform::DrawBitmapResource(dc, 0, 0, kBackgroundId);
  // The picture is drawn after the background so that it stands on top of the freshly drawn skin.
  RedrawPicture();
  return true;
}

void CCapturePop::OnPaint(platform::DrawContext&) {
  if (!IsMinimized()) RedrawPicture();
}

void CCapturePop::OnCommand(int controlId) {
  switch (controlId) {
    // "Mini" closes the window too, like Close and Cancel.
    case kMiniId:
    case kCloseId:
    case kCancelId: CloseWindow(); break;
    case kPrintId: Print(); break;
    case kSaveId: Save(); break;
    default: break;
  }
}

void CCapturePop::CloseWindow() {
  // The host is told first, so it drops this window before the window is destroyed, and its next
  // grab opens a new one.
  host.CapturePopupClosed();
  Destroy();
}

// The picture fills the printable area as far as its proportions allow, from
// the top-left corner: 800 x 480 becomes 4,800 x 2,880 on a portrait page of
// 4,800 x 6,600 device pixels, and 6,600 x 3,960 on a landscape one of 6,600 x 4,800.
void CCapturePop::Print() {
  platform::PrintResult result = platform::PrintOnePage(this, "IMAGE", [this](platform::PrintPage& page) {
    platform::Bitmap picture = PictureOf(host);
    if (picture.Empty()) return;
    page.StretchPicture(FitPicture(picture.GetSize(), page.PrintableSize()), picture,
                        {0, 0, picture.Width(), picture.Height()});
  });
  // Only a missing printer is reported; every other outcome passes silently.
  if (result == platform::PrintResult::NoPrinter) platform::MessageBox(this, "No Printer");
}

void CCapturePop::Save() {
  std::optional<std::string> chosen =
      platform::ChooseFileToSave(this, {{"Image(*.BMP)", "*.BMP"}, {"All Files(*.*)", "*.*"}});
  if (!chosen) return;
  // A chosen name of four characters or fewer gives an empty path, and then nothing is saved and
  // no message is shown.
  const std::string path = BmpSaveName(*chosen);
  if (path.empty()) return;
  BmpSaveResult saved = WriteBmpFile(path, host.CapturedImage());
  switch (saved.outcome) {
    case BmpSaveResult::Outcome::Saved: platform::MessageBox(this, "Save Complete!"); break;
    // Nothing was written: a file that cannot be made at the chosen place is not reported.
    case BmpSaveResult::Outcome::NotCreated: break;
    case BmpSaveResult::Outcome::WriteFailed:
      platform::MessageBox(this, "Save Failed! " + path + ": " + saved.reason);
      break;
  }
}
