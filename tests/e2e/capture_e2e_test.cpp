// Still capture in the real player: Save grabs the picture into the capture
// window, whose Save writes it as a BMP file through the real save chooser.
#include <sys/mount.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "tests/e2e/player_session.h"

using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

constexpr platform::Point kSaveButton{567 + 29, 429 + 20};
constexpr platform::Point kCaptureSave{838 + 43, 238 + 21};
constexpr platform::Point kCaptureClose{861 + 32, 10 + 16};
constexpr platform::Rect kCapturePicture{16, 75, 800, 480};

std::uint32_t Le32(const std::vector<std::uint8_t>& b, std::size_t at) {
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}

class CaptureEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    saves = fs::temp_directory_path() / ("zelvik-e2e-saves-" + std::to_string(::getpid()));
    fs::remove_all(saves);
    fs::create_directories(saves);
    // Clips of a camera that records 1280 x 720.
    ASSERT_EQ(session.Start({3, 10, 20, 1280, 720}, {}, {"ZELVIK_ANSWER_SAVE=" + (saves / "frame1").string()}), "");
  }
  void TearDown() override {
    if (mounted) ::umount2(saves.c_str(), MNT_DETACH);
    if (window) {
      // It lies over the main window's close button. A click that comes while
      // the player is still leaving a message box it has just taken off the
      // screen finds its windows without input yet: the click is given again.
      for (int click = 0; click < 3 && session.Screen().FindWindow("Print with Preview"); ++click) {
        session.Screen().Click({window->x + kCaptureClose.x, window->y + kCaptureClose.y});
        for (int i = 0; i < 30 && session.Screen().FindWindow("Print with Preview"); ++i)
          std::this_thread::sleep_for(100ms);
      }
      EXPECT_FALSE(session.Screen().FindWindow("Print with Preview").has_value()) << "its Close button closes it";
    }
    EXPECT_TRUE(session.Close());
    fs::remove_all(saves);
  }

  // Shows the first clip's first picture, grabs it with Save and finds the capture window.
  void GrabIntoTheCaptureWindow() {
    session.Click(e2e::kFirstRow);
    std::this_thread::sleep_for(1000ms);
    session.Click(kSaveButton);
    for (int i = 0; i < 50 && !window; ++i) {
      window = session.Screen().FindWindow("Print with Preview");
      if (!window) std::this_thread::sleep_for(100ms);
    }
    ASSERT_TRUE(window.has_value()) << "no capture window opened";
    std::this_thread::sleep_for(500ms);
  }
  void PressCaptureSave() { session.Screen().Click({window->x + kCaptureSave.x, window->y + kCaptureSave.y}); }
  // Waits for the player to say `text` in a message box, and for the box to go.
  bool WaitForMessageBox(const std::string& text) {
    if (!session.WaitForErrorOutput("message box: " + text, 10000)) return false;
    for (int i = 0; i < 50 && session.Screen().FindWindow("ZelvikPlayer"); ++i) std::this_thread::sleep_for(100ms);
    return !session.Screen().FindWindow("ZelvikPlayer").has_value();
  }

  e2e::PlayerSession session;
  fs::path saves;
  std::optional<platform::Point> window;
  bool mounted = false;
};

TEST_F(CaptureEndToEnd, AFrameOfA1280By720ClipIsShownScaledAndSavedAtItsOwnSize) {
  GrabIntoTheCaptureWindow();
  EXPECT_EQ(*window, (platform::Point{20, 20}));
  // 800 x 450 in the middle of the picture area, black above and below it.
  platform::Bitmap shown = session.Screen().Capture(
      {window->x + kCapturePicture.x, window->y + kCapturePicture.y, kCapturePicture.width, kCapturePicture.height});
  EXPECT_EQ(shown.Pixel(400, 5), platform::Rgb(0, 0, 0));
  EXPECT_EQ(shown.Pixel(400, 474), platform::Rgb(0, 0, 0));
  int lit = 0;
  for (int x = 0; x < 800; x += 8) lit += shown.Pixel(x, 240) != platform::Rgb(0, 0, 0);
  EXPECT_GT(lit, 50) << "the picture shows in the middle";

  PressCaptureSave();
  ASSERT_TRUE(WaitForMessageBox("Save Complete!"));
  std::ifstream in(saves / "frame1.bmp", std::ios::binary);
  std::vector<std::uint8_t> file{std::istreambuf_iterator<char>(in), {}};
  ASSERT_GE(file.size(), 54u);
  EXPECT_EQ(file[0], 'B');
  EXPECT_EQ(file[1], 'M');
  EXPECT_EQ(Le32(file, 18), 1280u);  // width
  EXPECT_EQ(Le32(file, 22), 720u);   // height, rows bottom-up
  EXPECT_EQ(file[28], 32);           // bits a pixel
  EXPECT_EQ(file.size(), 54u + 1280u * 720u * 4u);
  EXPECT_EQ(Le32(file, 2), file.size());
}

TEST_F(CaptureEndToEnd, SavingOntoAFullFileSystemSaysSoAndLeavesNoPartialFile) {
  // A file system of 1 MiB: it fills up part way through the 3.7 MB picture.
  if (::mount("tmpfs", saves.c_str(), "tmpfs", 0, "size=1m") != 0)
    GTEST_SKIP() << "cannot mount a small file system here (" << std::strerror(errno) << "); needs root";
  mounted = true;
  GrabIntoTheCaptureWindow();
  PressCaptureSave();
  const std::string path = (saves / "frame1.bmp").string();
  ASSERT_TRUE(WaitForMessageBox("Save Failed! " + path + ": No space left on device")) << session.ErrorOutput();
  EXPECT_TRUE(fs::is_empty(saves)) << "a partial file was left";
  EXPECT_EQ(session.ErrorOutput().find("Save Complete!"), std::string::npos);
}

}  // namespace
