// The map view in the real main window on the simulated desktop: which page
// each browser is given and when, the marker calls, the no-position pictures,
// the detached map window and the map button.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "map/map_dlg.h"
#include "platform/resources.h"
#include "playback/playback_clock.h"
#include "tests/map_service/map_page_text.h"
#include "tests/support/player_fixture.h"

namespace {

namespace fs = std::filesystem;
using platform::headless::BrowserCall;
using platform::headless::HeadlessBrowser;

constexpr const char* kOfflineMessage = "Check NETWORK OR INTERNET";
constexpr platform::Rect kMapArea{630, 62, 356, 363};
// The pictures over the embedded map: no position, offline without tiles, no map module.
constexpr int kNoPositionPicture = 314;
constexpr int kOfflinePicture = 320;
constexpr int kNotInstalledPicture = 322;

GpsLine Fix(char status, std::string latitude, std::string longitude) {
  GpsLine line;
  line.status = status;
  line.latitude = std::move(latitude);
  line.longitude = std::move(longitude);
  return line;
}

// Second s of a drive north: 37.40100, 37.40110, 37.40120, ... at 127.0000.
GpsLine Driving(int s, char status = 'A') { return Fix(status, "37.40" + std::to_string(10 + s) + "0", "127.0000"); }

class MapViewTest : public PlayerTest {
 protected:
  // A 60-second clip whose seconds have the given lines (the rest driving on with a fix).
  std::string ClipWith(std::vector<GpsLine> gps) {
    for (int s = static_cast<int>(gps.size()); s < 61; ++s) gps.push_back(Driving(s));
    std::string clip = MakeClip("DCIM/00000/NOR_0001_20261210_083000.avi", 60.3);
    WriteDataFile(clip, gps, {});
    return clip;
  }
  void OpenAndPlay(const std::string& clip) {
    OpenByClick(clip);
    // The play button's place shows pause while a clip plays.
    if (!player->playButton.IsVisible()) Click(player->pauseButton);
    Click(player->playButton);
  }
  // Plays on until the tick has seen second `s`.
  void PlayToSecond(int s) {
    ASSERT_TRUE(AdvanceUntil([&] { return PlaybackClock.currentSecond >= s && PlaybackClock.tickSinceOpen; },
                             120'000));
  }

  HeadlessBrowser& Embedded() { return *Backend().Browsers().front(); }
  // The detached window's map, not the journey's timeline below it.
  HeadlessBrowser& Detached() {
    for (HeadlessBrowser* b : Backend().Browsers())
      if (&b->View().TopLevel() == player->mapView.detachedMap.get() && b->Bounds() == CMapDlg::kBrowserArea) return *b;
    throw std::logic_error("no detached map window");
  }
  // A page file's bytes; ASCII text in UTF-16 is shown as the text.
  std::string PageFile(const std::string& name) {
    std::ifstream in(card / "run" / "zelvik-player" / name, std::ios::binary);
    return Readable({std::istreambuf_iterator<char>(in), {}});
  }
  static std::string Readable(const std::string& bytes) {
    std::string text;
    for (std::size_t i = 0; i < bytes.size(); i += 2) {
      if (i + 1 >= bytes.size() || bytes[i + 1] != 0 || bytes[i] == 0) return "not UTF-16 ASCII: " + bytes;
      text += bytes[i];
    }
    return text;
  }
  std::string Position(const std::string& name, const std::string& x, const std::string& y) {
    const platform::MapServiceAddress service = Backend().MapServiceLocation();
    auto page = name == "mymap.html" ? map_page_text::EmbeddedPositionPage : map_page_text::DetachedPositionPage;
    return page(service.host, service.key, x, y);
  }
  static std::string Blank() { return map_page_text::BlankPage(); }
  static int Count(const std::vector<std::string>& loads, const std::string& suffix) {
    int n = 0;
    for (const std::string& load : loads) n += suffix.empty() ? load.empty() : load.ends_with(suffix);
    return n;
  }
  // Whether `window` shows the picture `id` at `area` (sampled).
  bool ShowsPicture(const platform::Window& window, platform::Rect area, int id) {
    const platform::Bitmap& picture = platform::LoadBitmapResource(id);
    platform::Bitmap shot = Screenshot(window);
    for (int y = 3; y < area.height; y += 37)
      for (int x = 5; x < area.width; x += 41)
        if (shot.Pixel(area.x + x, area.y + y) != picture.Pixel(x, y)) return false;
    return true;
  }
  std::vector<std::string> MoveMapArguments(const HeadlessBrowser& browser) {
    std::vector<std::string> out;
    for (const BrowserCall& call : browser.Calls())
      if (call.name == "moveMap" && call.answered) out.push_back(call.arguments[0] + "," + call.arguments[1]);
    return out;
  }
};

TEST_F(MapViewTest, TheEmbeddedMapShowsTheClipsFirstPlaceAndTheMarkerFollowsEachSecond) {
  StartPlayer();
  EXPECT_EQ(PageFile("mymap.html"), Position("mymap.html", "37.392049", "126.958955")) << "written at start";
  EXPECT_TRUE(Embedded().Loads().empty()) << "and not loaded";
  EXPECT_EQ(Embedded().Bounds(), kMapArea);
  OpenAndPlay(ClipWith({}));
  EXPECT_EQ(PageFile("mymap.html"), Position("mymap.html", "37.40100", "127.0000"));
  EXPECT_EQ(Count(Embedded().Loads(), "/zelvik-player/mymap.html"), 1);
  EXPECT_TRUE(Embedded().ShowsPage());
  PlayToSecond(3);
  std::vector<std::string> moves = MoveMapArguments(Embedded());
  ASSERT_FALSE(moves.empty());
  EXPECT_EQ(moves.back(), "37.40130,127.0000");
  EXPECT_EQ(Embedded().Loads().size(), 1u) << "the marker moves without a new page";
  EXPECT_FALSE(player->mapView.mapIsBlank);
}

// The tick runs four times a second: each map gets one call per new place and
// none while the car stands, but a page loaded anew (after a second without
// fix) gets the standing place again.
TEST_F(MapViewTest, EachMapsMarkerIsMovedOncePerNewPlaceAndAgainOnANewPage) {
  StartPlayer();
  const GpsLine standing = Driving(2);
  OpenAndPlay(
      ClipWith({Driving(0), Driving(1), standing, standing, Fix('V', "", ""), standing, standing, Driving(7)}));
  PlayToSecond(3);
  Click(player->mapButton);
  ASSERT_NE(player->mapView.detachedMap, nullptr);
  PlayToSecond(7);
  const std::string p0 = "37.40100,127.0000", p1 = "37.40110,127.0000", p2 = "37.40120,127.0000",
                    p7 = "37.40170,127.0000";
  EXPECT_EQ(MoveMapArguments(Embedded()), (std::vector<std::string>{p0, p1, p2, p2, p7}));
  EXPECT_EQ(MoveMapArguments(Detached()), (std::vector<std::string>{p2, p2, p7}));
}

TEST_F(MapViewTest, ARunWithoutFixWritesBlackPagesOnceAndPaintsThePictureEveryTickUntilTheNextFixLoadsTheMap) {
  StartPlayer();
  std::vector<GpsLine> gps;
  for (int s = 0; s < 3; ++s) gps.push_back(Fix(s == 1 ? '\0' : 'V', "", ""));
  OpenAndPlay(ClipWith(gps));
  EXPECT_EQ(PageFile("mymap.html"), Blank());
  for (int tick = 0; tick < 8; ++tick) {
    // Something else over the map area: the next tick paints the picture again.
    player->GetDC().FillRect(kMapArea, platform::Rgb(255, 0, 0));
    Advance(250);
    ASSERT_LT(PlaybackClock.currentSecond, 3);
    EXPECT_TRUE(ShowsPicture(*player, kMapArea, 314)) << "tick " << tick;
  }
  EXPECT_EQ(Count(Embedded().Loads(), "mymap.html"), 1) << "the black page is given once";
  EXPECT_GE(Count(Embedded().Loads(), ""), 8) << "and taken away for the picture at every tick";
  EXPECT_TRUE(player->mapView.mapIsBlank);

  // The first second with a fix brings the map back, centred there.
  PlayToSecond(3);
  EXPECT_EQ(PageFile("mymap.html"), Position("mymap.html", "37.40130", "127.0000"));
  EXPECT_EQ(Count(Embedded().Loads(), "mymap.html"), 2);
  EXPECT_TRUE(Embedded().ShowsPage());
  EXPECT_FALSE(player->mapView.mapIsBlank);
  PlayToSecond(5);
  EXPECT_EQ(Count(Embedded().Loads(), "mymap.html"), 2) << "then the marker follows on that page";
  EXPECT_EQ(MoveMapArguments(Embedded()).back(), "37.40150,127.0000");
}

// One second without a fix in the middle of a drive, with the detached map open:
// both maps come back at the next second.
TEST_F(MapViewTest, BothMapsComeBackAfterASecondWithoutFix) {
  StartPlayer();
  OpenAndPlay(ClipWith({Driving(0), Driving(1), Driving(2), Fix('V', "", "")}));
  PlayToSecond(1);
  Click(player->mapButton);
  ASSERT_NE(player->mapView.detachedMap, nullptr);
  PlayToSecond(3);
  Advance(250);
  EXPECT_TRUE(ShowsPicture(*player->mapView.detachedMap, CMapDlg::kPictureArea, 316));
  EXPECT_FALSE(Embedded().ShowsPage());
  PlayToSecond(4);
  EXPECT_EQ(PageFile("mymap.html"), Position("mymap.html", "37.40140", "127.0000"));
  EXPECT_EQ(PageFile("mymap2.html"), Position("mymap2.html", "37.40140", "127.0000"));
  EXPECT_TRUE(Embedded().ShowsPage());
  EXPECT_TRUE(Detached().ShowsPage());
  PlayToSecond(6);
  EXPECT_EQ(MoveMapArguments(Embedded()).back(), "37.40160,127.0000");
  EXPECT_EQ(MoveMapArguments(Detached()).back(), "37.40160,127.0000");
}

TEST_F(MapViewTest, StatusLettersOtherThanAAndVNeitherMoveNorBlankTheMaps) {
  StartPlayer();
  OpenAndPlay(ClipWith({Driving(0), Driving(1, 'X'), Driving(2, 'a'), Driving(3, '0')}));
  PlayToSecond(1);
  std::size_t calls = Embedded().Calls().size();
  std::vector<std::string> loads = Embedded().Loads();
  PlayToSecond(3);
  Advance(900);
  ASSERT_EQ(PlaybackClock.currentSecond, 3);
  EXPECT_EQ(Embedded().Calls().size(), calls);
  EXPECT_EQ(Embedded().Loads(), loads);
  EXPECT_TRUE(Embedded().ShowsPage());
  PlayToSecond(4);
  EXPECT_EQ(MoveMapArguments(Embedded()).back(), "37.40140,127.0000");
}

TEST_F(MapViewTest, PositionTextsThatAreNotPlainNumbersNeverReachAPage) {
  StartPlayer();
  const std::pair<std::string, std::string> attempts[] = {
      {"37.4013;alert(1)", "127.0000"}, {"37.4013", "0);x=1;//"}, {"37.4013", "1</script>"},
      {"37.4013", "127'+'1"},           {"", "127.0000"},        {"1e3", "127.0000"}};
  for (const auto& [x, y] : attempts) {
    SCOPED_TRACE(x + " " + y);
    player->mapView.mapIsBlank = false;
    std::ofstream(card / "run" / "zelvik-player" / "mymap.html") << "earlier";
    // At the first second of a clip, and in the middle of one.
    OpenAndPlay(ClipWith({Fix('A', x, y)}));
    EXPECT_EQ(PageFile("mymap.html"), Blank());
    OpenAndPlay(ClipWith({Driving(0), Driving(1), Fix('A', x, y), Fix('A', x, y)}));
    PlayToSecond(2);
    Advance(250);
    EXPECT_TRUE(player->mapView.mapIsBlank);
    EXPECT_EQ(PageFile("mymap.html"), Blank());
  }
  for (const BrowserCall& call : Embedded().Calls())
    for (const std::string& text : call.arguments) EXPECT_EQ(text.find_first_not_of("0123456789.-+"), std::string::npos);
}

// Offline at start, with no tiles of the map's own: the map area says the map
// needs a network (not that the GPS has no fix), the map button only says
// "Check NETWORK OR INTERNET", and when the network comes back, so does the map.
TEST_F(MapViewTest, OfflineWithoutTilesTheMapIsOffUntilTheNetworkComesBack) {
  Backend().SetOnline(false);
  StartPlayer();
  EXPECT_EQ(MessageBoxTexts(), std::vector<std::string>{kOfflineMessage});
  Click(player->mapButton);
  Click(player->mapButton);
  EXPECT_EQ(MessageBoxTexts(), std::vector<std::string>(3, kOfflineMessage));
  EXPECT_EQ(Backend().TopLevels().size(), 1u) << "no map window opens";
  OpenAndPlay(ClipWith({}));
  PlayToSecond(2);
  EXPECT_EQ(PageFile("mymap.html"), Blank());
  EXPECT_EQ(Count(Embedded().Loads(), "mymap.html"), 1);
  EXPECT_TRUE(Embedded().Calls().empty());
  EXPECT_TRUE(ShowsPicture(*player, kMapArea, kOfflinePicture));
  EXPECT_FALSE(ShowsPicture(*player, kMapArea, kNoPositionPicture));

  Click(player->pauseButton);
  Backend().SetOnline(true);
  Backend().RunPending();
  EXPECT_TRUE(player->mapView.networkAvailable);
  EXPECT_EQ(PageFile("mymap.html"), Position("mymap.html", "37.40120", "127.0000")) << "at once, though paused";
  EXPECT_TRUE(Embedded().ShowsPage());
  Click(player->playButton);
  PlayToSecond(4);
  EXPECT_EQ(MoveMapArguments(Embedded()).back(), "37.40140,127.0000");
  Click(player->mapButton);
  EXPECT_NE(player->mapView.detachedMap, nullptr);
  EXPECT_EQ(MessageBoxTexts().size(), 3u) << "the offline box only ever at start and at the map button";
}

// Offline at start with an offline tile file or a tile cache that holds tiles:
// the box says so once, and the map works as it does online.
TEST_F(MapViewTest, OfflineWithTilesOfItsOwnTheMapWorks) {
  platform::MapServiceAddress service = Backend().MapServiceLocation();
  service.offlineTiles = true;
  Backend().SetMapServiceLocation(service);
  Backend().SetOnline(false);
  StartPlayer();
  EXPECT_EQ(MessageBoxTexts(), std::vector<std::string>{kOfflineMessage});
  EXPECT_TRUE(player->mapView.networkAvailable);
  OpenAndPlay(ClipWith({}));
  PlayToSecond(3);
  EXPECT_EQ(PageFile("mymap.html"), Position("mymap.html", "37.40100", "127.0000"));
  EXPECT_EQ(MoveMapArguments(Embedded()).back(), "37.40130,127.0000");
  Click(player->mapButton);
  EXPECT_NE(player->mapView.detachedMap, nullptr);
  EXPECT_EQ(MessageBoxTexts().size(), 1u);
}

// Without a map service (its module missing) no page ever points at one: the
// map area says the map is not installed, and the map button says why.
TEST_F(MapViewTest, WithoutAMapServiceNoPageLoadsFromOneAndTheMapAreaSaysWhy) {
  Backend().SetMapServiceLocation({});
  StartPlayer();
  EXPECT_TRUE(MessageBoxTexts().empty());
  EXPECT_FALSE(fs::exists(card / "run" / "zelvik-player" / "mymap.html"));
  OpenAndPlay(ClipWith({}));
  PlayToSecond(2);
  EXPECT_TRUE(ShowsPicture(*player, kMapArea, kNotInstalledPicture));
  if (fs::exists(card / "run" / "zelvik-player" / "mymap.html")) {
    EXPECT_EQ(PageFile("mymap.html"), Blank());
  }
  EXPECT_TRUE(Embedded().Calls().empty());
  Click(player->mapButton);
  EXPECT_EQ(MessageBoxTexts(),
            std::vector<std::string>{"The map cannot be shown: the player's map module is missing."});
  EXPECT_EQ(player->mapView.detachedMap, nullptr);
  Backend().SetOnline(false);
  Backend().SetOnline(true);
  Backend().RunPending();
  EXPECT_FALSE(player->mapView.networkAvailable);
}

TEST_F(MapViewTest, TheDetachedMapOpensBesideTheMainWindowAndClosesByItsButtonOrASecondPress) {
  StartPlayer();
  player->Move({100, 300, 999, 780});
  OpenAndPlay(ClipWith({}));
  PlayToSecond(4);
  Click(player->mapButton);
  CMapDlg* first = player->mapView.detachedMap.get();
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->IsVisible());
  EXPECT_EQ(first->Bounds(), (platform::Rect{610, 159, 660, 660}));
  EXPECT_EQ(first->closeButton.Bounds(), (platform::Rect{580, 10, 65, 33}));
  EXPECT_EQ(Detached().Bounds(), CMapDlg::kBrowserArea);
  // Its page is centred on the clip's first place; the next tick moves it to the second's.
  EXPECT_EQ(PageFile("mymap2.html"), Position("mymap2.html", "37.40100", "127.0000"));
  EXPECT_TRUE(Detached().ShowsPage());
  Advance(250);
  EXPECT_EQ(MoveMapArguments(Detached()).front(), "37.40140,127.0000");
  PlayToSecond(5);
  EXPECT_EQ(MoveMapArguments(Detached()).back(), "37.40150,127.0000");
  EXPECT_EQ(MoveMapArguments(Embedded()).back(), "37.40150,127.0000");

  Drag(*first, {300, 30}, {340, 60});
  EXPECT_EQ(first->Bounds().TopLeft(), (platform::Point{650, 189}));
  PressKey(platform::Key::Escape);
  PressKey(platform::Key::Enter);
  EXPECT_TRUE(first->IsVisible());

  Click(first->closeButton);
  EXPECT_EQ(player->mapView.detachedMap, nullptr);
  EXPECT_EQ(Backend().TopLevels().size(), 1u);
  Advance(1000);  // the ticks go on with the embedded map alone

  Click(player->mapButton);
  ASSERT_NE(player->mapView.detachedMap, nullptr);
  EXPECT_TRUE(player->mapView.detachedMap->IsVisible());
  EXPECT_EQ(player->mapView.detachedMap->Bounds().TopLeft(), (platform::Point{610, 159}));
  // The window's journey part lies over the button now: it is pressed as the keyboard would.
  player->mapButton.Click();
  EXPECT_EQ(player->mapView.detachedMap, nullptr);
  EXPECT_EQ(Backend().TopLevels().size(), 1u);
  EXPECT_TRUE(MessageBoxTexts().empty());
}

TEST_F(MapViewTest, TheDetachedMapWithoutAPositionShowsItsPictureAndWritesBlackOnlyWhenTheMapsWereNot) {
  StartPlayer();
  Click(player->mapButton);  // no clip: the maps were not blank yet
  ASSERT_NE(player->mapView.detachedMap, nullptr);
  EXPECT_EQ(PageFile("mymap2.html"), Blank());
  EXPECT_TRUE(player->mapView.mapIsBlank);
  OpenAndPlay(ClipWith({Fix('V', "", ""), Fix('V', "", "")}));
  Advance(500);
  CMapDlg& window = *player->mapView.detachedMap;
  EXPECT_TRUE(ShowsPicture(window, CMapDlg::kPictureArea, 316));
  EXPECT_TRUE(ShowsPicture(*player, kMapArea, 314));
  EXPECT_TRUE(ShowsPicture(window, {0, 0, 570, 60}, 165)) << "its skin";
}

TEST_F(MapViewTest, APageFileThatCannotBeWrittenIsSaidOnceAndThePlayerPlaysOn) {
  fs::create_directories(card / "run");
  std::ofstream(card / "run" / "zelvik-player") << "not a folder";
  StartPlayer();
  const std::string message = "Access to " + (card / "run" / "zelvik-player" / "mymap.html").string() + " was denied.";
  EXPECT_EQ(MessageBoxTexts(), std::vector<std::string>{message});
  OpenAndPlay(ClipWith({}));
  PlayToSecond(3);
  OpenAndPlay(ClipWith({Fix('V', "", "")}));
  PlayToSecond(2);
  EXPECT_EQ(MessageBoxTexts(), std::vector<std::string>{message});
  EXPECT_EQ(ElapsedTimeOnScreen(), "00:02");
  EXPECT_FALSE(Embedded().ShowsPage());
}

}  // namespace
