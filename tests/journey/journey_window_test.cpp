// The journey window on the simulated desktop: the detached map grown by the
// journey of the open clip, and the moments it picks played in the real main window.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "clip_list/clip_list_dlg.h"
#include "map/map_dlg.h"
#include "platform/json_document.h"
#include "playback/playback_clock.h"
#include "playback/screen_dlg.h"
#include "tests/journey/fake_evidence_maker.h"
#include "tests/support/player_fixture.h"

namespace {

using platform::headless::BrowserCall;
using platform::headless::HeadlessBrowser;

class JourneyWindowTest : public PlayerTest {
 protected:
  void SetUp() override {
    PlayerTest::SetUp();
    Backend().SetMapScriptFunctions({"zelvikShowJourney", "zelvikJourneyMoment"});
  }

  // A clip of `seconds` seconds driving north with a fix each second from the
  // drive's second `from` on, at rest on the G-sensor but for a jolt of 1.5 g
  // sideways at second `jolt` (-1: none).
  std::string Clip(const std::string& relativePath, int seconds, int from, int jolt = -1) {
    const std::string clip = MakeClip(relativePath, seconds + 0.3);
    std::vector<GpsLine> gps;
    for (int s = 0; s < seconds; ++s) {
      char latitude[32];
      std::snprintf(latitude, sizeof latitude, "%.5f", 37.4 + (from + s) * 1e-4);
      gps.push_back({'A', latitude, "127.00000", 40, 0});
    }
    std::vector<GLine> g(2 * seconds, GLine{0, 0, 1});
    if (jolt >= 0) g[2 * jolt].x = 1.5;
    WriteDataFile(clip, gps, g);
    return clip;
  }

  // A drive of three clips over two folders, an event clip last, then another drive.
  void MakeCard() {
    first = Clip("DCIM/00000/NOR_0001_20261210_083000.avi", 60, 0);
    second = Clip("DCIM/00000/NOR_0002_20261210_083100.avi", 60, 60, 30);
    third = Clip("DCIM/00001/EVT_0003_20261210_083200.avi", 60, 120);
    Clip("DCIM/00001/NOR_0004_20261210_090000.avi", 60, 0);
  }

  void OpenAndPlay(const std::string& clip) {
    OpenByClick(clip);
    if (!player->playButton.IsVisible()) Click(player->pauseButton);
    Click(player->playButton);
  }

  CMapDlg& Window() { return *player->mapView.detachedMap; }
  HeadlessBrowser& BrowserAt(platform::Rect area) {
    for (HeadlessBrowser* b : Backend().Browsers())
      if (&b->View().TopLevel() == player->mapView.detachedMap.get() && b->Bounds() == area) return *b;
    throw std::logic_error("no such browser in the journey window");
  }
  HeadlessBrowser& Timeline() { return BrowserAt(CMapDlg::kTimelineArea); }
  HeadlessBrowser& Map() { return BrowserAt(CMapDlg::kBrowserArea); }

  static std::vector<BrowserCall> CallsOf(const HeadlessBrowser& browser, const std::string& name) {
    std::vector<BrowserCall> found;
    for (const BrowserCall& call : browser.Calls())
      if (call.name == name && call.answered) found.push_back(call);
    return found;
  }
  std::string Message(int moment) {
    return "{\"journey\":" + std::to_string(Window().journey.JourneyId()) + ",\"moment\":" + std::to_string(moment) + "}";
  }
  std::string OpenClip() { return Engine().clipPath; }

  std::string first, second, third;
};

TEST_F(JourneyWindowTest, TheMapWindowGrowsByTheJourneyOfTheOpenClipAndBothPagesAreToldIt) {
  MakeCard();
  StartPlayer();
  OpenAndPlay(second);
  ASSERT_TRUE(AdvanceUntil([] { return PlaybackClock.currentSecond >= 2; }, 10'000));
  Click(player->mapButton);
  Advance(1000);

  CMapDlg& window = Window();
  EXPECT_EQ(window.Bounds().width, 660);
  EXPECT_EQ(window.Bounds().height, 660);
  EXPECT_EQ(Map().Bounds(), CMapDlg::kBrowserArea) << "the map keeps its area";
  EXPECT_TRUE(Timeline().ShowsPage());
  EXPECT_NE(Timeline().PageText().find("id='zelvik-timeline' style='width: 644px; height: 64px'"), std::string::npos);

  // The journey of the three clips, published to the map service.
  const int id = window.journey.JourneyId();
  ASSERT_EQ(Backend().PublishedJourneys().count(id), 1u);
  std::string error;
  const std::optional<platform::JsonValue> doc = platform::ParseJson(Backend().PublishedJourneys().at(id), error);
  ASSERT_TRUE(doc) << error;
  EXPECT_EQ(doc->Member("duration")->number, 180);
  ASSERT_EQ(doc->Member("clips")->items.size(), 3u);
  EXPECT_EQ(doc->Member("clips")->items[2].Member("kind")->text, "EVT");
  std::vector<double> events;
  for (const platform::JsonValue& event : doc->Member("events")->items) events.push_back(event.Member("moment")->number);
  EXPECT_EQ(events, (std::vector<double>{90, 120})) << "the jolt in the second clip and the event clip";

  // Each page is told once which journey to draw, at the moment playback stands.
  for (HeadlessBrowser* page : {&Map(), &Timeline()}) {
    const std::vector<BrowserCall> told = CallsOf(*page, "zelvikShowJourney");
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].arguments[0], std::to_string(id));
    EXPECT_GE(std::stoi(told[0].arguments[1]), 62);
  }
  Advance(2000);
  EXPECT_EQ(CallsOf(Map(), "zelvikShowJourney").size(), 1u) << "the page is told once";
  const std::vector<BrowserCall> cursor = CallsOf(Timeline(), "zelvikJourneyMoment");
  ASSERT_FALSE(cursor.empty());
  EXPECT_EQ(cursor.back().arguments[0], std::to_string(60 + PlaybackClock.currentSecond));
  const std::string summary = window.journey.SummaryLine();
  EXPECT_TRUE(summary.starts_with("2026-12-10  08:30:00 \u2013 08:33:00  (3 min 0 s)   2 km")) << summary;
  EXPECT_TRUE(summary.ends_with("max 40 km/h   2 events")) << summary;
  EXPECT_TRUE(MessageBoxTexts().empty());
}

TEST_F(JourneyWindowTest, AMomentPickedOnAPageOpensItsClipAtThatSecondPlayingOrNot) {
  MakeCard();
  StartPlayer();
  OpenAndPlay(first);
  Click(player->mapButton);
  Advance(1000);

  // Into the third clip, in the other folder: it is listed and plays from there.
  ASSERT_TRUE(Timeline().PostScriptMessage(Message(125)));
  EXPECT_EQ(OpenClip(), third);
  EXPECT_EQ(Engine().state, CScreenDlg::Playing);
  EXPECT_EQ(List().folderPath, (card / "DCIM/00001/").string());
  Advance(600);
  EXPECT_EQ(PlaybackClock.currentSecond, 5);

  // Messages that are not well-formed, of another journey or out of range change nothing.
  for (const std::string& bad : {Message(180), std::string("{\"journey\":0,\"moment\":1}"), Message(1) + " x",
                                 std::string("{\"moment\":3}")}) {
    SCOPED_TRACE(bad);
    Map().PostScriptMessage(bad);
    EXPECT_EQ(OpenClip(), third);
  }

  // Paused, a click on the map's route goes back to the first clip and stays paused.
  Click(player->pauseButton);
  ASSERT_TRUE(Map().PostScriptMessage(Message(42)));
  EXPECT_EQ(OpenClip(), first);
  EXPECT_NE(Engine().state, CScreenDlg::Playing);
  Advance(600);
  EXPECT_EQ(PlaybackClock.currentSecond, 42);
  EXPECT_EQ(ElapsedTimeOnScreen(), "00:42");
}

TEST_F(JourneyWindowTest, KeysStepTenSecondsAndJumpBetweenEvents) {
  MakeCard();
  StartPlayer();
  OpenAndPlay(first);
  Click(player->pauseButton);
  Click(player->mapButton);
  Advance(1000);
  Window().SetFocus();

  const struct {
    platform::Key key;
    std::string clip;
    int second;
  } steps[] = {
      {platform::Key::Right, first, 10},     {platform::Key::PageDown, second, 30},
      {platform::Key::PageDown, third, 0},   {platform::Key::PageDown, third, 0},  // no later event
      {platform::Key::Left, second, 50},     {platform::Key::PageUp, second, 30},
  };
  for (const auto& step : steps) {
    PressKey(step.key);
    Advance(600);
    EXPECT_EQ(OpenClip(), step.clip);
    EXPECT_EQ(PlaybackClock.currentSecond, step.second);
  }
}

}  // namespace

namespace {

// The buttons write what the commands write: the journey's trip to the file
// named, and the evidence of the moment shown into a new folder in the one picked.
TEST_F(JourneyWindowTest, ExportTripAndEvidenceWriteTheJourneyAndTheMomentShown) {
  MakeCard();
  StartPlayer();
  OpenAndPlay(second);
  Click(player->pauseButton);
  Click(player->mapButton);
  Advance(1000);

  const std::string gpx = (card / "trip.gpx").string();
  Backend().Choosers().AnswerNextSaveFile(gpx);
  Window().exportButton.Click();
  std::ifstream in(gpx);
  const std::string text{std::istreambuf_iterator<char>(in), {}};
  int segments = 0;
  for (std::size_t at = text.find("<trkseg>"); at != std::string::npos; at = text.find("<trkseg>", at + 1)) ++segments;
  EXPECT_EQ(segments, 3) << "a segment per clip of the journey, over both folders";
  EXPECT_TRUE(MessageBoxTexts().empty());

  Backend().Choosers().AnswerNextSaveFile((card / "trip.txt").string());
  Window().exportButton.Click();
  ASSERT_EQ(MessageBoxTexts().size(), 1u);
  EXPECT_NE(MessageBoxTexts().back().find(".gpx, .kml, .csv or .geojson"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(card / "trip.txt"));
}

}  // namespace

namespace {

// "Evidence…" makes the package of the moment shown with the command's code: the
// window shows how far it is while it works, and says what came of it.
TEST_F(JourneyWindowTest, EvidenceShowsItsProgressAndSaysWhatCameOfIt) {
  MakeCard();
  StartPlayer();
  OpenAndPlay(second);
  Click(player->mapButton);
  ASSERT_TRUE(AdvanceUntil([] { return PlaybackClock.currentSecond >= 3; }, 10'000));
  Click(player->pauseButton);
  Advance(300);
  const int shown = PlaybackClock.currentSecond;

  FakeEvidenceRun run;
  InstallFakeEvidenceMaker(&run, &Window());
  struct Remove {
    ~Remove() { InstallFakeEvidenceMaker(nullptr, nullptr); }
  } remove;
  const std::string stem = std::filesystem::path(second).stem().string();
  for (const std::string& answer : {std::string("the clip cannot be read"), std::string()}) {
    SCOPED_TRACE(answer);
    run = {};
    run.answer = answer;
    Backend().Choosers().AnswerNextFolder(card.string());
    Window().evidenceButton.Click();
    EXPECT_EQ(run.clipPath, second);
    EXPECT_EQ(run.atSeconds, shown);
    EXPECT_EQ(run.folder, (card / ("evidence-" + stem + "-" + std::to_string(shown))).string());
    EXPECT_TRUE(run.barHalfDone) << "the progress bar while the package was made";
    EXPECT_FALSE(Window().MakingEvidence()) << "the summary line is back";
    ASSERT_FALSE(MessageBoxTexts().empty());
    EXPECT_EQ(MessageBoxTexts().back(),
              answer.empty() ? "Evidence package written to " + run.folder + "\nSHA-256 of its manifest.json: " +
                                   std::string(64, 'a') + "\nthe frame is the key frame before the moment"
                             : "No evidence package was made: " + answer);
  }

  // A folder chooser left without a folder makes nothing.
  run = {};
  Backend().Choosers().AnswerNextFolder(std::nullopt);
  Window().evidenceButton.Click();
  EXPECT_TRUE(run.clipPath.empty());
}

}  // namespace
