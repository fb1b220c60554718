// The demo card's offline map: an MBTiles file the map service reads, with the
// drives' roads drawn where their GPS lines put them, and nothing far away.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <numbers>
#include <sstream>

#include "platform/map_service/mbtiles.h"
#include "tests/support/png_picture.h"
#include "tools/card/card_plan.h"
#include "tools/card/map_tiles.h"

namespace {

namespace fs = std::filesystem;

struct Place {
  double latitude, longitude;
};

// Web Mercator pixels of the whole map at `zoom`.
void ToPixels(const Place& place, int zoom, double& x, double& y) {
  const double size = 256.0 * (1 << zoom);
  const double sinLat = std::sin(place.latitude * std::numbers::pi / 180.0);
  x = size * (place.longitude + 180.0) / 360.0;
  y = size * (0.5 - std::log((1 + sinLat) / (1 - sinLat)) / (4 * std::numbers::pi));
}

// The colour at (x, y) of a PNG tile as 0xRRGGBB, or -1 when it is no 256 x 256 PNG.
long PixelOf(const std::string& tile, int x, int y) {
  const platform::Bitmap picture = png_picture::Decode(tile);
  if (picture.Width() != 256 || picture.Height() != 256) return -1;
  return static_cast<long>(picture.Pixel(x, y));
}

bool NearColour(long colour, long expected) {
  for (int shift : {0, 8, 16}) {
    if (std::abs(((colour >> shift) & 0xFF) - ((expected >> shift) & 0xFF)) > 24) return false;
  }
  return true;
}

TEST(DemoMapTiles, AnOfflineTileFileWithTheDrivesRoadsAndOnlyTheirSurroundings) {
  const fs::path folder = fs::temp_directory_path() / ("zelvik-demo-map-" + std::to_string(::getpid()));
  fs::create_directories(folder);
  const std::string path = (folder / card::kMapTilesFileName).string();
  const std::vector<card::PlannedClip> clips = card::PlanCard({});
  std::ostringstream report;
  ASSERT_EQ(card::WriteMapTiles(path, clips, report), "");
  EXPECT_NE(report.str().find(card::kMapTilesFileName), std::string::npos);

  std::string error;
  auto tiles = map_service::MbTilesReader::Open(path, error);
  ASSERT_TRUE(tiles) << error;
  EXPECT_EQ(tiles->Metadata("format"), "png");
  EXPECT_EQ(tiles->Metadata("minzoom"), "12");
  EXPECT_EQ(tiles->Metadata("maxzoom"), "16");
  EXPECT_FALSE(tiles->Metadata("name").value_or("").empty());
  double west = 0, south = 0, east = 0, north = 0;
  ASSERT_EQ(std::sscanf(tiles->Metadata("bounds").value_or("").c_str(), "%lf,%lf,%lf,%lf", &west, &south, &east, &north),
            4);

  // Every place a drive reports lies on a drawn road, at every zoom.
  int places = 0;
  for (const card::PlannedClip& clip : clips) {
    if (!clip.hasDataFile || clip.kind == card::ClipKind::Parking) continue;
    for (const card::PlannedGps& gps : card::PlanDrive(clip.MakeDrive()).gps) {
      if (gps.status != 'A') continue;
      const Place place{std::stod(gps.latitudeText), std::stod(gps.longitudeText)};
      EXPECT_TRUE(place.latitude >= south && place.latitude <= north && place.longitude >= west &&
                  place.longitude <= east);
      ++places;
      for (int zoom = card::kMapMinZoom; zoom <= card::kMapMaxZoom; ++zoom) {
        double x = 0, y = 0;
        ToPixels(place, zoom, x, y);
        const map_service::TileAddress address{zoom, static_cast<std::int64_t>(x / 256), static_cast<std::int64_t>(y / 256)};
        const auto tile = tiles->Tile(address);
        ASSERT_TRUE(tile) << clip.clipName << " zoom " << zoom;
        const long colour = PixelOf(*tile, static_cast<int>(x) % 256, static_cast<int>(y) % 256);
        EXPECT_TRUE(NearColour(colour, 0xfcd68a)) << clip.clipName << " zoom " << zoom << ": " << std::hex << colour;
      }
    }
  }
  EXPECT_GT(places, 300);

  // Far from every road there is nothing: the file stays small.
  double x = 0, y = 0;
  ToPixels({north, east}, card::kMapMaxZoom, x, y);
  EXPECT_FALSE(tiles->Tile({card::kMapMaxZoom, static_cast<std::int64_t>(x / 256) + card::kMapTileMargin + 2,
                            static_cast<std::int64_t>(y / 256)}));
  EXPECT_FALSE(tiles->Tile({card::kMapMinZoom - 1, 0, 0}));
  EXPECT_LT(fs::file_size(path), 2u * 1024 * 1024);
  tiles.reset();

  // A card whose one drive never leaves the tunnel has no map, not the last card's.
  EXPECT_EQ(card::WriteMapTiles(path, card::PlanCard({1, 1, 1}), report), "");
  EXPECT_FALSE(fs::exists(path));
  fs::remove_all(folder);
}

}  // namespace
