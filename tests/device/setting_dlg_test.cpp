/*
 * Tests the settings window CZelvikSettingDlg through the SettingTest fixture, which keeps
 * config.sys on a card folder. Tests write a record, open the window, drive it with clicks, keys
 * and typed text, then Save. The file's bytes and the global deviceConfig are then compared with
 * expected records. A refused save shows a message box, keeps the window open, moves focus to the
 * control to correct, and leaves the file untouched. Layout, skin pixels, out-of-range stored
 * values and the focus cycle are checked too.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <filesystem>

#include "device/time_zone_labels.h"
#include "platform/resources.h"
#include "platform/text_encoding.h"
#include "tests/device/setting_fixture.h"
#include "tests/support/focus_cycle.h"

namespace fs = std::filesystem;

namespace {

// These must match the message box texts exactly, because MessageBoxTexts is compared with them.
const char kNoCard[] = "PLEASE INSERT ZELVIK SD CARD.";
const char kEnglishOnly[] = "DRIVER NAME IS AVAILABLE IN ENGLISH ONLY. PLEASE ENTER AGAIN";
const char kEnterPassword[] = "PLEASE ENTER PASSWORD";
const char kWrongPassword[] = "WRONG PASSWORD. PLEASE RE-TRY";

// A file as this window writes it: every setting away from its default.
DeviceConfig Customised() {
  // Value-initialised, so byte 0 and every unset byte are zero. A save of this record writes byte
  // 0 as 0, so saving it unchanged gives back the same 80 bytes.
  DeviceConfig record{};
  record.sensitivityX = 1;
  record.sensitivityY = 2;
  record.sensitivityZ = 3;
  record.autoMirror = 0;
  record.parkingMode = 1;
  record.parkingTime = 1;
  record.passwordEnabled = 1;
  std::memcpy(record.password, "2580", 4);
  record.timeZoneIndex = 20;
  SetConfigText(record.vehicleNumber, u"4321");
  SetConfigText(record.driverName, u"KIM_MINSU");
  record.audioRecording = 0;
  return record;
}

class SettingDialogTest : public SettingTest {
 protected:
  std::vector<int> Checks() {
    std::vector<int> checks;
    for (CxSkinButton* radio : Radios()) checks.push_back(radio->GetCheck());
    return checks;
  }
  std::vector<CxSkinButton*> Radios() {
    CZelvikSettingDlg& d = *dialog;
    // The order here fixes the order of the vectors that Checks returns and the tests compare.
    return {&d.usePassword, &d.noPassword, &d.mirrorOn,   &d.mirrorOff,    &d.parkingOn,   &d.parkingOff,
            &d.parking5Min, &d.parking10Min, &d.parking15Min, &d.audioOn, &d.audioOff};
  }
};

TEST_F(SettingDialogTest, OpensSkinnedOnTheFilesSettings) {
  WriteConfig(Customised());
  CZelvikSettingDlg& d = Open();
  EXPECT_EQ(d.Title(), "Zelvik Control Box");
  EXPECT_EQ(d.Bounds(), (platform::Rect{300, 300, 740, 480}));
  platform::Bitmap shot = Screenshot(d);
  const platform::Bitmap& skin = platform::LoadBitmapResource(218);
  // The pixel at (60, 320) lies under the password edit. It must still show the skin, not an edit
  // background.
  EXPECT_EQ(shot.Pixel(20, 200), skin.Pixel(20, 200));
  EXPECT_EQ(shot.Pixel(60, 320), skin.Pixel(60, 320)) << "the skin's entry frame shows through the edit";
  struct Place {
    platform::Window* control;
    platform::Rect rect;
  } places[] = {
      {&d.miniButton, {597, 15, 57, 25}},           {&d.closeButton, {662, 15, 57, 25}},
      {&d.saveButton, {56, 420, 122, 33}},          {&d.exitButton, {566, 420, 122, 33}},
      {&d.sensitivityX, {462, 108, 236, 25}},       {&d.sensitivityZ, {462, 223, 236, 25}},
      {&d.parking10Min, {219, 164, 11, 11}},        {&d.audioOff, {587, 377, 11, 11}},
      {&d.newPasswordEdit->Host(), {57, 311, 143, 30}}, {&d.driverNameEdit->Host(), {241, 368, 171, 30}},
      {&d.timeZoneList->Host(), {473, 311, 188, 30}},
  };
  for (const Place& place : places) EXPECT_EQ(place.control->Bounds(), place.rect) << place.control->ControlId();
  EXPECT_FALSE(d.formatButton.IsVisible());
  EXPECT_FALSE(d.cancelButton.IsEnabled());

  // The checks read: password in use, mirror off, parking on at 10 Min, and audio off, matching
  // Customised.
  EXPECT_EQ(Checks(), (std::vector<int>{1, 0, 0, 1, 1, 0, 0, 1, 0, 0, 1}));
  EXPECT_EQ(d.newPasswordEdit->Text(), "2580");
  EXPECT_EQ(d.verifyPasswordEdit->Text(), "2580");
  EXPECT_TRUE(d.newPasswordEdit->Host().IsEnabled());
  EXPECT_EQ(d.vehicleNumberEdit->Text(), "4321");
  EXPECT_EQ(d.driverNameEdit->Text(), "KIM_MINSU");
  EXPECT_EQ(d.sensitivityY.GetPos(), 2);
  EXPECT_EQ(d.sliderZ, 3);
  // Entry 14 reads "GMT  0:00", with two spaces. Index 20 is selected from the file's time-zone
  // byte.
  ASSERT_EQ(d.timeZoneList->Count(), 33);
  EXPECT_EQ(d.timeZoneList->GetCurSel(), 20);
  EXPECT_EQ(d.timeZoneList->Text(14), "GMT  0:00");
  // Opening must leave deviceConfig equal to the file it read and show no message box.
  EXPECT_EQ(Bytes(deviceConfig), Bytes(Customised()));
  EXPECT_TRUE(MessageBoxTexts().empty());
}

TEST_F(SettingDialogTest, ValuesOutOfRangeShowInsideItAndAreSavedSo) {
  struct Case {
    const char* what;
    std::size_t offset;
    std::uint8_t stored;
    std::uint8_t saved;
  } cases[] = {
      {"time zone 40 selects none", 18, 40, 0xFF},
      {"sensitivity Y 9 shows 6", 2, 9, 6},
      {"sensitivity X 0xF0 shows 0", 1, 0xF0, 0},
      {"parking time 7 is 15 Min", 6, 7, 2},
  };
  // Each round changes one byte of the default record. Offsets 1 and 2 are sensitivities X and Y,
  // 6 is parking time and 18 is the time zone. The saved byte is what the window shows: 0xFF when
  // no zone is selected, the slider's clamped position, or 2 for the 15 Min choice.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::uint8_t> bytes = Bytes(Defaults());
    bytes[c.offset] = c.stored;
    WriteConfigBytes(bytes);
    CZelvikSettingDlg& d = Open();
    if (c.offset == 18) {
      EXPECT_EQ(d.timeZoneList->GetCurSel(), -1);
    }
    if (c.offset == 6) {
      EXPECT_EQ(d.parking15Min.GetCheck(), 1);
    }
    Save();
    ASSERT_FALSE(IsOpen());
    // Every save writes byte 0 as 0. The default file has 1 there.
    bytes[0] = 0;
    bytes[c.offset] = c.saved;
    EXPECT_EQ(FileBytes(), bytes);
  }
}

TEST_F(SettingDialogTest, ParkingTimesFollowParkingModeAndParkingOnChoosesFiveMinutes) {
  WriteConfig(Customised());  // parking on, 10 Min
  CZelvikSettingDlg& d = Open();
  Click(d.parking15Min);
  // Parking is already on, yet clicking it resets the time to 5 Min, replacing the 15 Min just
  // chosen.
  Click(d.parkingOn);
  EXPECT_EQ(d.parking5Min.GetCheck(), 1) << "whatever was chosen before";
  EXPECT_EQ(d.parking15Min.GetCheck(), 0);
  Click(d.parkingOff);
  for (CxSkinButton* time : {&d.parking5Min, &d.parking10Min, &d.parking15Min}) {
    EXPECT_EQ(time->GetCheck(), 0);
    EXPECT_FALSE(time->IsEnabled());
  }
  Click(d.parking10Min);
  EXPECT_EQ(d.parking10Min.GetCheck(), 0) << "a disabled time takes no click";
  Save();
  // Parking off is saved as 0 at byte 5, and byte 6 is 0 with no time chosen.
  EXPECT_EQ(FileBytes()[5], 0);
  EXPECT_EQ(FileBytes()[6], 0);
}

TEST_F(SettingDialogTest, WithoutPasswordTheEditsAreDisabledAndTenZeroBytesAreWritten) {
  WriteConfig(Customised());
  CZelvikSettingDlg& d = Open();
  Click(d.noPassword);
  EXPECT_FALSE(d.newPasswordEdit->Host().IsEnabled());
  EXPECT_FALSE(d.verifyPasswordEdit->Host().IsEnabled());
  EXPECT_EQ(d.newPasswordEdit->Text(), "2580") << "the texts stay";
  Click(d.usePassword);
  EXPECT_TRUE(d.verifyPasswordEdit->Host().IsEnabled());
  Click(d.noPassword);
  Save();
  ASSERT_FALSE(IsOpen());
  std::vector<std::uint8_t> bytes = FileBytes();
  EXPECT_EQ(bytes[7], 0);
  // With the password off, byte 7 is 0 and all ten password bytes, offsets 8 to 17, are zeroed
  // even though the edits still held "2580".
  EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin() + 8, bytes.begin() + 18), std::vector<std::uint8_t>(10, 0));

  // Opened on such a file, the edits start disabled and empty.
  Open();
  EXPECT_EQ(Checks()[1], 1);
  EXPECT_FALSE(dialog->newPasswordEdit->Host().IsEnabled());
  EXPECT_EQ(dialog->newPasswordEdit->Text(), "");
}

TEST_F(SettingDialogTest, TheDriverNameTakesLettersAndTheMarksBetweenZAndAOnly) {
  struct Case {
    std::string typed;
    bool accepted;
  } cases[] = {{"KIM MINSU", false}, {"KIM_MINSU", true}, {"KIM7", false},  {"Lee[a]^`\\", true},
               {"\xC3\x89mile", false},  // a letter outside the code page becomes '?'
               {"", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    WriteConfig(Defaults());
    CZelvikSettingDlg& d = Open();
    TypeInto(*d.driverNameEdit, c.typed);
    ASSERT_EQ(d.driverNameEdit->Text(), c.typed);
    std::size_t boxes = MessageBoxTexts().size();
    Save();
    EXPECT_EQ(IsOpen(), !c.accepted);
    if (c.accepted) {
      DeviceConfig written;
      std::memcpy(&written, FileBytes().data(), sizeof written);
      // An accepted name is written as UTF-16 into the driver-name field and compared after
      // conversion from the typed text.
      EXPECT_EQ(ConfigText(written.driverName), platform::ToUtf16(c.typed));
    } else {
      EXPECT_EQ(MessageBoxTexts().back(), kEnglishOnly);
      EXPECT_EQ(MessageBoxTexts().size(), boxes + 1);
      EXPECT_TRUE(d.driverNameEdit->Host().HasFocus());
      EXPECT_EQ(FileBytes(), Bytes(Defaults())) << "nothing written";
    }
  }
}

TEST_F(SettingDialogTest, PasswordsAreCheckedBeforeAnythingIsWritten) {
  struct Case {
    std::string newPassword;
    std::string verify;
    const char* message;
    int focus;  // the edit to correct
  } cases[] = {
      {"1234", "1243", kWrongPassword, 1029},
      {"", "1234", kEnterPassword, 1027},
      {"1234", "", kEnterPassword, 1029},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.newPassword + " / " + c.verify);
    WriteConfig(Defaults());
    CZelvikSettingDlg& d = Open();
    Click(d.usePassword);
    TypeInto(*d.newPasswordEdit, c.newPassword);
    TypeInto(*d.verifyPasswordEdit, c.verify);
    Save();
    EXPECT_TRUE(IsOpen());
    EXPECT_EQ(MessageBoxTexts().back(), c.message);
    EXPECT_EQ(Focus()->ControlId(), c.focus);
    EXPECT_EQ(FileBytes(), Bytes(Defaults()));
  }
  // Matching digits are written with the password in use.
  TypeInto(*dialog->newPasswordEdit, "0070");
  TypeInto(*dialog->verifyPasswordEdit, "0070");
  Save();
  ASSERT_FALSE(IsOpen());
  std::vector<std::uint8_t> bytes = FileBytes();
  EXPECT_EQ(bytes[7], 1);
  EXPECT_EQ(std::string(bytes.begin() + 8, bytes.begin() + 13), std::string("0070\0", 5));
}

// "12é" from a file written elsewhere: under UTF-8 it has bytes past ASCII; under
// a locale that cannot encode it, it would be saved as "12??" and lock the user
// out. Either way it is refused and nothing is written.
TEST_F(SettingDialogTest, APasswordOutsideTheDigitsFromAFileIsRefused) {
  for (const char* locale : {"C.UTF-8", "C"}) {
    SCOPED_TRACE(locale);
    // GTEST_SKIP inside the loop ends the whole test, so the "C" round is skipped too if C.UTF-8
    // is missing.
    if (std::setlocale(LC_CTYPE, locale) == nullptr) GTEST_SKIP() << "no " << locale << " locale";
    DeviceConfig record = Customised();
    std::memcpy(record.password, "12\xC3\xA9", 4);  // "12é" in UTF-8
    WriteConfig(record);
    Open();
    Save();
    EXPECT_TRUE(IsOpen());
    EXPECT_EQ(MessageBoxTexts().back(), "PASSWORD IS AVAILABLE IN NUMBERS ONLY. PLEASE ENTER AGAIN");
    EXPECT_EQ(Focus()->ControlId(), 1027);
    // Resets LC_CTYPE to "C" before comparing, so this test's locale stays out of later work.
    std::setlocale(LC_CTYPE, "C");
    EXPECT_EQ(FileBytes(), Bytes(record));
  }
}

TEST_F(SettingDialogTest, OnlyFixedDisksAnswerSaveWithTheCardMessage) {
  // With no removable drive roots, the save is refused with the card message and the file keeps
  // every byte.
  Backend().SetRemovableDriveRoots({});
  WriteConfig(Customised());
  CZelvikSettingDlg& d = Open();
  Click(d.noPassword);
  Save();
  EXPECT_EQ(MessageBoxTexts(), std::vector<std::string>{kNoCard});
  EXPECT_TRUE(IsOpen());
  EXPECT_EQ(FileBytes(), Bytes(Customised()));
}

TEST_F(SettingDialogTest, AFifteenCharacterNameFillsItsFieldAndReadsBack) {
  WriteConfig(Defaults());
  // Seventeen letters are typed and the edit keeps fifteen.
  TypeInto(*Open().driverNameEdit, "ABCDEFGHIJKLMNOPQ");
  EXPECT_EQ(dialog->driverNameEdit->Text(), "ABCDEFGHIJKLMNO") << "fifteen at most";
  Save();
  std::vector<std::uint8_t> bytes = FileBytes();
  ASSERT_EQ(bytes.size(), 80u);
  for (int i = 0; i < 15; ++i) {
    // The driver-name field starts at offset 49. Each character takes its low byte at 49 + 2i and
    // a zero high byte at 50 + 2i, up to offset 78.
    EXPECT_EQ(bytes[49 + 2 * i], 'A' + i);
    EXPECT_EQ(bytes[50 + 2 * i], 0);
  }
  EXPECT_EQ(Open().driverNameEdit->Text(), "ABCDEFGHIJKLMNO");
}

TEST_F(SettingDialogTest, SavesChangeOnlyWhatTheUserChanged) {
  // The default file: only the byte of the default writer.
  WriteConfig(Defaults());
  Open();
  Save();
  std::vector<std::uint8_t> expected = Bytes(Defaults());
  expected[0] = 0;
  EXPECT_EQ(FileBytes(), expected);
  // A file this window wrote: the same bytes again.
  WriteConfig(Customised());
  Open();
  Save();
  EXPECT_EQ(FileBytes(), Bytes(Customised()));
  // Each change shows in its own bytes only.
  CZelvikSettingDlg& d = Open();
  // The click grips the thumb and gives the slider focus. End then moves sensitivity X to its
  // maximum, 6.
  Click(d.sensitivityX, Point{d.sensitivityX.ThumbRect().x + 7, 12});
  PressKey(platform::Key::End);
  ChooseTimeZone(28);
  TypeInto(*d.vehicleNumberEdit, "9");
  Click(d.audioOn);
  Save();
  ASSERT_FALSE(IsOpen());
  DeviceConfig changed = Customised();
  changed.sensitivityX = 6;
  changed.timeZoneIndex = 28;
  SetConfigText(changed.vehicleNumber, u"9");
  changed.audioRecording = 1;
  expected = Bytes(changed);
  EXPECT_EQ(FileBytes(), expected);
  // The saved bytes are also copied into deviceConfig.
  EXPECT_EQ(Bytes(deviceConfig), expected);
}

TEST_F(SettingDialogTest, EnterAndEscapeNeitherSaveNorClose) {
  WriteConfig(Defaults());
  CZelvikSettingDlg& d = Open();
  for (platform::Edit* edit : {d.newPasswordEdit.get(), d.vehicleNumberEdit.get(), d.driverNameEdit.get()}) {
    Click(edit->Host());
    // Enter and Escape in an edit must not act as the default Save or a cancel.
    PressKey(platform::Key::Enter);
    PressKey(platform::Key::Escape);
  }
  EXPECT_TRUE(IsOpen());
  EXPECT_EQ(FileBytes(), Bytes(Defaults()));
  Click(d.exitButton);
  EXPECT_FALSE(IsOpen());
  EXPECT_EQ(FileBytes(), Bytes(Defaults())) << "Exit writes nothing";
}

TEST_F(SettingDialogTest, TabAndShiftTabGoRoundEveryControl) {
  WriteConfig(Defaults());
  CZelvikSettingDlg& d = Open();
  Click(d.driverNameEdit->Host());
  // The cycle starts from the driver-name edit. Forward and backward must visit the same controls
  // in opposite orders.
  std::vector<platform::Window*> forward = FocusCycle(Backend(), platform::Key::Tab);
  std::vector<platform::Window*> backward = FocusCycle(Backend(), platform::Key::BackTab);
  EXPECT_TRUE(GoesRoundBothWays(forward, backward)) << forward.size() << " and " << backward.size() << " stops";
  // Past the buttons too: Save, Exit and the edits are all on the way.
  for (platform::Window* w : {static_cast<platform::Window*>(&d.saveButton), static_cast<platform::Window*>(&d.exitButton),
                              &d.vehicleNumberEdit->Host()})
    EXPECT_NE(std::find(forward.begin(), forward.end(), w), forward.end()) << w->ControlId();
  EXPECT_TRUE(IsOpen());
}

TEST_F(SettingDialogTest, AFileThatCannotBeWrittenIsReportedAndTheEntriesStay) {
  WriteConfig(Customised());
  CZelvikSettingDlg& d = Open();
  TypeInto(*d.driverNameEdit, "PARK");
  // The card went read-only under the window: nothing can take the file's place.
  fs::remove(configPath);
  fs::create_directory(configPath);
  Save();
  ASSERT_EQ(MessageBoxTexts().size(), 1u);
  // The one message must contain the config path.
  EXPECT_NE(MessageBoxTexts()[0].find(configPath), std::string::npos) << MessageBoxTexts()[0];
  EXPECT_TRUE(IsOpen());
  EXPECT_EQ(d.driverNameEdit->Text(), "PARK");
  EXPECT_EQ(Bytes(deviceConfig), Bytes(Customised())) << "the settings held stay as they were";
  EXPECT_TRUE(fs::is_directory(configPath));
  // card is the fixture's card folder. Its one entry is the folder put at the config path, so no
  // temporary file remains.
  EXPECT_EQ(std::distance(fs::directory_iterator(card), fs::directory_iterator()), 1) << "no file left behind";
}

TEST_F(SettingDialogTest, AFileThatCannotBeReadClosesTheWindowUnseenAndKeepsTheSettingsHeld) {
  deviceConfig = Customised();
  fs::create_directory(configPath);
  CZelvikSettingDlg window;
  bool shown = false;
  // Records whether the window is visible at the moment a message box appears.
  Backend().SetMessageBoxHook([&](const auto&) { shown = window.IsVisible(); });
  // The window closes with cancel before it ever shows, reporting kConfigMissingMessage.
  // deviceConfig keeps what it held before the open.
  EXPECT_EQ(window.DoModal(nullptr), platform::kIdCancel);
  EXPECT_EQ(MessageBoxTexts(), std::vector<std::string>{kConfigMissingMessage});
  EXPECT_FALSE(shown);
  EXPECT_EQ(Bytes(deviceConfig), Bytes(Customised()));
}

TEST_F(SettingDialogTest, ALongerStoredPasswordIsShownInFullAndReportedOnEachExchange) {
  DeviceConfig record = Customised();
  std::memcpy(record.password, "1234567", 7);
  WriteConfig(record);
  CZelvikSettingDlg& d = Open();
  EXPECT_EQ(d.newPasswordEdit->Text(), "1234567");
  // The seven stored characters are kept in the edit. The four-character limit is reported once on
  // open and once more on Save.
  EXPECT_EQ(MessageBoxTexts(), std::vector<std::string>{"Enter no more than 4 characters."});
  Save();
  ASSERT_FALSE(IsOpen()) << "the save goes on";
  EXPECT_EQ(MessageBoxTexts().size(), 2u);
  // Nothing changed and byte 0 was already zero, so the save writes back the stored record
  // unchanged, all seven characters included.
  EXPECT_EQ(FileBytes(), Bytes(record));
}

}  // namespace
