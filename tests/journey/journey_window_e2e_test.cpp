// The journey window of the real player on the real desktop: a click on its
// timeline at a moment of the drive's third clip opens that clip at that second.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "recordings/recording_data.h"
#include "tests/e2e/player_session.h"

using namespace std::chrono_literals;

namespace {

namespace fs = std::filesystem;

// The demo card's first clips: a normal clip and a G-sensor event in folder
// 00000, a button clip and a parking clip in 00001. The first three, recorded
// one after the other, are one drive of 3 x 10 s.
constexpr card::CardOptions kCard{4, 10, 10};
constexpr int kJourneySeconds = 30;
constexpr int kThirdClipOffset = 20;
constexpr int kSecondInThirdClip = 6;

// Where things are in the journey window, from its top left corner.
constexpr platform::Rect kTimeline{8, 558, 644, 64};
constexpr platform::Point kCloseButton{580 + 32, 10 + 16};
constexpr platform::Point kMapButton{509 + 29, 429 + 20};
constexpr platform::Colour kTimelineBackground = platform::Rgb(0x15, 0x19, 0x1f);
constexpr platform::Colour kClipLine = platform::Rgb(0x3c, 0x46, 0x53);

std::vector<std::string> ClipsOf(const fs::path& folder) {
  std::vector<std::string> clips;
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.path().extension() == ".avi") clips.push_back(entry.path().string());
  std::sort(clips.begin(), clips.end());
  return clips;
}

// The speed the data file of `clip` gives for `second`.
int SpeedAt(const std::string& clip, int second) {
  LoadRecordingData(DataFilePathFor(clip));
  return RecordingTrack.gps[second].speedKmh;
}

TEST(JourneyWindowEndToEnd, AClickOnTheTimelineOpensTheThirdClipAtThatSecond) {
  e2e::PlayerSession session;
  const std::string tiles = (e2e::PlayerSession::CardFolder() / "map-tiles.mbtiles").string();
  ASSERT_EQ(session.Start(kCard, {"--offline-tiles=" + tiles}), "");
  const std::vector<std::string> other = ClipsOf(session.Card() / "DCIM" / "00001");
  ASSERT_FALSE(other.empty());
  const std::string third = other.front();
  ASSERT_NE(fs::path(third).filename().string().find("_0003_"), std::string::npos) << third;
  // The speeds tell the clips apart at that second.
  const int speed = SpeedAt(third, kSecondInThirdClip);
  ASSERT_NE(SpeedAt(session.Clips().front(), kSecondInThirdClip), speed);

  // The first clip shown, not playing; then the journey window.
  session.Click(e2e::kFirstRow);
  std::this_thread::sleep_for(700ms);
  session.Click(kMapButton);
  std::optional<platform::Point> window;
  for (int i = 0; i < 100 && !window; ++i) {
    window = session.Screen().FindWindow("Map");
    if (!window) std::this_thread::sleep_for(100ms);
  }
  ASSERT_TRUE(window) << "the map button opened no journey window";

  // The timeline is drawn once the page has the journey: on its bottom row, the
  // line where each clip begins on the background (a page not yet loaded is white).
  std::ostringstream seen;
  const auto drawn = [&] {
    const platform::Bitmap strip =
        session.Screen().Capture({window->x + kTimeline.x, window->y + kTimeline.y, kTimeline.width, kTimeline.height});
    const auto at = [&](int x) { return strip.Pixel(x, kTimeline.height - 1) & 0xFFFFFF; };
    const int second = kTimeline.width * 10 / kJourneySeconds, third = kTimeline.width * 20 / kJourneySeconds;
    seen.str("");
    seen << std::hex << "bottom row at " << kTimeline.width / 6 << ", " << second << ", " << third << ": "
         << at(kTimeline.width / 6) << " " << at(second) << " " << at(third) << "; row 20: "
         << (strip.Pixel(second, 20) & 0xFFFFFF);
    return at(kTimeline.width / 6) == kTimelineBackground && (at(second) == kClipLine || at(third) == kClipLine);
  };
  bool ready = false;
  for (int i = 0; i < 150 && !ready; ++i) {
    ready = drawn();
    if (!ready) std::this_thread::sleep_for(100ms);
  }
  ASSERT_TRUE(ready) << "the journey window drew no timeline: " << seen.str();

  // The middle of the moment's span, below the event marks at its top.
  const int moment = kThirdClipOffset + kSecondInThirdClip;
  const int x = kTimeline.x + static_cast<int>((moment + 0.5) * kTimeline.width / kJourneySeconds);
  session.Screen().Click({window->x + x, window->y + kTimeline.y + 44});
  std::this_thread::sleep_for(1500ms);

  // The window lies over part of the panel: it is closed by its own button to read the panel.
  session.Screen().Click({window->x + kCloseButton.x, window->y + kCloseButton.y});
  for (int i = 0; i < 50 && session.Screen().FindWindow("Map"); ++i) std::this_thread::sleep_for(100ms);
  ASSERT_FALSE(session.Screen().FindWindow("Map")) << "the journey window did not close";

  e2e::Reading reading;
  for (int i = 0; i < 30; ++i) {
    std::this_thread::sleep_for(200ms);
    reading = e2e::Read(session.Shot());
    if (reading.elapsed && reading.pictureSecond && reading.speed) break;
  }
  EXPECT_EQ(reading.elapsed, kSecondInThirdClip) << "the elapsed time on the panel";
  EXPECT_EQ(reading.pictureSecond, kSecondInThirdClip) << "the second the picture shows";
  EXPECT_EQ(reading.speed, speed) << "the speed of the third clip's data at that second";
  EXPECT_TRUE(session.Close());
}

}  // namespace
