/*
 * Checks what the program does from start-up through its first moments: window bounds, skin and
 * icon, every button's place and image against kMainWindowButtons, sliders and panels, creating
 * config.sys, the boxes for a missing configuration or network, keys, the focus cycle, dragging
 * and minimising. ShowsImage compares a screenshot with a bitmap resource pixel by pixel.
 * ProgramInReadOnlyFolder may strip write permission from the card folder; TearDown always
 * restores it before the fixture's own teardown.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/app_messages.h"
#include "app/main_window_layout.h"
#include "app/zelvik_player_app.h"
#include "device/device_config.h"
#include "platform/resources.h"
#include "playback/screen_dlg.h"
#include "clip_list/clip_list_dlg.h"
#include "tests/support/focus_cycle.h"
#include "tests/support/player_fixture.h"

namespace fs = std::filesystem;

namespace {

// Compared whole with each recorded box, so both must match the program's texts character for
// character.
const char kConfigMessage[] = "CONFIGURATION FILE DOES NOT EXIST. PLEAE INSET SD CARD TO DEVICE TO RECOGNIZE.";
const char kNetworkMessage[] = "Check NETWORK OR INTERNET";

class StartUpTest : public PlayerTest {
 protected:
  // Whether the screen shows this image at this place of the main window,
  // magenta pixels aside (the skin shows through them) and pixels that a button
  // placed later covers (stop and rew share a column).
  bool ShowsImage(platform::Rect place, int id, std::size_t tableIndex) {
    const platform::Bitmap& image = platform::LoadBitmapResource(id);
    platform::Bitmap shot = Screenshot(*player);
    // Only shown entries after tableIndex count, so a hidden later button excuses no pixel.
    auto coveredLater = [&](platform::Point p) {
      for (std::size_t i = tableIndex + 1; i < kMainWindowButtons.size(); ++i)
        if (kMainWindowButtons[i].shown && kMainWindowButtons[i].rect.Contains(p)) return true;
      return false;
    };
    // Bounded by both the place and the image, so only the overlap of the two is compared.
    for (int y = 0; y < place.height && y < image.Height(); ++y)
      for (int x = 0; x < place.width && x < image.Width(); ++x) {
        platform::Colour c = image.Pixel(x, y);
        platform::Point at{place.x + x, place.y + y};
        // A single mismatching pixel fails the whole image.
        if (c != platform::Rgb(255, 0, 255) && !coveredLater(at) && shot.Pixel(at.x, at.y) != c) return false;
      }
    return true;
  }
  // Makes the program's folder refuse new files (root writes anywhere, so root uses /proc).
  void ProgramInReadOnlyFolder() {
    if (::geteuid() == 0) {
      Backend().SetProgramPath("/proc/zelvik-player");
    } else {
      // Leaves owner read and execute only, so new files cannot be created in the card folder.
      fs::permissions(card, fs::perms::owner_read | fs::perms::owner_exec);
    }
  }
  void TearDown() override {
    // perm_options::add restores write even when the test never removed it, so the fixture can
    // clean the folder.
    fs::permissions(card, fs::perms::owner_all, fs::perm_options::add);
    PlayerTest::TearDown();
  }
};

// Each table entry is checked for rect, title and visibility; shown ones also for their normal
// image, with their index passed so later buttons may cover them.
TEST_F(StartUpTest, TheSkinnedWindowStandsWithEveryButtonInItsPlace) {
  CZelvikPlayerDlg& window = StartPlayer();
  EXPECT_EQ(window.Title(), "Zelvik Player");
  EXPECT_EQ(window.Bounds(), (platform::Rect{0, 0, 999, 780}));
  EXPECT_TRUE(window.IsShowing());
  EXPECT_EQ(Backend().Native(window)->Icon(), platform::LoadBitmapResource(128));
  for (std::size_t i = 0; i < kMainWindowButtons.size(); ++i) {
    const ButtonPlace& place = kMainWindowButtons[i];
    SCOPED_TRACE(place.text);
    CMyBitmapButton* button = window.ButtonById(place.id);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->Bounds(), place.rect);
    EXPECT_EQ(button->Title(), place.text);
    EXPECT_EQ(button->IsVisible(), place.shown);
    if (place.shown) {
      EXPECT_TRUE(ShowsImage(place.rect, place.normal, i));
    }
  }
  EXPECT_EQ(window.videoHostFrame.Bounds(), (platform::Rect{19, 68, 601, 350}));
  EXPECT_EQ(window.videoHostFrame.ControlId(), 1051);
  // The skin is on the screen where no control covers it.
  EXPECT_EQ(Screenshot(window).Pixel(5, 400), platform::LoadBitmapResource(131).Pixel(5, 400));
}

// The speed slider starts at the middle of its range of 0 to 2; the video screen shares the host
// frame's rect but starts hidden.
TEST_F(StartUpTest, SlidersAndPanelsTakeTheirPlaces) {
  CZelvikPlayerDlg& window = StartPlayer();
  EXPECT_EQ(window.volumeSlider.Bounds(), (platform::Rect{66, 504, 108, 14}));
  EXPECT_EQ(window.volumeSlider.GetPos(), 50);
  EXPECT_EQ(window.volumeSlider.GetRangeMax(), 100);
  EXPECT_EQ(window.volumeSlider.PageSize(), 10);
  EXPECT_EQ(window.speedSlider.Bounds(), (platform::Rect{240, 504, 108, 14}));
  EXPECT_EQ(window.speedSlider.GetPos(), 1);
  EXPECT_EQ(window.speedSlider.GetRangeMax(), 2);
  EXPECT_EQ(window.seekSlider.Bounds(), (platform::Rect{422, 504, 296, 14}));
  EXPECT_EQ(window.seekSlider.GetRangeMax(), 100);
  EXPECT_EQ(window.videoScreen->Bounds(), (platform::Rect{19, 68, 601, 350}));
  EXPECT_FALSE(window.videoScreen->IsVisible());
  EXPECT_EQ(window.graphPanel->Bounds(), (platform::Rect{398, 588, 340, 166}));
  EXPECT_EQ(window.speedPanel->Bounds(), (platform::Rect{814, 513, 120, 54}));
  EXPECT_EQ(window.headingPanel->Bounds(), (platform::Rect{756, 601, 233, 161}));
  EXPECT_EQ(window.clipList->Bounds(), (platform::Rect{28, 610, 338, 142}));
  EXPECT_TRUE(window.clipList->IsVisible());
}

// The created file is exactly 80 bytes with two bytes checked against fixed values; no box shows,
// and once the tick after the first paint has run, no timer of the window remains.
TEST_F(StartUpTest, AMissingConfigurationIsCreatedAndNoTimerRuns) {
  CZelvikPlayerDlg& window = StartPlayer();
  std::ifstream in(card / "config.sys", std::ios::binary);
  std::vector<char> bytes{std::istreambuf_iterator<char>(in), {}};
  ASSERT_EQ(bytes.size(), 80u);
  EXPECT_EQ(bytes[0], 1);
  EXPECT_EQ(bytes[18], 0x1C);
  EXPECT_TRUE(MessageBoxTexts().empty());
  Advance(100);  // the one tick that follows the first paint
  EXPECT_TRUE(Backend().TimerIds(window).empty());
}

// The hook checks every top-level window at each box, so everShown proves no window was ever
// visible; only the configuration box appears, not the network one, and the run ends with no
// window.
TEST_F(StartUpTest, WithoutAConfigurationOnlyItsMessageShowsAndTheWindowCloses) {
  ProgramInReadOnlyFolder();
  Backend().SetOnline(false);
  bool everShown = false;
  Backend().SetMessageBoxHook([&](const auto&) {
    for (platform::Window* top : Backend().TopLevels()) everShown = everShown || top->IsVisible();
  });
  theApp.InitInstance();
  EXPECT_EQ(Backend().ApplicationName(), "ZelvikPlayer");
  EXPECT_EQ(MessageBoxTexts(), std::vector<std::string>{kConfigMessage});
  EXPECT_FALSE(everShown);
  EXPECT_TRUE(Backend().TopLevels().empty());
}

// A player in a folder it may write that is no card (a copy in the user's
// folder, or one run as root from /usr/bin), started without a card, makes no
// config.sys beside itself: that file would rule every card from then on.
TEST_F(StartUpTest, APlayerOnNoCardMakesNoConfigurationBesideItself) {
  // Started with no card folder of its own, the program reports the missing configuration and
  // writes no config.sys.
  theApp.InitInstance();
  EXPECT_EQ(MessageBoxTexts(), std::vector<std::string>{kConfigMessage});
  EXPECT_FALSE(fs::exists(card / "config.sys"));
  EXPECT_TRUE(Backend().TopLevels().empty());
}

// The hook samples the file's existence when the network box opens, which proves the configuration
// was written before the offline report.
TEST_F(StartUpTest, OfflineIsReportedAfterTheConfigurationWasRead) {
  Backend().SetOnline(false);
  bool configExistedAtMessage = false;
  Backend().SetMessageBoxHook([&](const auto&) { configExistedAtMessage = fs::exists(card / "config.sys"); });
  CZelvikPlayerDlg& window = StartPlayer();
  EXPECT_EQ(MessageBoxTexts(), std::vector<std::string>{kNetworkMessage});
  EXPECT_TRUE(configExistedAtMessage);
  EXPECT_FALSE(window.mapView.networkAvailable);
  EXPECT_TRUE(window.IsShowing());
}

// Both keys are pressed with the default focus and again with focus on the stop button; the run
// still shows and has no end pending, and kIdCancel comes from the close button.
TEST_F(StartUpTest, EnterAndEscapeCloseNothing) {
  bool stillRunning = false;
  int result = RunProgram([&](CZelvikPlayerDlg& window) {
    PressKey(platform::Key::Enter);
    PressKey(platform::Key::Escape);
    window.stopButton.SetFocus();
    PressKey(platform::Key::Escape);
    PressKey(platform::Key::Enter);
    stillRunning = window.IsShowing() && !window.ModalEndPending();
    Click(window.closeButton);
  });
  EXPECT_TRUE(stillRunning);
  EXPECT_EQ(result, platform::kIdCancel);
}

// The click at (100, 4) puts focus in the clip list; the Tab and Shift-Tab cycles must visit the
// same controls in reverse, and the hidden pause button is in neither.
TEST_F(StartUpTest, TabAndShiftTabGoRoundEveryControlFromTheList) {
  CZelvikPlayerDlg& window = StartPlayer();
  Click(Backend().ListViews().front()->View(), Point{100, 4});
  std::vector<platform::Window*> forward = FocusCycle(Backend(), platform::Key::Tab);
  std::vector<platform::Window*> backward = FocusCycle(Backend(), platform::Key::BackTab);
  EXPECT_TRUE(GoesRoundBothWays(forward, backward)) << forward.size() << " and " << backward.size() << " stops";
  // Every button shown and the three sliders lie on the way.
  for (platform::Window* w : std::vector<platform::Window*>{&window.closeButton, &window.playButton, &window.settingButton,
                                                            &window.kmButton, &window.volumeSlider, &window.seekSlider})
    EXPECT_NE(std::find(forward.begin(), forward.end(), w), forward.end()) << w->ControlId();
  EXPECT_EQ(std::find(forward.begin(), forward.end(), &window.pauseButton), forward.end()) << "a hidden button";
}

TEST_F(StartUpTest, TheCloseButtonEndsTheProgram) {
  int result = RunProgram([&](CZelvikPlayerDlg& window) { Click(window.closeButton); });
  EXPECT_EQ(result, platform::kIdCancel);
  EXPECT_TRUE(Backend().TopLevels().empty());
}

// From the origin, a skin drag of (60, 40) moves the window to (60, 40); a drag on a button moves
// nothing; the host frame, skin before a clip opens, moves it by (20, 30) to (80, 70).
TEST_F(StartUpTest, DraggingTheSkinMovesTheWindowButNotFromAButton) {
  CZelvikPlayerDlg& window = StartPlayer();
  Drag(window, {950, 470}, {1010, 510});
  EXPECT_EQ(window.Bounds().TopLeft(), (platform::Point{60, 40}));
  Drag(window.playButton, {10, 10}, {90, 90});
  EXPECT_EQ(window.Bounds().TopLeft(), (platform::Point{60, 40}));
  // Before any clip is open, the video area is skin too.
  Drag(window.videoHostFrame, {300, 175}, {320, 205});
  EXPECT_EQ(window.Bounds().TopLeft(), (platform::Point{80, 70}));
}

TEST_F(StartUpTest, MinimisedTheWindowShowsItsIconInTheMiddle) {
  CZelvikPlayerDlg& window = StartPlayer();
  Click(window.miniButton);
  EXPECT_TRUE(window.IsMinimized());
  const platform::Bitmap& icon = platform::LoadBitmapResource(128);
  platform::Bitmap surface = window.Surface();
  // The +1 rounds the halving up: an icon 32 pixels wide gives x = (999 − 32 + 1) / 2 = 484, not
  // 483.
  int x = (999 - icon.Width() + 1) / 2, y = (780 - icon.Height() + 1) / 2;
  for (int dy = 0; dy < icon.Height(); ++dy)
    for (int dx = 0; dx < icon.Width(); ++dx) ASSERT_EQ(surface.Pixel(x + dx, y + dy), icon.Pixel(dx, dy));
}

}  // namespace
