// The map as the player shows it on the real desktop: the page written by the
// player's page generator, loaded by its browser, served by its own map service
// from an offline tile file given on the command line, and moved through its
// script bridge. The screen is read back.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "map/explorer1.h"
#include "map/map_pages.h"
#include "map/map_position.h"
#include "map/web_page.h"
#include "platform/backend.h"
#include "platform/window.h"
#include "tests/gtk/real_display.h"
#include "tests/map_service/solid_tile_map.h"

namespace {

namespace fs = std::filesystem;
using namespace solid_tile_map;

constexpr int kWaitMs = 30000;
constexpr int kCanvasWidth = 355;  // the embedded page's canvas
constexpr int kCanvasHeight = 357;
constexpr platform::Rect kBrowserPlace{0, 0, 356, 363};

// The folder the user's settings, cache and runtime folders lie in for this run.
fs::path& UserFolder() {
  static fs::path folder = fs::temp_directory_path() / ("zelvik-map-display-" + std::to_string(::getpid()));
  return folder;
}

class MapBrowserDisplayTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The key file keeps the service off the internet and without a cache.
    fs::create_directories(UserFolder() / "config" / "zelvik-player");
    std::ofstream(UserFolder() / "config" / "zelvik-player" / "map.conf") << "[map]\ntile-url=\ncache-size-mb=0\n";
    const std::string tiles = (UserFolder() / "tiles.mbtiles").string();
    tile_fixtures::WriteMbTiles(tiles, Tiles());

    platform::InstallBackend(platform::CreateDesktopBackend({tiles}));
  }
  static void TearDownTestSuite() { platform::InstallBackend(nullptr); }

  void SetUp() override {
    ASSERT_TRUE(top.CreateTopLevel(nullptr, {0, 0, 400, 400}, true));
    ASSERT_TRUE(browser.Create(top, kBrowserPlace, 1012));
  }
  void TearDown() override { top.Destroy(); }

  // The view's pixels on the screen.
  static PixelReader Screen() {
    auto shot = std::make_shared<platform::Bitmap>(real_display::ReadScreen(kBrowserPlace));
    return [shot](int x, int y) {
      platform::Colour c = shot->Pixel(x, y);
      return Rgb{platform::RedOf(c), platform::GreenOf(c), platform::BlueOf(c)};
    };
  }

  // Waits until the screen shows the map centred on `centre` with the pin at `pin`.
  static void ExpectMapShows(const GlobalPixel& centre, const GlobalPixel& pin) {
    const GlobalPixel origin = Origin(centre, kCanvasWidth, kCanvasHeight);
    const int pinX = static_cast<int>(std::lround(pin.x - origin.x));
    const int pinY = static_cast<int>(std::lround(pin.y - origin.y));
    bool shown = real_display::RunUntil(
        [&] {
          PixelReader at = Screen();
          return TilesInPlace(at, kCanvasWidth, kCanvasHeight, origin, pin).misplaced == 0 && PinAt(at, pinX, pinY);
        },
        kWaitMs);
    std::ostringstream report;
    PixelReader at = Screen();
    Placement placement = TilesInPlace(at, kCanvasWidth, kCanvasHeight, origin, pin, &report);
    EXPECT_TRUE(shown) << report.str() << "pin: " << at(pinX, pinY - 12);
    EXPECT_GT(placement.checked, 100);
  }

  platform::Window top;
  CExplorer1 browser;
  CWebPage bridge;
};

TEST_F(MapBrowserDisplayTest, ThePageCentresOnItsPlaceWithAMarkerAndMoveMapMovesThemAlong) {
  // A longitude above 180 loses 360, at load and in moveMap.
  WritePositionPage(EmbeddedMapPage, *MapPosition::FromTexts(u"37.392049", u"486.958955"));
  browser.Navigate(MapPageFile(EmbeddedMapPage));
  ASSERT_TRUE(real_display::RunUntil([&] { return browser.Document()->HasFunction("moveMap"); }, kWaitMs));
  const GlobalPixel home = Project(kHomeLatitude, kHomeLongitude);
  ExpectMapShows(home, home);

  ASSERT_TRUE(bridge.BindDocument(browser.Document()));
  // The window's own functions are not the page's.
  EXPECT_FALSE(bridge.CallScript("moveTo", u"37.392049", u"126.967555"));
  EXPECT_FALSE(bridge.CallScript("alert", u"37.392049", u"126.967555"));
  // Well inside the view, the pin moves on the map as it stands; no pin is left at home.
  EXPECT_TRUE(bridge.CallScript("moveMap", u"37.392049", u"486.967555"));
  const GlobalPixel east = Project(kHomeLatitude, kEastLongitude);
  ExpectMapShows(home, east);
  const GlobalPixel origin = Origin(home, kCanvasWidth, kCanvasHeight);
  EXPECT_FALSE(PinAt(Screen(), static_cast<int>(std::lround(home.x - origin.x)),
                     static_cast<int>(std::lround(home.y - origin.y))));
  // Near the edge, the map is centred on the pin again.
  EXPECT_TRUE(bridge.CallScript("moveMap", u"37.392049", u"486.971855"));
  const GlobalPixel farEast = Project(kHomeLatitude, kFarEastLongitude);
  ExpectMapShows(farEast, farEast);
}

}  // namespace

int main(int argc, char** argv) {
  // The user's settings and runtime folder of this run, before GLib first looks
  // them up. (The cache folder stays: GStreamer keeps its plugin registry there.)
  fs::remove_all(UserFolder());
  setenv("XDG_CONFIG_HOME", (UserFolder() / "config").c_str(), 1);
  setenv("XDG_RUNTIME_DIR", (UserFolder() / "run").c_str(), 1);
  setenv("GSETTINGS_BACKEND", "memory", 1);
  ::testing::InitGoogleTest(&argc, argv);
  int status = RUN_ALL_TESTS();
  fs::remove_all(UserFolder());
  return status;
}
