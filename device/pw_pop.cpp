#include "device/pw_pop.h"

#include "device/device_config.h"
#include "platform/message_box.h"
#include "platform/resources.h"
#include "platform/text_encoding.h"

namespace {
constexpr int kBackgroundId = 273;
constexpr int kCloseGlyphId = 1087;
constexpr int kEntryId = 1088;
constexpr int kMaxDigits = 4;
// Where the prompt stands from the place the dialog first takes (its owner's client origin).
constexpr platform::Point kOffset{320, 270};
constexpr platform::Colour kEntryText = platform::Rgb(0xE8, 0xF7, 0xFB);
}  // namespace

CPwPop::CPwPop() : Dialog(kSize) {}

CPwPop::~CPwPop() { Destroy(); }

bool CPwPop::OnInitDialog() {
  SetTitle("Password");  // what the taskbar and the window manager call it
  closeGlyph.CreateChild(*this, {282, 10, 65, 33}, kCloseGlyphId, true);
  okButton.CreateChild(*this, {48, 178, 100, 34}, platform::kIdOk, true);
  cancelButton.CreateChild(*this, {210, 178, 100, 34}, platform::kIdCancel, true);
  entry = platform::CreateEdit(*this, {105, 125, 150, 33}, kEntryId, {.digitsOnly = true, .password = true});
  entry->SetLimitText(kMaxDigits);
  entry->SetTextColour(kEntryText);

  platform::Rect first = Bounds();
  Move({first.x + kOffset.x, first.y + kOffset.y, kSize.width, kSize.height});
  closeGlyph.LoadButtonBitmaps(279, 279, 279);
  okButton.LoadButtonBitmaps(277, 277, 275);
  cancelButton.LoadButtonBitmaps(274, 274, 276);
  // The user types the password at once.
  entry->Host().SetFocus();
  return true;
}

bool CPwPop::OnEraseBackground(platform::DrawContext& dc) {
  platform::DrawBitmapResource(dc, 0, 0, kBackgroundId);
  return true;
}

void CPwPop::OnCommand(int controlId) {
  if (controlId == platform::kIdOk) OnOK();
  if (controlId == platform::kIdCancel) OnCancel();
}

void CPwPop::OnOK() {
  // The card is read again: a password changed or switched off since start-up counts.
  DeviceConfig file{};
  if (!ReadDeviceConfigFile(file)) {
    EndDialog(platform::kIdCancel);
    return;
  }
  if (!file.passwordEnabled) {
    EndDialog(platform::kIdOk);
    return;
  }
  typedPassword = platform::ToUtf16(entry->Text());
  if (typedPassword != ConfigPassword(file)) {
    platform::MessageBox(this, "WRONG PASSWORD. PLEASE RE-TRY");
    entry->Host().SetFocus();
    return;
  }
  EndDialog(platform::kIdOk);
}
