// The real player on the real desktop: a small card made for the test, the
// player started from it, real clicks, and the screen read back.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <tuple>
#include <thread>

#include "platform/resources.h"

#include "recordings/recording_data.h"
#include "tests/e2e/map_reading.h"
#include "tests/e2e/player_session.h"
#include "tests/support/web_mercator.h"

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
  // The view centred on a second with a fix (the map is centred on the place
  // of the page's second, and again wherever the car neared the view's edge)
  // that the canvas shows best, a pixel either way, with the pin on it at the
  // place of `second` or of the one before.
  struct Match {
    double agreement = 0;
    int centre = -1, pin = -1, dx = 0, dy = 0, pinX = 0, pinY = 0;
  };
  static web_mercator::GlobalPixel Place(int s) {
    const GpsSample& gps = RecordingTrack.gps[s];
    return web_mercator::Project(Degrees(gps.latitudeText), Degrees(gps.longitudeText), map_reading::kZoom);
  }
  const platform::Bitmap& View(int centre, int dx, int dy) {
    auto [it, made] = views_.try_emplace({centre, dx, dy});
    const GpsSample& gps = RecordingTrack.gps[centre];
    if (made)
      it->second =
          map_reading::ExpectedCanvas(TileFile(), Degrees(gps.latitudeText), Degrees(gps.longitudeText), dx, dy);
    return it->second;
  }
  Match BestMatch(const platform::Bitmap& canvas, int second) {
    Match best;
    for (int centre = 0; centre <= second; ++centre) {
      if (RecordingTrack.gps[centre].fixStatus != u'A') continue;
      const web_mercator::GlobalPixel origin =
          web_mercator::ViewOrigin(Place(centre), map_reading::kCanvasWidth, map_reading::kCanvasHeight);
      for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
          for (int s = std::max(second - 1, 0); s <= second; ++s) {
            if (RecordingTrack.gps[s].fixStatus != u'A') continue;
            const int pinX = static_cast<int>(std::lround(Place(s).x - origin.x)) - dx;
            const int pinY = static_cast<int>(std::lround(Place(s).y - origin.y)) - dy;
            const double agreement = map_reading::Agreement(canvas, View(centre, dx, dy), pinX, pinY);
            if (agreement > best.agreement) best = {agreement, centre, s, dx, dy, pinX, pinY};
          }
        }
      }
    }
    return best;
  }

 private:
  std::map<std::tuple<int, int, int>, platform::Bitmap> views_;  // by centre second, dx, dy
};

TEST_F(PlayerWithMapEndToEnd, TheMarkerOnTheEmbeddedMapIsWhereThatSecondsDataPutsIt) {
  const std::vector<std::string>& clips = session.Clips();
  ASSERT_FALSE(clips.empty());
  LoadRecordingData(DataFilePathFor(clips[0]));
  session.Click(e2e::kFirstRow);
  // The opened clip's first picture brings the map of its first second; WebKit
  // starts its processes for that page, which on a busy machine takes seconds,
  // so play starts only once the map is there.
  bool mapShown = false;
  for (int attempt = 0; attempt < 100 && !mapShown; ++attempt) {
    std::this_thread::sleep_for(300ms);
    mapShown = BestMatch(Canvas(), 0).agreement >= 0.99;
  }
  ASSERT_TRUE(mapShown) << "the opened clip's map did not show";
  session.Click(e2e::kPlayButton);
  std::this_thread::sleep_for(2500ms);

  // A few readings before the tunnel. The map shows the view it was last
  // centred on: the clip's first place, or a later second's where the car
  // neared the view's edge. The pin stands on it where the data of the second
  // shown (or the one before) puts it.
  int readings = 0;
  for (int attempt = 0; attempt < 8 && readings < 3; ++attempt) {
    platform::Bitmap shot = session.Shot();
    std::optional<int> second = e2e::Read(shot).elapsed;
    platform::Bitmap canvas = Canvas();
    if (!second || *second < 2 || *second > 6) {
      std::this_thread::sleep_for(300ms);
      continue;
    }
    for (int s = 0; s <= *second; ++s) ASSERT_EQ(RecordingTrack.gps[s].fixStatus, u'A') << "second " << s;
    const Match match = BestMatch(canvas, *second);
    EXPECT_GE(match.agreement, 0.99) << "at " << *second << " s the map shows no view centred on a second before";
    ASSERT_GE(match.centre, 0);
    // Four pixels off is already told apart: the test would see a view in the wrong place.
    EXPECT_LT(map_reading::Agreement(canvas, View(match.centre, match.dx + 4, match.dy + 3), match.pinX, match.pinY),
              0.97);
    EXPECT_TRUE(map_reading::PinAt(canvas, match.pinX, match.pinY))
        << "the marker at second " << match.pin << "'s place on the view centred at second " << match.centre
        << ", at " << *second << " s";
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
    const Match match = BestMatch(canvas, *second);
    back = match.agreement >= 0.99 && match.centre >= 7 && map_reading::PinAt(canvas, match.pinX, match.pinY);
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
