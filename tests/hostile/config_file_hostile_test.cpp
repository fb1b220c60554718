// config.sys as a card may hold it: of unusual sizes and values, read-only, on a
// read-only medium, a folder, a FIFO or a link in its place. The program starts
// on it as it does on the desktop; what it may not read it names in its one
// message and closes, and it never replaces what it finds there.
#include <gtest/gtest.h>

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>

#include "clip_list/clip_list_dlg.h"
#include "device/config_path.h"
#include "device/device_config.h"
#include "device/pw_pop.h"
#include "platform/headless/avi_header.h"
#include "recordings/recording_data.h"
#include "device/zelvik_setting_dlg.h"
#include "playback/playback_clock.h"
#include "playback/screen_dlg.h"
#include "tests/hostile/hostile_card.h"
#include "tests/support/player_fixture.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Bytes = std::vector<std::uint8_t>;

Bytes Random(std::size_t n, unsigned seed) {
  std::mt19937 random(seed);
  Bytes bytes(n);
  for (auto& b : bytes) b = static_cast<std::uint8_t>(random() & 0xFF);
  return bytes;
}
Bytes Fill(std::size_t n, std::uint8_t value) { return Bytes(n, value); }
// What the record holds after a load of `file`: its first 80 bytes, zeros after a shorter file.
Bytes Record(const Bytes& file) {
  Bytes record(sizeof(DeviceConfig), 0);
  std::copy_n(file.begin(), std::min(file.size(), record.size()), record.begin());
  return record;
}

struct ConfigCase {
  const char* name;
  std::function<void(const fs::path& config)> layOut;
  // The record the program runs with, or none when it must say it cannot read the file and close.
  std::optional<Bytes> record;
};
void PrintTo(const ConfigCase& c, std::ostream* out) { *out << c.name; }

std::function<void(const fs::path&)> Writes(Bytes bytes) {
  return [bytes = std::move(bytes)](const fs::path& path) {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
  };
}

const Bytes kMegabyte = Random(1 << 20, 3);
const Bytes kEighty = Random(80, 5);

const ConfigCase kCases[] = {
    {"Empty", Writes({}), Record({})},
    {"OneByte", Writes({0x01}), Record({0x01})},
    {"SeventyNineBytesAllOnes", Writes(Fill(79, 0xFF)), Record(Fill(79, 0xFF))},
    {"EightyRandomBytes", Writes(kEighty), kEighty},
    {"EightyOneBytes", Writes(Fill(81, 0x7F)), Record(Fill(81, 0x7F))},
    {"AMegabyte", Writes(kMegabyte), Record(kMegabyte)},
    {"ALinkToAFileElsewhereOnTheCard",
     [](const fs::path& path) {
       Writes(kEighty)(path.parent_path() / "DCIM" / "settings.bin");
       fs::create_symlink("DCIM/settings.bin", path);
     },
     kEighty},
    {"AFolder", [](const fs::path& path) { fs::create_directories(path / "inside"); }, std::nullopt},
    {"AFifo", [](const fs::path& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); }, std::nullopt},
    {"ALinkToNowhere", [](const fs::path& path) { fs::create_symlink("gone/config.sys", path); }, std::nullopt},
    {"ALinkToADevice", [](const fs::path& path) { fs::create_symlink("/dev/zero", path); }, std::nullopt},
};

class HostileConfig : public PlayerTest, public ::testing::WithParamInterface<ConfigCase> {};

TEST_P(HostileConfig, StartsOnWhatItCanReadOrSaysSoAndClosesAndNeverReplacesIt) {
  const ConfigCase& c = GetParam();
  hostile::Watchdog watchdog(c.name, 60s);
  fs::create_directories(card / "DCIM");
  c.layOut(card / "config.sys");
  auto card = [this] {
    auto entries = hostile::Fingerprint(this->card);
    std::erase_if(entries, [](const auto& e) { return e.first.starts_with("run"); });
    return entries;
  };
  const auto before = card();

  // The user closes the main window once it runs, or cancels the password
  // prompt where the record asks for one.
  bool ran = false, asked = false;
  configPath = DeriveConfigPath(Backend().ProgramPath());
  CZelvikPlayerDlg window;
  WhenModalIdle([&] {
    if (auto* prompt = dynamic_cast<CPwPop*>(TopWindow())) {
      asked = true;
      Click(prompt->cancelButton);
      return true;
    }
    if (ran) return false;
    ran = true;
    Click(window.closeButton);
    return true;
  });
  window.DoModal(nullptr);
  if (c.record) {
    const bool passwordOn = (*c.record)[7] != 0;
    EXPECT_EQ(asked, passwordOn);
    EXPECT_EQ(ran, !passwordOn);
    EXPECT_TRUE(MessageBoxTexts().empty());
    const auto* held = reinterpret_cast<const std::uint8_t*>(&deviceConfig);
    EXPECT_EQ(Bytes(held, held + sizeof deviceConfig), *c.record);
  } else {
    EXPECT_FALSE(ran);
    EXPECT_EQ(MessageBoxTexts(), std::vector<std::string>{kConfigMissingMessage});
  }
  EXPECT_TRUE(Backend().TopLevels().empty());
  EXPECT_EQ(card(), before);
}

INSTANTIATE_TEST_SUITE_P(Cases, HostileConfig, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Save on a card that refuses it: the settings window says so, stays open with
// its entries, and the file keeps every byte.
class UnwritableConfig : public PlayerTest {
 protected:
  void TearDown() override {
    if (mounted_) ::umount2(medium_.c_str(), MNT_DETACH);
    PlayerTest::TearDown();
  }
  // The card on a medium of its own that is then made read-only; false where
  // this machine lets no test mount one.
  bool OnReadOnlyMedium(const std::function<void(const fs::path& root)>& layOut) {
    medium_ = card / "sd";
    fs::create_directories(medium_);
    if (::mount("tmpfs", medium_.c_str(), "tmpfs", 0, "size=4m") != 0) return false;
    mounted_ = true;
    layOut(medium_);
    if (::mount(nullptr, medium_.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0) return false;
    Backend().SetProgramPath((medium_ / "zelvik-player").string());
    return true;
  }
  std::string SaveSettings() {
    Backend().SetRemovableDriveRoots({"/media/user/ZELVIK"});
    int idle = 0;
    WhenModalIdle([&] {
      auto* settings = dynamic_cast<CZelvikSettingDlg*>(TopWindow());
      if (settings == nullptr) return false;
      Click(++idle == 1 ? settings->saveButton : settings->exitButton);
      return idle <= 2;
    });
    Click(player->settingButton);
    return MessageBoxTexts().empty() ? "" : MessageBoxTexts().back();
  }
  // The camera's defaults with a driver name, as the settings window would save them.
  static ::Bytes Settings() {
    DeviceConfig record;
    SetDeviceConfigDefaults(record);
    SetConfigText(record.driverName, u"PARK");
    const auto* p = reinterpret_cast<const std::uint8_t*>(&record);
    return {p, p + sizeof record};
  }
  static std::string Bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }

  fs::path medium_;
  bool mounted_ = false;
};

TEST_F(UnwritableConfig, AReadOnlyFileIsReadButNeverOverwritten) {
  const fs::path config = card / "config.sys";
  Writes(Settings())(config);
  fs::permissions(config, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  StartPlayer();
  EXPECT_TRUE(MessageBoxTexts().empty());
  const std::string before = Bytes(config);
  EXPECT_EQ(SaveSettings(), "THE SETTINGS COULD NOT BE SAVED: " + config.string() +
                                " CANNOT BE WRITTEN. PLEASE CHECK THAT THE SD CARD IS NOT WRITE-PROTECTED.");
  EXPECT_EQ(Bytes(config), before);
  EXPECT_EQ(fs::status(config).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
}

TEST_F(UnwritableConfig, AReadOnlyCardPlaysAndRefusesSaveWithoutALostByte) {
  hostile::Watchdog watchdog("the read-only card", 60s);
  const bool mounted = OnReadOnlyMedium([&](const fs::path& root) {
    Writes(Settings())(root / "config.sys");
    const fs::path clip = root / "DCIM" / "00000" / "NOR_0001_20261210_083000.avi";
    fs::create_directories(clip.parent_path());
    platform::headless::WriteAviHeaderFile(clip.string(), {3.3, 800, 480});
    std::ofstream data(DataFilePathFor(clip.string()));
    for (int second = 0; second < 4; ++second) data << "GPS,083000,101226,A,37.5,N,127.0,E,57,90\n";
  });
  if (!mounted) GTEST_SKIP() << "cannot mount a read-only medium here (" << std::strerror(errno) << "); needs root";
  const auto before = hostile::Fingerprint(medium_);
  StartPlayer();
  EXPECT_TRUE(MessageBoxTexts().empty());
  List().ListFolder((medium_ / "DCIM" / "00000").string());
  List().OnClipClicked(0);
  Advance(1000);
  Click(player->playButton);
  EXPECT_TRUE(AdvanceUntil([] { return PlaybackClock.currentSecond >= 2; }, 5000));
  EXPECT_EQ(SpeedOnScreen(), "057");
  EXPECT_NE(SaveSettings().find("CANNOT BE WRITTEN"), std::string::npos);
  EXPECT_EQ(hostile::Fingerprint(medium_), before);
}

TEST_F(UnwritableConfig, AReadOnlyCardWithoutTheFileIsSaidAndClosed) {
  if (!OnReadOnlyMedium([](const fs::path&) {}))
    GTEST_SKIP() << "cannot mount a read-only medium here (" << std::strerror(errno) << "); needs root";
  bool ran = false;
  RunProgram([&](CZelvikPlayerDlg& window) {
    ran = true;
    Click(window.closeButton);
  });
  EXPECT_FALSE(ran);
  EXPECT_EQ(MessageBoxTexts(), std::vector<std::string>{kConfigMissingMessage});
  EXPECT_TRUE(fs::is_empty(medium_));
}

}  // namespace
