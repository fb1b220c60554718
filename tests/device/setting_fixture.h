#pragma once

// The settings window on the simulated desktop: a card folder with its
// config.sys, a removable drive present, and the user's hand on the window's
// controls.

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "device/config_path.h"
#include "device/device_config.h"
#include "device/zelvik_setting_dlg.h"
#include "tests/support/headless_fixture.h"

class SettingTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    card = std::filesystem::temp_directory_path() /
           ("zelvik-settings-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(card);
    std::filesystem::create_directories(card);
    configPath = (card / "config.sys").string();
    std::memset(&deviceConfig, 0, sizeof deviceConfig);
    Backend().SetRemovableDriveRoots({"/media/user/ZELVIK"});
  }
  void TearDown() override {
    dialog.reset();
    HeadlessTest::TearDown();
    std::error_code ignored;
    std::filesystem::remove_all(card, ignored);
  }

  static DeviceConfig Defaults() {
    DeviceConfig record;
    SetDeviceConfigDefaults(record);
    return record;
  }
  void WriteConfig(const DeviceConfig& record) {
    const auto* p = reinterpret_cast<const std::uint8_t*>(&record);
    WriteConfigBytes({p, p + sizeof record});
  }
  void WriteConfigBytes(const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(configPath, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  std::vector<std::uint8_t> FileBytes() const {
    std::ifstream in(configPath, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  static std::vector<std::uint8_t> Bytes(const DeviceConfig& record) {
    const auto* p = reinterpret_cast<const std::uint8_t*>(&record);
    return {p, p + sizeof record};
  }

  // The window as the Setting button shows it, without the modal run: open,
  // shown, and closed (hidden) by whatever ends it.
  CZelvikSettingDlg& Open() {
    dialog = std::make_unique<CZelvikSettingDlg>();
    dialog->CreateModeless(nullptr);
    RunPending();
    return *dialog;
  }
  bool IsOpen() const { return dialog && dialog->IsVisible(); }

  // Clicks into an edit, takes back what it holds and types `text`.
  void TypeInto(platform::Edit& edit, const std::string& text) {
    Click(edit.Host(), Point{edit.Host().ClientSize().width - 4, 10});
    Backend().Type(std::string(edit.Text().size(), '\b') + text);
  }
  // Drops the time-zone list and clicks an item.
  void ChooseTimeZone(int item) {
    Click(dialog->timeZoneList->Host());
    platform::headless::HeadlessDropDown* list = Backend().DropDownIn(dialog->timeZoneList->Host());
    ASSERT_TRUE(list != nullptr && list->IsDroppedDown());
    Click(list->List(), Point{20, item * platform::headless::HeadlessDropDown::kRowHeight + 8});
  }
  void Save() { Click(dialog->saveButton); }

  std::filesystem::path card;
  std::unique_ptr<CZelvikSettingDlg> dialog;
};
