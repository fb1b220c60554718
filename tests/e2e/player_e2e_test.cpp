// The real player on the real desktop: a small card made for the test, the
// player started from it, real clicks, and the screen read back.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "recordings/recording_data.h"
#include "tests/e2e/player_session.h"

using namespace std::chrono_literals;

namespace {

constexpr int kClipSeconds = 6;

class PlayerEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(session.Start({6, 10, kClipSeconds}), ""); }
  void TearDown() override { EXPECT_TRUE(session.Close()) << "the close button did not end the player"; }

  // Watches the screen for a while: how many readings were whole, and how many
  // of those agreed with the clip's data file at the second the picture shows.
  std::pair<int, int> Agreement(const std::string& clip, std::chrono::milliseconds span) {
    LoadRecordingData(DataFilePathFor(clip));
    int whole = 0, agreeing = 0;
    auto end = std::chrono::steady_clock::now() + span;
    while (std::chrono::steady_clock::now() < end) {
      e2e::Reading r = e2e::Read(session.Shot());
      if (r.elapsed && r.speed && r.pictureSecond) {
        ++whole;
        int p = *r.pictureSecond;
        // The panel follows the picture within a tick: one second either way.
        bool timeAgrees = std::abs(*r.elapsed - p) <= 1;
        bool speedAgrees = false;
        for (int s = std::max(p - 1, 0); s <= std::min(p + 1, kGpsCapacity - 1); ++s)
          speedAgrees = speedAgrees || RecordingTrack.gps[s].speedKmh == *r.speed;
        if (timeAgrees && speedAgrees) ++agreeing;
      }
      std::this_thread::sleep_for(150ms);
    }
    return {whole, agreeing};
  }

  e2e::PlayerSession session;
};

TEST_F(PlayerEndToEnd, ThePanelFollowsThePictureAndPlaybackRunsOnFromTheLastClipToTheFirst) {
  const std::vector<std::string>& clips = session.Clips();
  ASSERT_EQ(clips.size(), 3u);
  session.Click(e2e::kFirstRow);
  std::this_thread::sleep_for(700ms);
  EXPECT_EQ(e2e::Read(session.Shot()).pictureSecond, 0) << "a click on a row shows the clip's first picture";
  session.Click(e2e::kPlayButton);
  std::this_thread::sleep_for(1500ms);
  auto [whole, agreeing] = Agreement(clips[0], 3s);
  EXPECT_GE(whole, 5);
  EXPECT_GE(agreeing, whole - 2) << "most readings agree with the data file";

  // The previous clip of the first is the last; it plays to its end and the first follows.
  session.Click(e2e::kRewButton);
  std::this_thread::sleep_for(1500ms);
  e2e::Reading onLast = e2e::Read(session.Shot());
  ASSERT_TRUE(onLast.pictureSecond.has_value());
  std::this_thread::sleep_for(std::chrono::seconds(kClipSeconds - *onLast.pictureSecond + 1));
  auto [wholeAfter, agreeingAfter] = Agreement(clips[0], 2s);
  EXPECT_GE(wholeAfter, 3);
  EXPECT_GE(agreeingAfter, wholeAfter - 1);
  e2e::Reading later = e2e::Read(session.Shot());
  ASSERT_TRUE(later.pictureSecond.has_value());
  EXPECT_LT(*later.pictureSecond, kClipSeconds - 1) << "a clip started again from its beginning";
}

}  // namespace
