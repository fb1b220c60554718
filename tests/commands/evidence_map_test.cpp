// The street map behind the report's route comes from the map's tile sources:
// an offline tile file made here, each tile of its own colour, so the report
// read back by pdftoppm shows whether each tile lies in its place.

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "evidence/evidence_report.h"
#include "evidence/report_map.h"
#include "platform/map_service/tile_images.h"
#include "tests/commands/card_fixture.h"
#include "tests/map_service/tile_fixtures.h"
#include "tests/support/ppm_command.h"

namespace commands {
namespace {

constexpr platform::Colour kRouteRed = platform::Rgb(0xD0, 0x30, 0x30);

// Each tile's own colour, told apart from its neighbours and from the route's red.
platform::Colour TileColour(long long x, long long y) {
  return platform::Rgb(0x20 + static_cast<int>(x % 3) * 0x30, 0xB0, 0x30 + static_cast<int>(y % 3) * 0x50);
}

bool Near(platform::Colour a, platform::Colour b) {
  return std::abs(platform::RedOf(a) - platform::RedOf(b)) <= 6 &&
         std::abs(platform::GreenOf(a) - platform::GreenOf(b)) <= 6 &&
         std::abs(platform::BlueOf(a) - platform::BlueOf(b)) <= 6;
}

std::vector<GeoPosition> TrackOf(const fs::path& gpx) {
  std::vector<GeoPosition> route;
  const std::string text = ReadAll(gpx);
  double latitude = 0, longitude = 0;
  for (std::size_t at = text.find("<trkpt "); at != std::string::npos; at = text.find("<trkpt ", at + 1))
    if (std::sscanf(text.c_str() + at, "<trkpt lat=\"%lf\" lon=\"%lf\"", &latitude, &longitude) == 2)
      route.push_back({latitude, longitude});
  return route;
}

class EvidenceMapTest : public CardTest {
 protected:
  ProgramRun MakePackage(const std::string& name) {
    return RunPlayer({"evidence", ClipPath(Clips()[0]).string(), "--at", "12", "--before", "6", "--after", "6", "-o",
                      (Root() / name).string()});
  }
  static std::string ReportText(const std::string& name) {
    return RunProgram({"pdftotext", "-layout", (Root() / name / "report.pdf").string(), "-"}).out;
  }
};

TEST_F(EvidenceMapTest, TheRouteLiesOnTheOfflineTilesOfItsPlaceAndWithoutThemTheReportSaysSo) {
  const ProgramRun plain = MakePackage("no-map");
  ASSERT_EQ(plain.status, 0) << plain.err;
  EXPECT_NE(ReportText("no-map").find("map not available"), std::string::npos);

  // Tiles of the route's place at the zoom the report shows it at, and around it.
  const std::vector<GeoPosition> route = TrackOf(Root() / "no-map" / "track.gpx");
  ASSERT_GE(route.size(), 2u);
  const ReportRect place = ReportRoutePlace();
  const RouteView view = ViewOfRoute(route, place.width, place.height, kRouteInset);
  const double worldTiles = std::ldexp(1.0, view.zoom);
  const long long centreX = static_cast<long long>(view.centreX * worldTiles);
  const long long centreY = static_cast<long long>(view.centreY * worldTiles);
  std::vector<tile_fixtures::Tile> tiles;
  for (long long x = centreX - 3; x <= centreX + 3; ++x)
    for (long long y = centreY - 2; y <= centreY + 2; ++y) {
      const platform::Colour c = TileColour(x, y);
      tiles.push_back({{view.zoom, x, y},
                       map_service::SolidTilePng(static_cast<std::uint8_t>(platform::RedOf(c)),
                                                 static_cast<std::uint8_t>(platform::GreenOf(c)),
                                                 static_cast<std::uint8_t>(platform::BlueOf(c)))});
    }
  const fs::path config = Root() / "config-offline";
  fs::create_directories(config / "zelvik-player");
  tile_fixtures::WriteMbTiles((Root() / "tiles.mbtiles").string(), tiles);
  WriteAll(config / "zelvik-player" / "map.conf",
           "[map]\ntile-url=\ncache-size-mb=0\noffline-tiles=" + (Root() / "tiles.mbtiles").string() + "\n");
  const std::string ownConfig = ::getenv("XDG_CONFIG_HOME");
  ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
  const ProgramRun mapped = MakePackage("map");
  ::setenv("XDG_CONFIG_HOME", ownConfig.c_str(), 1);
  ASSERT_EQ(mapped.status, 0) << mapped.err;

  const std::string text = ReportText("map");
  EXPECT_EQ(text.find("map not available"), std::string::npos) << text;
  EXPECT_NE(text.find("Map: \u00a9 OpenStreetMap contributors"), std::string::npos) << text;

  // Two pixels of the page a point, as the map's picture has them.
  const platform::Bitmap page = PictureFromCommand("pdftoppm -r 144 -f 2 -singlefile '" +
                                                   (Root() / "map" / "report.pdf").string() + "' 2>/dev/null");
  ASSERT_EQ(page.Width(), 595 * 2);
  // Near the frame's corners and edges, where no line or text is drawn, each
  // pixel has the colour of the tile under that place.
  const double worldPixels = 256 * worldTiles;
  for (const auto& [px, py] : {std::pair{4.0, 4.0}, {place.width - 4, 4.0}, {4.0, place.height / 2},
                               {place.width - 4, place.height / 2}, {place.width / 2, 4.0}}) {
    SCOPED_TRACE(std::to_string(px) + ", " + std::to_string(py));
    double worldX = view.centreX * worldPixels + (px - place.width / 2) * kMapPixelsPerPoint;
    double worldY = view.centreY * worldPixels + (py - place.height / 2) * kMapPixelsPerPoint;
    // A pixel a few pixels away from a tile's edge, whatever the rounding.
    auto clear = [](double& world, double& points) {
      if (std::fmod(world, 256) < 4) world += 6, points += 6 / kMapPixelsPerPoint;
      if (std::fmod(world, 256) > 252) world -= 6, points -= 6 / kMapPixelsPerPoint;
    };
    double x = px, y = py;
    clear(worldX, x), clear(worldY, y);
    const platform::Colour expected = TileColour(static_cast<long long>(worldX / 256), static_cast<long long>(worldY / 256));
    const platform::Colour shown = page.Pixel(static_cast<int>((place.x + x) * 2), static_cast<int>((place.y + y) * 2));
    EXPECT_TRUE(Near(shown, expected)) << std::hex << shown << " instead of " << expected;
  }
  // The route is drawn over the map.
  int red = 0;
  for (int y = static_cast<int>(place.y * 2); y < static_cast<int>((place.y + place.height) * 2); ++y)
    for (int x = static_cast<int>(place.x * 2); x < static_cast<int>((place.x + place.width) * 2); ++x)
      red += Near(page.Pixel(x, y), kRouteRed);
  EXPECT_GT(red, 40);
}

}  // namespace
}  // namespace commands
