/*
 * Exercises CScreenDlg, the playback engine, through the headless media graph. It covers opening a
 * clip, play, pause, stop and rewind, volume and rate, and how an undecodable clip, the end of the
 * stream or a failing decoder end a clip. Each test opens a simulated clip with a single click,
 * drives the engine, advances the backend's clock and compares the engine's state with the graph,
 * the playback clock and the player's sliders. Endings are checked by firing the backend loop's
 * events one at a time and reading the posted messages. The graph notifies the engine, and the
 * engine posts WM_CLIP_ENDED to the player window.
 */
#include "playback/screen_dlg.h"

#include <gtest/gtest.h>

#include "playback/playback_messages.h"
#include "playback/playback_clock.h"
#include "recordings/recording_data.h"
#include "tests/support/player_fixture.h"

namespace {

using State = platform::headless::HeadlessMediaGraph::State;

class EngineTest : public PlayerTest {
 protected:
  void SetUp() override {
    PlayerTest::SetUp();
    StartPlayer();
    clip = MakeClip("DCIM/00000/NOR_0001_20261210_083000.avi", 60.3);
  }
  // Pixels of the video area near white: text, as the simulated clips' first
  // pictures are dark grey.
  int LightPixelsInVideoArea() {
    // Scans the whole 601 x 350 video area from (19,68), counting a pixel only when all three
    // channels exceed 200.
    const platform::Bitmap shot = Screenshot(*player);
    int light = 0;
    for (int y = 68; y < 68 + 350; ++y)
      for (int x = 19; x < 19 + 601; ++x) {
        const platform::Colour c = shot.Pixel(x, y);
        if (platform::RedOf(c) > 200 && platform::GreenOf(c) > 200 && platform::BlueOf(c) > 200) ++light;
      }
    return light;
  }
  std::string clip;
};

TEST_F(EngineTest, ASingleClickOpenEndsStoppedAtTheStartWithTheFirstPicture) {
  // The 45 in the first row comes back as speedKmh below, which shows that opening the clip also
  // loaded its recording data.
  WriteDataFile(clip, {{'A', "37.1", "127.2", 45, 90}}, {{0.5, 0.25, 1.0}});
  OpenByClick(clip);
  CScreenDlg& engine = Engine();
  EXPECT_EQ(engine.state, CScreenDlg::Stopped);
  // Opening leaves duration at 0. Only Play reads the stop time, which gives 60.3 and a seek range
  // of 0..60 in whole seconds.
  EXPECT_EQ(engine.duration, 0.0);
  EXPECT_EQ(Graph().CurrentState(), State::Stopped);
  EXPECT_DOUBLE_EQ(Graph().CurrentPosition(), 0.0);
  EXPECT_EQ(Graph().ShownSecond(), 0);
  EXPECT_EQ(PlaybackClock.positionMs, 0);
  EXPECT_EQ(RecordingTrack.loaded, 1);
  EXPECT_EQ(RecordingTrack.gps[0].speedKmh, 45);
  EXPECT_TRUE(engine.IsShowing());
  // The picture fills the video screen (the simulated clip shows one shade per second).
  EXPECT_NE(Screenshot(*player).Pixel(19 + 300, 68 + 175), platform::Rgb(0, 0, 0));

  engine.Play();
  EXPECT_EQ(engine.state, CScreenDlg::Playing);
  EXPECT_DOUBLE_EQ(engine.duration, 60.3);
  EXPECT_EQ(player->seekSlider.GetRangeMin(), 0);
  EXPECT_EQ(player->seekSlider.GetRangeMax(), 60);
  EXPECT_EQ(Graph().CurrentState(), State::Running);
}

TEST_F(EngineTest, PlayWhilePlayingAndPauseWhileStoppedChangeNothing) {
  OpenByClick(clip);
  CScreenDlg& engine = Engine();
  // Pause is ignored in the Stopped state, so both the engine and the graph stay stopped.
  engine.Pause();
  EXPECT_EQ(engine.state, CScreenDlg::Stopped);
  EXPECT_EQ(Graph().CurrentState(), State::Stopped);
  engine.Play();
  Advance(2000);
  engine.duration = 7.0;  // a play that read the stop time again would overwrite this
  engine.Play();
  EXPECT_EQ(engine.duration, 7.0);
  EXPECT_EQ(engine.state, CScreenDlg::Playing);
}

TEST_F(EngineTest, PlayFromPausedReadsNoStopTimeAndLeavesSeekBarAndVolume) {
  OpenByClick(clip);
  CScreenDlg& engine = Engine();
  engine.Play();
  Advance(1000);
  engine.Pause();
  EXPECT_EQ(engine.state, CScreenDlg::Paused);
  engine.duration = 7.0;
  player->seekSlider.SetRange(0, 9);
  player->volumeSlider.SetPos(10);
  // The slider is moved without calling SetVolume. If play from pause pushed the slider's level to
  // the graph, this value would change.
  long volumeBefore = Graph().Volume();
  engine.Play();
  EXPECT_EQ(engine.duration, 7.0);
  EXPECT_EQ(player->seekSlider.GetRangeMax(), 9);
  EXPECT_EQ(Graph().Volume(), volumeBefore);
  EXPECT_EQ(Graph().CurrentState(), State::Running);
}

TEST_F(EngineTest, StopAndRewindWithAStopPendingOnlyStops) {
  OpenByClick(clip);
  CScreenDlg& engine = Engine();
  engine.Play();
  Advance(5000);
  engine.Pause();
  // A pending stop with the graph running: StopAndRewind then only stops the graph and clears the
  // flag. It keeps the engine Paused, the position at 5.0 and the clock's second at 5.
  PlaybackClock.positionMs = 5000;
  PlaybackClock.currentSecond = 5;
  engine.stopPending = 1;
  Graph().Run();
  engine.StopAndRewind();
  EXPECT_EQ(engine.stopPending, 0);
  EXPECT_EQ(engine.state, CScreenDlg::Paused);
  EXPECT_EQ(Graph().CurrentState(), State::Stopped);
  EXPECT_NEAR(Graph().CurrentPosition(), 5.0, 1e-9);
  EXPECT_EQ(PlaybackClock.currentSecond, 5);
}

TEST_F(EngineTest, StopAndRewindGoesBackToTheStart) {
  OpenByClick(clip);
  CScreenDlg& engine = Engine();
  engine.Play();
  Advance(5000);
  // Moving the slider off 0 makes its reset by the rewind visible.
  player->seekSlider.SetPos(5);
  engine.StopAndRewind();
  EXPECT_EQ(engine.state, CScreenDlg::Stopped);
  EXPECT_EQ(engine.duration, 0.0);
  EXPECT_DOUBLE_EQ(Graph().CurrentPosition(), 0.0);
  EXPECT_EQ(player->seekSlider.GetPos(), 0);
  EXPECT_EQ(Graph().ShownSecond(), 0);
}

TEST_F(EngineTest, VolumeLevelsBecomeHundredthsOfADecibel) {
  OpenByClick(clip);
  // Levels become hundredths of a decibel: 50 gives −301 and 25 gives −602, about 301 per halving.
  // A level of 0 goes down to −10000.
  const std::pair<int, long> table[] = {{100, 0},    {75, -124},  {50, -301},   {25, -602},
                                        {10, -999}, {1, -2000}, {0, -10000}};
  for (auto [level, expected] : table) {
    EXPECT_EQ(CScreenDlg::VolumeToHundredthsOfDecibel(level), expected) << level;
    Engine().SetVolume(level);
    EXPECT_EQ(Graph().Volume(), expected) << level;
  }
}

TEST_F(EngineTest, TheChosenRateIsReappliedOnEveryPlay) {
  OpenByClick(clip);
  CScreenDlg& engine = Engine();
  Graph().SetRate(1.5);  // until a rate is chosen, play leaves the graph's own
  engine.Play();
  EXPECT_EQ(Graph().Rate(), 1.5);
  // The rate applies at once and is remembered. After the graph is set back to 1.0 behind the
  // engine, the next Play restores 0.5.
  engine.SetPlaybackRate(0.5);
  EXPECT_EQ(Graph().Rate(), 0.5);
  engine.Pause();
  Graph().SetRate(1.0);
  engine.Play();
  EXPECT_EQ(Graph().Rate(), 0.5);
}

TEST_F(EngineTest, AnUndecodableClipShowsNoPictureAndIsSkippedAtTheFirstTick) {
  std::string broken = MakeBrokenClip("DCIM/00000/NOR_0002_20261210_083100.avi");
  OpenByClick(broken);
  CScreenDlg& engine = Engine();
  // The graph is built even though no picture can be decoded, so the engine holds a media control
  // but no shown second.
  EXPECT_TRUE(engine.HasMediaControl());
  EXPECT_FALSE(Graph().ShownSecond().has_value());
  EXPECT_TRUE(engine.CaptureCurrentFrame().empty());
  // The video area says so, with the clip's name; the next clip's pictures replace it.
  EXPECT_EQ(engine.UnplayableClip(), "NOR_0002_20261210_083100.avi");
  EXPECT_GT(LightPixelsInVideoArea(), 100);
  OpenByClick(clip);
  EXPECT_EQ(engine.UnplayableClip(), "");
  EXPECT_EQ(LightPixelsInVideoArea(), 0);
  OpenByClick(broken);
  engine.Play();
  // Play finds no stop time, so duration and the seek range both stay 0.
  EXPECT_EQ(engine.duration, 0.0);
  EXPECT_EQ(player->seekSlider.GetRangeMax(), 0);
  player->SetTimer(TIMER_TICK, 250);
  // Only the first tick, not what it posts.
  ASSERT_TRUE(Backend().Loop().FireNext(Now() + 250));
  // That one tick finds the clip unplayable: the engine stops, kills the tick timer and posts
  // WM_CLIP_ENDED once, which is still unhandled.
  EXPECT_EQ(engine.state, CScreenDlg::Stopped);
  EXPECT_FALSE(Backend().TimerRuns(*player, TIMER_TICK));
  auto pending = Backend().PendingMessages(*player);
  ASSERT_EQ(pending.size(), 1u);
  EXPECT_EQ(pending[0].id, WM_CLIP_ENDED);
}

TEST_F(EngineTest, TheEndOfTheStreamStopsRewindsAndAnnouncesTheEnd) {
  std::string shortClip = MakeClip("DCIM/00000/NOR_0003_20261210_083200.avi", 3.0);
  OpenByClick(shortClip);
  CScreenDlg& engine = Engine();
  engine.Play();
  player->SetTimer(TIMER_TICK, 100000);  // out of the way: the stream's end comes first
  Advance(2900);
  EXPECT_EQ(engine.state, CScreenDlg::Playing);
  // The end of the stream: the graph posts its notification, the engine handles it.
  ASSERT_TRUE(Backend().Loop().FireNext(Now() + 200));
  auto toEngine = Backend().PendingMessages(engine);
  ASSERT_EQ(toEngine.size(), 1u);
  EXPECT_EQ(toEngine[0].id, WM_GRAPH_NOTIFY);
  // Handling the single graph notification is what stops, rewinds, kills the tick timer and posts
  // the end to the main window.
  ASSERT_TRUE(Backend().Loop().RunOne());
  EXPECT_EQ(engine.state, CScreenDlg::Stopped);
  EXPECT_DOUBLE_EQ(Graph().CurrentPosition(), 0.0);
  EXPECT_EQ(PlaybackClock.positionMs, 0);
  EXPECT_FALSE(Backend().TimerRuns(*player, TIMER_TICK));
  auto toMain = Backend().PendingMessages(*player);
  ASSERT_EQ(toMain.size(), 1u);
  EXPECT_EQ(toMain[0].id, WM_CLIP_ENDED);
  long code = 0;
  EXPECT_FALSE(Graph().GetEvent(code)) << "the end is reported once";
}

// A decoder that gives up on its way ends the clip there, as its end would:
// nothing stands still waiting for pictures that never come.
TEST_F(EngineTest, AClipWhoseDecoderGivesUpEndsWhereItBroke) {
  // In this mode the simulated decoder fails partway, yet Play still reads the full 3.0 s stop
  // time.
  Backend().SetMediaSupport(platform::headless::MediaSupport::DecoderGivesUp);
  OpenByClick(MakeClip("DCIM/00000/NOR_0003_20261210_083200.avi", 3.0));
  CScreenDlg& engine = Engine();
  engine.Play();
  EXPECT_DOUBLE_EQ(engine.duration, 3.0);
  player->SetTimer(TIMER_TICK, 100000);  // out of the way: the broken stream ends first
  Advance(1400);
  EXPECT_EQ(engine.state, CScreenDlg::Playing);
  ASSERT_TRUE(Backend().Loop().FireNext(Now() + 200));
  // The position is the backend's give-up point, not the clip's 3.0 s end, so the clip ends where
  // the decoder broke.
  EXPECT_DOUBLE_EQ(Graph().CurrentPosition(), platform::headless::HeadlessMediaGraph::kDecoderGivesUpAt);
  ASSERT_TRUE(Backend().Loop().RunOne());
  EXPECT_EQ(engine.state, CScreenDlg::Stopped);
  EXPECT_FALSE(Backend().TimerRuns(*player, TIMER_TICK));
  auto toMain = Backend().PendingMessages(*player);
  ASSERT_EQ(toMain.size(), 1u);
  EXPECT_EQ(toMain[0].id, WM_CLIP_ENDED);
}

TEST_F(EngineTest, TheCapturedFrameIsAPackedBitmapOfTheClipsSize) {
  // The clip is made 320 by 240 so the captured header and size can be checked against it.
  std::string small = MakeClip("DCIM/00000/NOR_0004_20261210_083300.avi", 10.0, 320, 240);
  OpenByClick(small);
  std::vector<std::uint8_t> dib = Engine().CaptureCurrentFrame();
  // A 40-byte header plus 4 bytes per pixel with no row padding: 40 + 307200 = 307240.
  ASSERT_EQ(dib.size(), 40u + 320u * 240u * 4u);
  EXPECT_EQ(dib[0], 40);
  // Width and height are read as little-endian from the header's low bytes at offsets 4 and 8.
  EXPECT_EQ(dib[4] | (dib[5] << 8), 320);
  EXPECT_EQ(dib[8] | (dib[9] << 8), 240);
  // Offset 14 holds the bit count: 32 bits, matching 4 bytes per pixel.
  EXPECT_EQ(dib[14], 32);
}

TEST_F(EngineTest, WithoutAMediaGraphNoClipIsLoadedAndNothingEnds) {
  // With no media graph at all, opening builds no media control, and the play button starts
  // nothing.
  Backend().SetMediaSupport(platform::headless::MediaSupport::None);
  OpenByClick(clip);
  CScreenDlg& engine = Engine();
  EXPECT_FALSE(engine.HasMediaControl());
  Click(player->playButton);
  Advance(2000);
  EXPECT_FALSE(Backend().TimerRuns(*player, TIMER_TICK));
  EXPECT_TRUE(Backend().PendingMessages(*player).empty()) << "no clip ends, so the list does not race on";
}

TEST_F(EngineTest, AGraphWithoutAVideoRendererPlaysButHasNoPictureToGrab) {
  Backend().SetMediaSupport(platform::headless::MediaSupport::NoVideoRenderer);
  OpenByClick(clip);
  CScreenDlg& engine = Engine();
  EXPECT_TRUE(engine.HasMediaControl());
  // Without a renderer there is no windowless control, so there is no frame to capture and no
  // picture to move full screen.
  EXPECT_EQ(engine.windowlessControl, nullptr);
  EXPECT_TRUE(engine.CaptureCurrentFrame().empty());
  engine.Play();
  EXPECT_EQ(engine.state, CScreenDlg::Playing);
  engine.OpenFullScreen();
  EXPECT_EQ(engine.clipWindow, engine.videoHost) << "no picture, no full-screen view";
}

}  // namespace
