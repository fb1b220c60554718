// The settings window's data exchange, its Save sequence and the record it writes.
#include <algorithm>
#include <cstring>
#include <string>

#include "device/config_path.h"
#include "device/zelvik_setting_dlg.h"
#include "platform/code_page.h"
#include "platform/drives.h"
#include "platform/message_box.h"
#include "platform/text_encoding.h"

namespace {

// Stored when no time zone is selected; read back through the signed field it is -1, which
// TimeZoneOffsetMinutes rejects.
constexpr std::uint8_t kNoTimeZone = 0xFF;

// The least and the most a driver name's bytes may be: 'A' to 'z', the six
// punctuation marks between 'Z' and 'a' included.
constexpr unsigned char kNameFirst = 0x41;
constexpr unsigned char kNameLast = 0x7A;

}  // namespace

// Moves values between the controls and their fields. False fills the edits with texts and limits
// and sets the sliders to 0 to 6. True reads everything back and warns once about the first text
// over its limit, keeping that text as read.
void CZelvikSettingDlg::DoDataExchange(bool saveAndValidate) {
  struct {
    platform::Edit& edit;
    std::u16string& text;
    int limit;
  } edits[] = {{*newPasswordEdit, newPasswordText, 4},
               {*verifyPasswordEdit, verifyPasswordText, 4},
               {*vehicleNumberEdit, vehicleNumberText, 4},
               {*driverNameEdit, driverNameText, 15}};
  struct {
    CMirSlider& slider;
    std::int32_t& position;
  } sliders[] = {{sensitivityX, sliderX}, {sensitivityY, sliderY}, {sensitivityZ, sliderZ}};
  if (!saveAndValidate) {
    for (auto& [edit, text, limit] : edits) {
      edit.SetText(platform::ToUtf8(text));
      edit.SetLimitText(limit);
    }
    for (auto& [slider, position] : sliders) {
      slider.SetRange(0, 6);
      slider.SetPos(position);
    }
    return;
  }
  for (auto& [edit, text, limit] : edits) text = platform::ToUtf16(edit.Text());
  for (auto& [slider, position] : sliders) position = slider.GetPos();
  // Only a text set from a file written elsewhere can be longer than its edit takes.
  for (auto& [edit, text, limit] : edits) {
    if (static_cast<int>(text.size()) > limit) {
      platform::MessageBox(this, "Enter no more than " + std::to_string(limit) + " characters.");
      break;
    }
  }
}

// Shows the message and, when an entry is given, puts the focus back on it for correction.
void CZelvikSettingDlg::Refuse(const char* message, platform::Edit* correct) {
  platform::MessageBox(this, message);
  if (correct != nullptr) correct->Host().SetFocus();
}

void CZelvikSettingDlg::SaveCommand() {
  DoDataExchange(true);
  // Checks run in this order and stop at the first refusal: a card, the driver name, then the
  // password pair. Nothing is written before all of them pass.
  if (platform::RemovableDriveRoots().empty()) {
    Refuse("PLEASE INSERT ZELVIK SD CARD.", nullptr);
    return;
  }
  std::string name = platform::ToCodePage(driverNameText);
  // An empty driver name passes, since all_of holds for no bytes.
  bool english = std::all_of(name.begin(), name.end(), [](char c) {
    auto byte = static_cast<unsigned char>(c);
    return byte >= kNameFirst && byte <= kNameLast;
  });
  if (!english) {
    Refuse("DRIVER NAME IS AVAILABLE IN ENGLISH ONLY. PLEASE ENTER AGAIN", driverNameEdit.get());
    return;
  }
  if (usePassword.GetCheck() != 0) {
    if (newPasswordText.empty()) {
      Refuse("PLEASE ENTER PASSWORD", newPasswordEdit.get());
      return;
    }
    if (verifyPasswordText.empty()) {
      Refuse("PLEASE ENTER PASSWORD", verifyPasswordEdit.get());
      return;
    }
    // A character this system cannot encode would be saved as '?', and the
    // password then never matches again.
    std::string password = platform::ToCodePage(newPasswordText);
    // The test is that the text fits the code page and every encoded byte is below 0x80; it does
    // not itself look for digits.
    if (!platform::FitsCodePage(newPasswordText) ||
        std::any_of(password.begin(), password.end(), [](char c) { return (c & 0x80) != 0; })) {
      Refuse("PASSWORD IS AVAILABLE IN NUMBERS ONLY. PLEASE ENTER AGAIN", newPasswordEdit.get());
      return;
    }
    if (newPasswordText != verifyPasswordText) {
      Refuse("WRONG PASSWORD. PLEASE RE-TRY", verifyPasswordEdit.get());
      return;
    }
  }
  DeviceConfig record = RecordFromEntries();
  if (!WriteDeviceConfigFile(record)) {
    // Nothing was written: the entries stay for another try.
    platform::MessageBox(this, "THE SETTINGS COULD NOT BE SAVED: " + configPath +
                                   " CANNOT BE WRITTEN. PLEASE CHECK THAT THE SD CARD IS NOT WRITE-PROTECTED.");
    return;
  }
  // The in-memory settings change only after the file was written, so the two agree.
  deviceConfig = record;
  SendClose();
}

// Builds from a zeroed record: defaultsFlag stays 0 and, with the password off, the password bytes
// stay zero.
DeviceConfig CZelvikSettingDlg::RecordFromEntries() const {
  DeviceConfig record{};
  int zone = timeZoneList->GetCurSel();
  record.timeZoneIndex = static_cast<std::int8_t>(zone >= 0 ? zone : kNoTimeZone);
  record.passwordEnabled = usePassword.GetCheck() != 0 ? 1 : 0;
  if (record.passwordEnabled) {
    // Cut to the field; shorter passwords keep their terminator.
    std::string password = platform::ToCodePage(newPasswordText);
    std::memcpy(record.password, password.data(), std::min(password.size(), sizeof record.password));
  }
  SetConfigText(record.vehicleNumber, vehicleNumberText);
  SetConfigText(record.driverName, driverNameText);
  // Slider positions run from 0 to 6, so they fit the signed byte.
  record.sensitivityX = static_cast<std::int8_t>(sliderX);
  record.sensitivityY = static_cast<std::int8_t>(sliderY);
  record.sensitivityZ = static_cast<std::int8_t>(sliderZ);
  record.autoMirror = mirrorOn.GetCheck() != 0 ? 1 : 0;
  record.parkingMode = parkingOn.GetCheck() != 0 ? 1 : 0;
  record.audioRecording = audioOn.GetCheck() != 0 ? 1 : 0;
  // The parking radio buttons map to parkingTime: 5 minutes gives 0, 10 gives 1, anything else 2.
  // With parking off the field stays 0.
  if (record.parkingMode) record.parkingTime = parking5Min.GetCheck() != 0 ? 0 : parking10Min.GetCheck() != 0 ? 1 : 2;
  return record;
}
