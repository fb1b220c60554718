#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <fstream>

#include "app/app_messages.h"
#include "clip_list/clip_list_dlg.h"
#include "playback/playback_clock.h"
#include "device/device_config.h"
#include "platform/raster/draw.h"
#include "platform/resources.h"
#include "playback/screen_dlg.h"
#include "recordings/recording_data.h"
#include "tests/support/player_fixture.h"

namespace {

constexpr platform::Colour kX = platform::Rgb(255, 51, 0);
constexpr platform::Colour kY = platform::Rgb(0, 204, 255);
constexpr platform::Colour kZ = platform::Rgb(51, 255, 0);

class PanelTest : public PlayerTest {
 protected:
  void Open(double seconds, int kind, const std::vector<GpsLine>& gps, const std::vector<GLine>& g) {
    if (!player) StartPlayer();
    std::string clip = MakeClip("DCIM/00000/NOR_" + std::to_string(++clips) + "_20261210_083000.avi", seconds);
    WriteDataFile(clip, gps, g);
    OpenByClick(clip, kind);
  }
  // Whether any pixel of the column, within the graph's rows, has the colour.
  bool ColumnHas(int x, platform::Colour colour) {
    platform::Bitmap shot = Screenshot(*player);
    for (int y = 30; y < 166; ++y)
      if (shot.Pixel(398 + x, 588 + y) == colour) return true;
    return false;
  }
  int clips = 0;
};

TEST_F(PanelTest, GValuesLieOnTheRowsOfTheScale) {
  Open(60.3, 0, {GpsLine{}}, std::vector<GLine>(240, GLine{1.0, -1.0, 2.0}));
  PlaybackClock.graphHalfSecond = 10;
  player->RedrawWholeGraph();
  RunPending();
  for (int x = 52; x < 72; ++x) {
    EXPECT_EQ(GraphPixel(x, 69), kX) << x;
    EXPECT_EQ(GraphPixel(x, 117), kY) << x;
    EXPECT_EQ(GraphPixel(x, 45), kZ) << x;
  }
}

TEST_F(PanelTest, TheCurveEndsAtTheHalfSecondOnTheClipsTimeScale) {
  for (int kind : {0, 3}) {
    SCOPED_TRACE(kind);
    Open(kind == 3 ? 120.0 : 60.0, kind, {GpsLine{}}, std::vector<GLine>(240, GLine{0.0, 0.5, 1.0}));
    PlaybackClock.graphHalfSecond = 60;
    player->RedrawWholeGraph();
    RunPending();
    int end = kind == 3 ? 112 : 172;
    EXPECT_TRUE(ColumnHas(end - 1, kZ));
    EXPECT_FALSE(ColumnHas(end + 1, kZ));
  }
}

TEST_F(PanelTest, TicksDrawTheCurveUpToThePreviousTickAndWrapAtTheEndOfTheScale) {
  Open(60.3, 0, {GpsLine{}}, std::vector<GLine>(240, GLine{0.0, 0.0, 1.0}));
  Click(player->playButton);
  Advance(5000);  // ticks every 250 ms
  EXPECT_TRUE(ColumnHas(52 + 2 * 8, kZ));
  EXPECT_FALSE(ColumnHas(52 + 2 * 11, kZ));
  // Past the end of the time axis the curve starts again from the left.
  PlaybackClock.graphHalfSecond = 119;
  Engine().SetPosition(60.2);
  player->RunTick();
  EXPECT_EQ(PlaybackClock.graphHalfSecond, 0);
  EXPECT_FALSE(ColumnHas(52 + 2 * 8, kZ));
}

// Whatever switches the clip, the new clip's graph starts empty: the old
// clip's curves never stay under the new one's.
TEST_F(PanelTest, EveryWayOfSwitchingClipsStartsTheGraphEmpty) {
  StartPlayer();
  const char* names[] = {"NOR_0001_20261210_083000.avi", "NOR_0002_20261210_083100.avi",
                         "NOR_0003_20261210_083200.avi"};
  for (const char* name : names) {
    std::string clip = MakeClip(std::string("DCIM/00000/") + name, 60.3);
    WriteDataFile(clip, {GpsLine{}}, std::vector<GLine>(240, GLine{0.0, 0.0, 1.0}));
  }
  List().ListFolder((card / "DCIM" / "00000").string());
  platform::Window& rows = Backend().ListViews().front()->View();
  auto row = [&](int r) { return Backend().ListViews().front()->RowCentre(r); };
  const struct {
    const char* way;
    std::function<void()> switchClip;
  } ways[] = {
      {"double click on another row while playing", [&] { DoubleClick(rows, row(1)); }},
      {"click on another row", [&] { Click(rows, row(2)); }},
      {"the clip ends", [&] { Engine().SetPosition(60.2); }},
      {"ff", [&] { Click(player->ffButton); }},
      {"rew", [&] { Click(player->rewButton); }},
  };
  constexpr int kOldCurveColumn = 52 + 2 * 90;
  for (const auto& w : ways) {
    SCOPED_TRACE(w.way);
    Click(player->stopButton);
    DoubleClick(rows, row(0));
    Advance(1000);
    ASSERT_EQ(Engine().state, CScreenDlg::Playing);
    // The first clip's curve reaches far across the graph.
    PlaybackClock.graphHalfSecond = 100;
    player->RedrawWholeGraph();
    RunPending();
    ASSERT_TRUE(ColumnHas(kOldCurveColumn, kZ));
    w.switchClip();
    Advance(2000);
    EXPECT_FALSE(ColumnHas(kOldCurveColumn, kZ)) << "at " << ElapsedTimeOnScreen();
  }
}

TEST_F(PanelTest, TheWholeCurveOfALongerClipIsBoundByTheTableNotTheTimeAxis) {
  // A 100-second clip of the 60-second class, redrawn at second 70 (140 half seconds),
  // then at a position far past the table, which draws what the table holds.
  Open(100.0, 0, {GpsLine{}}, std::vector<GLine>(240, GLine{0.0, 0.0, 1.0}));
  for (int halfSecond : {140, 1000}) {
    PlaybackClock.graphHalfSecond = halfSecond;
    player->RedrawWholeGraph();
    RunPending();
    EXPECT_TRUE(ColumnHas(52 + 2 * 139, kZ)) << halfSecond;
  }
}

TEST_F(PanelTest, ExtremeAndBrokenGValuesAreDrawnWithinTheFrameAndTheirPlaces) {
  // A corrupt data file can hold any float: far off the scale, infinite, or not a number.
  std::vector<GLine> g(240);
  for (int i = 0; i < 240; ++i) {
    bool odd = i % 2 == 1;
    g[i] = GLine{odd ? 1e30 : 0.0, odd ? -1e300 : 0.0, odd ? NAN : (i == 2 ? -3.4e38 : 1.0)};
  }
  Open(60.3, 0, {GpsLine{}}, g);
  PlaybackClock.graphHalfSecond = 20;
  player->RedrawWholeGraph();
  Click(player->playButton);
  Advance(3000);  // the incremental steps meet the same values
  Click(player->pauseButton);
  PlaybackClock.graphHalfSecond = 20;
  player->RedrawWholeGraph();
  RunPending();
  // Off the scale runs to the frame's edge; a value that is not a number draws nothing.
  auto rowHas = [&](int y, platform::Colour colour) {
    for (int x = 52; x < 52 + 2 * 20; ++x)
      if (GraphPixel(x, y) == colour) return true;
    return false;
  };
  EXPECT_TRUE(rowHas(41, kX));
  EXPECT_TRUE(rowHas(146, kY));
  for (int x = 52; x < 52 + 2 * 20; ++x) {
    EXPECT_FALSE(ColumnHas(x, kZ)) << x;
  }
  const platform::Bitmap shot = Screenshot(*player);
  auto at = [&](int x, int y) { return shot.Pixel(398 + x, 588 + y); };
  for (int y = 26; y < 166; ++y)
    for (int x = 0; x < 340; ++x)
      if (y < 41 || y > 146 || x < 51 || x > 292) {
        for (platform::Colour colour : {kX, kY, kZ}) {
          ASSERT_NE(at(x, y), colour) << x << ", " << y;
        }
      }

  // Each value stays in its place on the strip the next values erase: X before Y's
  // place at 151, Y before Z's at 235, Z before the strip's end at 295.
  for (int sample : {1, 2}) {
    SCOPED_TRACE(sample);
    PlaybackClock.graphHalfSecond = sample;
    player->RedrawWholeGraph();
    RunPending();
    const platform::Bitmap values = Screenshot(*player);
    int drawn[3] = {};
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 340; ++x)
        for (int axis = 0; axis < 3; ++axis)
          if (values.Pixel(398 + x, 588 + y) == (axis == 0 ? kX : axis == 1 ? kY : kZ)) {
            ++drawn[axis];
            EXPECT_LT(x, axis == 0 ? 151 : axis == 1 ? 235 : 295) << "axis " << axis << " at " << x << ", " << y;
          }
    for (int axis = 0; axis < 3; ++axis) EXPECT_GT(drawn[axis], 0) << axis;
  }
}

TEST_F(PanelTest, SpeedShowsThreeDigitsInKilometresOrMiles) {
  Open(60.3, 0, {GpsLine{'A', "1", "2", 57, 0}, GpsLine{'A', "1", "2", 0, 0}, GpsLine{'A', "1", "2", 1234, 0}}, {});
  struct Case {
    int second;
    bool miles;
    const char* shown;
  };
  for (Case c : {Case{0, false, "057"}, Case{0, true, "035"}, Case{1, false, "000"}, Case{2, false, "034"}}) {
    player->mileMode = c.miles ? 1 : 0;
    PlaybackClock.currentSecond = c.second;
    player->DrawSpeed();
    RunPending();
    EXPECT_EQ(SpeedOnScreen(), c.shown) << c.second << (c.miles ? " mph" : " km/h");
  }
}

TEST_F(PanelTest, TheCompassShowsTheHeadingAndKeepsItForASectorOutOfRange) {
  // Course 100 is east (sector 2); a negative course gives a sector beyond 7.
  Open(60.3, 0, {GpsLine{'A', "1", "2", 10, 100}, GpsLine{'A', "1", "2", 10, -100}}, {});
  PlaybackClock.currentSecond = 0;
  player->DrawCompass();
  RunPending();
  EXPECT_TRUE(CompassShows(2));
  ASSERT_GT(RecordingTrack.gps[1].headingSector, 7);
  PlaybackClock.currentSecond = 1;
  player->DrawCompass();
  RunPending();
  EXPECT_TRUE(CompassShows(2));
}

void SetConfigText(std::uint8_t (&field)[30], const char* text) {
  std::memset(field, 0, sizeof field);
  for (int i = 0; text[i] != 0 && i < 15; ++i) field[2 * i] = static_cast<std::uint8_t>(text[i]);
}

// Whether the main window shows the caption line drawn on its skin.
::testing::AssertionResult ShowsCaption(const platform::Bitmap& shot, const std::string& caption) {
  platform::Bitmap expected = platform::LoadBitmapResource(131);
  platform::raster::Text(expected, 30, 435, caption, {"Times New Roman", 20}, platform::Rgb(255, 255, 255));
  for (int y = 430; y < 470; ++y)
    for (int x = 20; x < 380; ++x)
      if (shot.Pixel(x, y) != expected.Pixel(x, y))
        return ::testing::AssertionFailure() << "differs at " << x << "," << y;
  return ::testing::AssertionSuccess();
}

TEST_F(PanelTest, TheCaptionNamesTheDriverAndTheVehicle) {
  auto setText = SetConfigText;
  StartPlayer();
  const struct {
    const char* driver;
    const char* vehicle;
    const char* caption;
  } table[] = {{"KIM", "12A3456", "KIM [ 12A3456 ]"}, {"", "12A3456", "[ 12A3456 ]"}, {"KIM", "", "KIM"}, {"", "", ""}};
  for (auto row : table) {
    SCOPED_TRACE(row.caption);
    setText(deviceConfig.driverName, row.driver);
    setText(deviceConfig.vehicleNumber, row.vehicle);
    player->Invalidate(true);
    RunPending();
    // What the caption should look like: the skin with the text drawn on it.
    EXPECT_TRUE(ShowsCaption(Screenshot(*player), row.caption));
  }
}

// A box at start (the map page cannot be written) lets the window paint before
// the card's configuration is read: the caption must come once it is.
TEST_F(PanelTest, TheCaptionShowsAfterAnErrorBoxAtStart) {
  DeviceConfig record;
  SetDeviceConfigDefaults(record);
  SetConfigText(record.driverName, "KIM");
  SetConfigText(record.vehicleNumber, "12A3456");
  std::ofstream(card / "config.sys", std::ios::binary).write(reinterpret_cast<const char*>(&record), sizeof record);
  std::ofstream(card / "not-a-folder") << "x";
  Backend().SetUserRuntimeFolder((card / "not-a-folder" / "run").string());
  // The box's own loop runs the window's pending paint.
  Backend().SetMessageBoxHook([&](const auto&) { RunPending(); });
  StartPlayer();
  ASSERT_FALSE(MessageBoxTexts().empty()) << "the page was written after all";
  EXPECT_TRUE(ShowsCaption(Screenshot(*player), "KIM [ 12A3456 ]"));
}

}  // namespace
