// The Setting button: the settings window over a playing clip, which stops as
// the stop button stops it, and the caption that follows a saved change.

#include <gtest/gtest.h>

#include <filesystem>

#include "app/app_messages.h"
#include "device/device_config.h"
#include "device/zelvik_setting_dlg.h"
#include "platform/resources.h"
#include "playback/screen_dlg.h"
#include "tests/support/player_fixture.h"

namespace fs = std::filesystem;

namespace {

// SetUp leaves a clip playing for 3 s, so each test begins with the tick running.
class SettingCommandTest : public PlayerTest {
 protected:
  void SetUp() override {
    PlayerTest::SetUp();
    StartPlayer();
    OpenByClick(MakeClip("DCIM/00000/NOR_0001_20261210_083000.avi", 60.3));
    Click(player->playButton);
    Advance(3000);
  }
  CZelvikSettingDlg* Settings() { return dynamic_cast<CZelvikSettingDlg*>(TopWindow()); }
};

TEST_F(SettingCommandTest, TheWindowOpensOverAStoppedClipAndASavedNameReachesTheCaption) {
  Backend().SetRemovableDriveRoots({"/media/user/ZELVIK"});
  bool stopped = false, paused = false, ticking = true, owned = false;
  // The hook runs while the settings window's modal run waits; state is recorded then, because
  // once Click returns the window is gone; it returns false when the top window is not the
  // settings window.
  WhenModalIdle([&] {
    CZelvikSettingDlg* settings = Settings();
    if (settings == nullptr) return false;
    stopped = Engine().state == CScreenDlg::Stopped;
    paused = player->playButton.IsVisible() && !player->pauseButton.IsVisible();
    ticking = Backend().TimerRuns(*player, TIMER_TICK);
    owned = player->settingsDialog == settings && settings->Owner() == player.get();
    Click(settings->driverNameEdit->Host());
    Backend().Type("PARK");
    Click(settings->saveButton);
    return true;
  });
  Click(player->settingButton);
  EXPECT_TRUE(stopped);
  EXPECT_TRUE(paused);
  EXPECT_FALSE(ticking);
  EXPECT_TRUE(owned);
  EXPECT_EQ(player->settingsDialog, nullptr);
  EXPECT_EQ(ConfigText(deviceConfig.driverName), u"PARK");
  Advance(100);
  // The caption line shows the new name: its place is no longer the bare skin.
  platform::Bitmap shot = Screenshot(*player);
  const platform::Bitmap& skin = platform::LoadBitmapResource(131);
  bool drawn = false;
  for (int y = 435; y < 460 && !drawn; ++y)
    for (int x = 30; x < 120 && !drawn; ++x) drawn = shot.Pixel(x, y) != skin.Pixel(x, y);
  EXPECT_TRUE(drawn);
}

// A directory in place of config.sys makes it unreadable: the button shows only the message, opens
// no window and leaves the clip playing with its tick.
TEST_F(SettingCommandTest, WithoutAReadableConfigurationOnlyTheMessageShowsAndPlaybackGoesOn) {
  fs::remove(card / "config.sys");
  fs::create_directory(card / "config.sys");
  Click(player->settingButton);
  EXPECT_EQ(MessageBoxTexts(), std::vector<std::string>{kConfigMissingMessage});
  EXPECT_EQ(Settings(), nullptr);
  EXPECT_EQ(Engine().state, CScreenDlg::Playing);
  EXPECT_TRUE(Backend().TimerRuns(*player, TIMER_TICK));
}

}  // namespace
