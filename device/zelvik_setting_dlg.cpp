// The settings window: its controls and artwork, opening on the file's settings,
// and the rules of its radio buttons.
#include "device/zelvik_setting_dlg.h"

#include "device/time_zone_labels.h"
#include "platform/message_box.h"
#include "platform/resources.h"

namespace {

// The icon bitmap the constructor loads and OnInitDialog sets on the window.
constexpr int kAppIconId = 128;
// Drawn at the window's origin by OnEraseBackground in place of the usual background.
constexpr int kBackgroundId = 218;
// Where OnInitDialog moves the window, at the size kSize.
constexpr platform::Point kScreenPlace{300, 300};
// The edits' text over the skin's entry frames.
constexpr platform::Colour kEntryText = platform::Rgb(0xE8, 0xF7, 0xFB);

// Command IDs OnCommand switches on; the format and cancel buttons are hidden and disabled by
// PlaceButtons, and no case handles their IDs.
constexpr int kFormatId = 1022;
constexpr int kCancelId = 1024;
constexpr int kSaveId = 1031;
constexpr int kExitId = 1032;
constexpr int kMiniId = 1044;
constexpr int kCloseId = 1045;

// One row per radio button: the member to place, as a pointer to member so that CreateControls and
// SkinRadioButtons walk this one table, its command ID, its top-left corner, and whether it opens
// a new group in which only one button can be checked.
struct RadioPlace {
  CxSkinButton CZelvikSettingDlg::*button;
  int id;
  platform::Point at;
  bool groupStart;
};

// In the order they are placed; a group runs to the next button that starts one.
constexpr RadioPlace kRadios[] = {
    {&CZelvikSettingDlg::usePassword, 1061, {58, 235}, true},
    {&CZelvikSettingDlg::noPassword, 1062, {58, 261}, false},
    {&CZelvikSettingDlg::mirrorOn, 1063, {285, 111}, true},
    {&CZelvikSettingDlg::mirrorOff, 1064, {349, 111}, false},
    {&CZelvikSettingDlg::parkingOn, 1065, {285, 138}, true},
    {&CZelvikSettingDlg::parkingOff, 1066, {349, 138}, false},
    {&CZelvikSettingDlg::parking5Min, 1067, {112, 164}, true},
    {&CZelvikSettingDlg::parking10Min, 1068, {219, 164}, false},
    {&CZelvikSettingDlg::parking15Min, 1069, {324, 164}, false},
    {&CZelvikSettingDlg::audioOn, 1070, {483, 377}, true},
    {&CZelvikSettingDlg::audioOff, 1071, {587, 377}, false},
};
// Every radio is an 11 by 11 square at its table corner.
constexpr int kRadioSize = 11;

}  // namespace

// The icon is loaded here, before the window exists; kSize goes to the base dialog.
CZelvikSettingDlg::CZelvikSettingDlg() : Dialog(kSize), appIcon(platform::LoadBitmapResource(kAppIconId)) {}

CZelvikSettingDlg::~CZelvikSettingDlg() { Destroy(); }

// Order matters: the controls exist before the first exchange pushes the still empty members into
// them, and the ranges, limits and time zone list are set before ShowFileSettings puts the file's
// values in; only then do the members go to the controls and back.
bool CZelvikSettingDlg::OnInitDialog() {
  CreateControls();
  DoDataExchange(false);
  SetIcon(appIcon);
  SetTitle("Zelvik Control Box");
  Move({kScreenPlace.x, kScreenPlace.y, kSize.width, kSize.height});
  PlaceButtons();
  struct {
    CMirSlider& slider;
    int channel;
  } sliders[] = {{sensitivityX, 243}, {sensitivityY, 244}, {sensitivityZ, 245}};
  for (auto& [slider, channel] : sliders) {
    // Seven positions, 0 to 6, set before ShowFileSettings places the file's sensitivities on
    // them.
    slider.SetRange(0, 6, false);
    slider.LoadSliderBitmaps(channel);
  }
  SkinRadioButtons();
  // The passwords and the vehicle number take four characters, digits only from their style, and
  // the driver's name fifteen.
  newPasswordEdit->SetLimitText(4);
  verifyPasswordEdit->SetLimitText(4);
  vehicleNumberEdit->SetLimitText(4);
  driverNameEdit->SetLimitText(15);
  // Added in table order, so a list index equals the time zone index config.sys stores and
  // SetCurSel can take it directly.
  for (std::string_view label : TimeZoneLabels) timeZoneList->AddString(std::string(label));
  // The file could not be read: the message has been shown and closing requested, so the exchanges
  // are skipped.
  if (!ShowFileSettings()) return true;
  // The file's values go from the members into the edits, then come back through the same exchange
  // that reports an entry longer than its edit's limit.
  DoDataExchange(false);
  DoDataExchange(true);
  return true;
}

// The controls in the order the window tabs through them.
void CZelvikSettingDlg::CreateControls() {
  // Mini and close sit at the window's top right; format and cancel get empty rectangles because
  // they are never shown.
  miniButton.CreateChild(*this, {597, 15, 57, 25}, kMiniId, true);
  closeButton.CreateChild(*this, {662, 15, 57, 25}, kCloseId, true);
  formatButton.CreateChild(*this, {0, 0, 0, 0}, kFormatId, true);
  cancelButton.CreateChild(*this, {0, 0, 0, 0}, kCancelId, true);
  saveButton.CreateChild(*this, {56, 420, 122, 33}, kSaveId, true);
  exitButton.CreateChild(*this, {566, 420, 122, 33}, kExitId, true);
  sensitivityX.CreateChild(*this, {462, 108, 236, 25}, 1041, true);
  sensitivityY.CreateChild(*this, {462, 167, 236, 25}, 1042, true);
  sensitivityZ.CreateChild(*this, {462, 223, 236, 25}, 1043, true);
  // Each radio gets the auto-radio style, so that a click checks it and unchecks the rest of its
  // group, and takes its group flag from the table.
  for (const RadioPlace& place : kRadios) {
    CxSkinButton& radio = this->*place.button;
    radio.CreateChild(*this, {place.at.x, place.at.y, kRadioSize, kRadioSize}, place.id, true);
    radio.Attach(CxSkinButton::kAutoRadioButtonStyle);
    radio.SetGroupStart(place.groupStart);
  }
  // Digits only and masked, for both password edits.
  platform::EditStyle secret{.digitsOnly = true, .password = true};
  newPasswordEdit = platform::CreateEdit(*this, {57, 311, 143, 30}, 1027, secret);
  verifyPasswordEdit = platform::CreateEdit(*this, {57, 368, 143, 30}, 1029, secret);
  // The vehicle number takes digits only, unmasked; the driver's name takes any text.
  vehicleNumberEdit = platform::CreateEdit(*this, {241, 311, 171, 30}, 1028, {.digitsOnly = true});
  driverNameEdit = platform::CreateEdit(*this, {241, 368, 171, 30}, 1030);
  // The edits close the last radio group.
  newPasswordEdit->Host().SetGroupStart(true);
  // All four edits draw their text in the light colour over the skin's entry frames.
  for (platform::Edit* edit : {newPasswordEdit.get(), verifyPasswordEdit.get(), vehicleNumberEdit.get(),
                               driverNameEdit.get()})
    edit->SetTextColour(kEntryText);
  // The time zone list gets the same text colour; OnInitDialog adds its entries.
  timeZoneList = platform::CreateDropDown(*this, {473, 311, 188, 30}, 1025);
  timeZoneList->SetTextColour(kEntryText);
}

// Loads the skin bitmaps of the four visible buttons and takes format and cancel out of use.
void CZelvikSettingDlg::PlaceButtons() {
  miniButton.LoadButtonBitmaps(219, 219, 219);
  closeButton.LoadButtonBitmaps(220, 220, 220);
  // Disabled and hidden, so neither can be clicked.
  for (CMyBitmapButton* unused : {&formatButton, &cancelButton}) {
    unused->Enable(false);
    unused->Show(false);
  }
  saveButton.LoadButtonBitmaps(221, 221, 228);
  exitButton.LoadButtonBitmaps(224, 224, 225);
}

// Needs the radios to exist, so it runs after CreateControls and walks the same table.
void CZelvikSettingDlg::SkinRadioButtons() {
  for (const RadioPlace& place : kRadios) (this->*place.button).ApplyRadioSkin();
}

// The record is read into a zeroed local and copied into deviceConfig only on success, so a failed
// read leaves deviceConfig as it was.
bool CZelvikSettingDlg::ShowFileSettings() {
  DeviceConfig file{};
  if (!ReadDeviceConfigFile(file)) {
    // The settings held so far stay: the main window still shows the driver and vehicle.
    platform::MessageBox(this, kConfigMissingMessage);
    SendClose();
    return false;
  }
  deviceConfig = file;
  timeZoneList->SetCurSel(file.timeZoneIndex);  // outside 0 to 32: none
  // With a password, both password entries get the stored one, so the verify entry matches until
  // the user changes it; without one, both are emptied and their edits disabled.
  if (file.passwordEnabled) {
    usePassword.SetCheck(1);
    newPasswordText = ConfigPassword(file);
    verifyPasswordText = newPasswordText;
  } else {
    noPassword.SetCheck(1);
    newPasswordText.clear();
    verifyPasswordText.clear();
    EnablePasswordEdits(false);
  }
  vehicleNumberText = ConfigText(file.vehicleNumber);
  driverNameText = ConfigText(file.driverName);
  // Each sensitivity is kept in its exchange member and also set on its slider.
  sliderX = file.sensitivityX;
  sensitivityX.SetPos(sliderX);
  sliderY = file.sensitivityY;
  sensitivityY.SetPos(sliderY);
  sliderZ = file.sensitivityZ;
  sensitivityZ.SetPos(sliderZ);
  (file.autoMirror ? mirrorOn : mirrorOff).SetCheck(1);
  (file.audioRecording ? audioOn : audioOff).SetCheck(1);
  // The stored parking time picks the radio: 0 is 5 minutes, 1 is 10, and any other value, 2 or 7
  // alike, is 15. With parking off, no time is checked and all three are disabled.
  if (file.parkingMode) {
    parkingOn.SetCheck(1);
    (file.parkingTime == 0 ? parking5Min : file.parkingTime == 1 ? parking10Min : parking15Min).SetCheck(1);
  } else {
    parkingOff.SetCheck(1);
    ParkingTimes(false);
  }
  return true;
}

// Acts on each edit's host window, as CreateControls does for the group flag.
void CZelvikSettingDlg::EnablePasswordEdits(bool enabled) {
  newPasswordEdit->Host().Enable(enabled);
  verifyPasswordEdit->Host().Enable(enabled);
}

// The parking times are enabled exactly while parking mode is on; turning it on
// chooses 5 minutes.
void CZelvikSettingDlg::ParkingTimes(bool on) {
  // Turning parking on again does not restore an earlier choice: 5 minutes is checked whatever was
  // chosen before.
  CxSkinButton* times[] = {&parking5Min, &parking10Min, &parking15Min};
  if (on) {
    for (CxSkinButton* time : times) time->Enable(true);
    parking5Min.SetCheck(1);
  } else {
    // Unchecks all three before disabling them, leaving no time chosen while parking is off.
    for (CxSkinButton* time : times) time->SetCheck(0);
    for (CxSkinButton* time : times) time->Enable(false);
  }
}

bool CZelvikSettingDlg::PreTranslateKey(platform::Key key) {
  // Neither closes the window nor presses a button.
  return key == platform::Key::Enter || key == platform::Key::Escape;
}

// Paints the background bitmap at the origin and reports the background as erased.
bool CZelvikSettingDlg::OnEraseBackground(platform::DrawContext& dc) {
  platform::DrawBitmapResource(dc, 0, 0, kBackgroundId);
  return true;
}

// Exit and Close both just request closing. Of the radios, only the password and parking switches
// act here, because they enable or disable other controls; mirror, audio and the parking times
// need nothing.
void CZelvikSettingDlg::OnCommand(int controlId) {
  switch (controlId) {
    case kSaveId: SaveCommand(); break;
    case kExitId:
    case kCloseId: SendClose(); break;
    case kMiniId: Minimize(); break;
    case 1061: EnablePasswordEdits(true); break;
    case 1062: EnablePasswordEdits(false); break;
    case 1065: ParkingTimes(true); break;
    case 1066: ParkingTimes(false); break;
    default: break;
  }
}
