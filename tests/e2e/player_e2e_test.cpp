// The real player on the real desktop: a small card made for the test, the
// player started from it, real clicks, and the screen read back.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "platform/resources.h"

#include "recordings/recording_data.h"
#include "tests/e2e/map_reading.h"
#include "tests/e2e/player_session.h"

using namespace std::chrono_literals;

namespace {

constexpr int kClipSeconds = 6;

class PlayerEndToEnd : public ::testing::Test {
 protected:
  // The card the test makes: clips, frames a second, seconds a clip.
  virtual card::CardOptions Card() const { return {6, 10, kClipSeconds}; }
  // Options given to the player before the folder.
  virtual std::vector<std::string> Options() const { return {}; }

  void SetUp() override { ASSERT_EQ(session.Start(Card(), Options()), ""); }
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

// A position text of the data file as a number.
double Degrees(const char16_t* text) {
  std::string ascii;
  for (; *text != 0; ++text) ascii += static_cast<char>(*text);
  return std::stod(ascii);
}

// The demo card's drives with the real map: the player shows the card's offline
// tiles, and the marker on the embedded map follows the data of the second shown.
class PlayerWithMapEndToEnd : public PlayerEndToEnd {
 protected:
  static constexpr int kMapClipSeconds = 20;  // no fix from second 7 to 8: a tunnel
  card::CardOptions Card() const override { return {2, 10, kMapClipSeconds}; }
  std::vector<std::string> Options() const override {
    // The card is made in Start, at a path known before: the session's own folder.
    return {"--offline-tiles=" + TileFile()};
  }
  std::string TileFile() const { return (e2e::PlayerSession::CardFolder() / "map-tiles.mbtiles").string(); }

  platform::Bitmap Canvas() {
    return session.Screen().Capture({session.At({0, 0}).x + map_reading::kCanvasX,
                                     session.At({0, 0}).y + map_reading::kCanvasY, map_reading::kCanvasWidth,
                                     map_reading::kCanvasHeight});
  }
  // How well the canvas shows the map of second `s` (or the one before), a pixel either way.
  double BestAgreement(const platform::Bitmap& canvas, int second) {
    double best = 0;
    for (int s = std::max(second - 1, 0); s <= second; ++s) {
      const GpsSample& gps = RecordingTrack.gps[s];
      if (gps.fixStatus != u'A') continue;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
          best = std::max(best, map_reading::Agreement(canvas, map_reading::ExpectedCanvas(
                                                                   TileFile(), Degrees(gps.latitudeText),
                                                                   Degrees(gps.longitudeText), dx, dy)));
    }
    return best;
  }
};

TEST_F(PlayerWithMapEndToEnd, TheMarkerOnTheEmbeddedMapIsWhereThatSecondsDataPutsIt) {
  const std::vector<std::string>& clips = session.Clips();
  ASSERT_FALSE(clips.empty());
  LoadRecordingData(DataFilePathFor(clips[0]));
  session.Click(e2e::kFirstRow);
  std::this_thread::sleep_for(700ms);
  session.Click(e2e::kPlayButton);
  std::this_thread::sleep_for(2500ms);

  // A few readings before the tunnel: the map agrees with the data of the second shown (or the one before).
  int readings = 0;
  for (int attempt = 0; attempt < 8 && readings < 3; ++attempt) {
    platform::Bitmap shot = session.Shot();
    std::optional<int> second = e2e::Read(shot).elapsed;
    platform::Bitmap canvas = Canvas();
    if (!second || *second < 2 || *second > 6) {
      std::this_thread::sleep_for(300ms);
      continue;
    }
    double best = 0;
    int bestSecond = -1;
    for (int s = *second - 1; s <= *second; ++s) {
      const GpsSample& gps = RecordingTrack.gps[s];
      ASSERT_EQ(gps.fixStatus, u'A') << "second " << s;
      const double latitude = Degrees(gps.latitudeText), longitude = Degrees(gps.longitudeText);
      // Leaflet rounds the view's corner its own way: a pixel either way is the same place.
      for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
          double agreement =
              map_reading::Agreement(canvas, map_reading::ExpectedCanvas(TileFile(), latitude, longitude, dx, dy));
          if (agreement > best) {
            best = agreement;
            bestSecond = s;
          }
        }
      }
      // Four pixels off is already told apart: the test would see a marker in the wrong place.
      EXPECT_LT(map_reading::Agreement(canvas, map_reading::ExpectedCanvas(TileFile(), latitude, longitude, 4, 3)),
                0.97);
    }
    EXPECT_GE(best, 0.99) << "at " << *second << " s the map shows none of seconds " << *second - 1 << " and "
                          << *second;
    EXPECT_TRUE(map_reading::PinAtCentre(canvas)) << "the marker at the centre, at " << bestSecond << " s";
    ++readings;
    std::this_thread::sleep_for(600ms);
  }
  EXPECT_GE(readings, 2);

  // Out of the tunnel (no fix at seconds 7 and 8) the map comes back at once.
  bool back = false;
  for (int attempt = 0; attempt < 60 && !back; ++attempt) {
    std::this_thread::sleep_for(200ms);
    std::optional<int> second = e2e::Read(session.Shot()).elapsed;
    if (!second || *second < 10) continue;
    ASSERT_LT(*second, kMapClipSeconds - 2) << "the clip played on and the map stayed black after the tunnel";
    platform::Bitmap canvas = Canvas();
    back = BestAgreement(canvas, *second) >= 0.99 && map_reading::PinAtCentre(canvas);
  }
  EXPECT_TRUE(back) << "the map did not come back after the tunnel";
}

// A player copied without its map module: it says why once, its map area shows
// that the map is not installed, and no page points at a service that is not there.
TEST(PlayerWithoutMapModule, SaysWhyOnceShowsTheNoMapPictureAndWritesNoPageThatPointsNowhere) {
  e2e::PlayerSession session;
  bool removed = false;
  ASSERT_EQ(session.Start({2, 10, kClipSeconds}, {}, {},
                          [&](const std::filesystem::path& card) { removed = std::filesystem::remove(card / "zelvik-map.so"); }),
            "");
  ASSERT_TRUE(removed);
  session.Click(e2e::kFirstRow);
  std::this_thread::sleep_for(700ms);
  session.Click(e2e::kPlayButton);
  const platform::Bitmap& picture = platform::LoadBitmapResource(322);
  bool shown = false;
  for (int attempt = 0; attempt < 40 && !shown; ++attempt) {
    std::this_thread::sleep_for(200ms);
    platform::Bitmap shot = session.Shot();
    shown = true;
    for (int y = 3; y < picture.Height() && shown; y += 23)
      for (int x = 5; x < picture.Width() && shown; x += 19)
        shown = shot.Pixel(630 + x, 62 + y) == picture.Pixel(x, y);
  }
  EXPECT_TRUE(shown) << "the map area does not say that the map is not installed";

  const std::string said = session.ErrorOutput();
  std::size_t times = 0;
  for (std::size_t at = said.find("the map cannot be shown"); at != std::string::npos;
       at = said.find("the map cannot be shown", at + 1))
    ++times;
  EXPECT_EQ(times, 1u) << said;
  // The pages are UTF-16: their text is every other byte.
  for (const char* page : {"mymap.html", "mymap2.html"}) {
    std::ifstream in(session.Card() / "user" / "run" / "zelvik-player" / page, std::ios::binary);
    std::string bytes{std::istreambuf_iterator<char>(in), {}}, text;
    for (std::size_t i = 0; i < bytes.size(); i += 2) text += bytes[i];
    EXPECT_EQ(text.find("<script"), std::string::npos) << page << ": " << text;
  }
  EXPECT_TRUE(session.Close());
}

TEST(PlayerCommandLine, AnOptionItDoesNotKnowIsSaidAndTheProgramEnds) {
  const std::string command = std::string("'") + ZELVIK_PLAYER + "' --offline-tile=map.mbtiles 2>&1";
  FILE* output = ::popen(command.c_str(), "r");
  ASSERT_NE(output, nullptr);
  std::string text;
  char buffer[256];
  while (std::fgets(buffer, sizeof buffer, output) != nullptr) text += buffer;
  const int status = ::pclose(output);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2) << status;
  EXPECT_NE(text.find("zelvik-player: Unknown option --offline-tile=map.mbtiles"), std::string::npos) << text;
}

}  // namespace
