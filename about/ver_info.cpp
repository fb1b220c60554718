#include "about/ver_info.h"

#include "platform/resources.h"

namespace {
constexpr int kBackgroundId = 259;
constexpr int kCloseId = 1081;
constexpr int kCloseFace = 279;
// Where the window stands from the place the dialog first takes (its owner's client origin).
constexpr platform::Point kOffset{320, 270};
}  // namespace

CVerInfo::CVerInfo() : Dialog(kSize) {}

CVerInfo::~CVerInfo() { Destroy(); }

bool CVerInfo::OnInitDialog() {
  SetTitle("Information");  // what the taskbar and the window manager call it
  platform::Rect first = Bounds();
  Move({first.x + kOffset.x, first.y + kOffset.y, kSize.width, kSize.height});
  closeButton.CreateChild(*this, {282, 10, 65, 33}, kCloseId, true);
  closeButton.LoadButtonBitmaps(kCloseFace, kCloseFace, kCloseFace);
  return true;
}

bool CVerInfo::PreTranslateKey(platform::Key key) {
  return key == platform::Key::Enter || key == platform::Key::Escape;
}

bool CVerInfo::OnEraseBackground(platform::DrawContext& dc) {
  // The picture is 236 rows high like the window; a taller copy shows nothing more.
  platform::DrawBitmapResource(dc, 0, 0, kBackgroundId);
  return true;
}

void CVerInfo::OnCommand(int controlId) {
  if (controlId == kCloseId) SendClose();
}
