// Tiles for a picture drawn once: the same sources in the same order as the
// map service, waited for, and a tile server that cannot be reached costs no
// tile a source has.

#include <gtest/gtest.h>
#include <glib.h>

#include <chrono>
#include <filesystem>
#include <sstream>

#include <unistd.h>

#include "platform/map_service/tile_cache.h"
#include "platform/map_service/tile_images.h"
#include "platform/map_service/tile_sources.h"
#include "tests/map_service/tile_fixtures.h"

namespace {

namespace fs = std::filesystem;
using map_service::TileAddress;

TEST(WaitedTilesTest, OfflineFileThenCacheThenAStaleCopyWhenTheServerGivesNothing) {
  const fs::path folder = fs::temp_directory_path() / ("zelvik-waited-tiles-" + std::to_string(::getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder);
  const TileAddress inFile{12, 100, 200}, fresh{12, 101, 200}, stale{12, 102, 200}, nowhere{12, 103, 200};
  const std::string filePicture = map_service::SolidTilePng(200, 30, 30);
  tile_fixtures::WriteMbTiles((folder / "offline.mbtiles").string(), {{inFile, filePicture}});
  const std::int64_t now = g_get_real_time() / G_USEC_PER_SEC;
  {
    std::string error;
    auto cache = map_service::TileCache::Open((folder / "cache.mbtiles").string(), 1 << 20, error);
    ASSERT_TRUE(cache) << error;
    ASSERT_TRUE(cache->Store(inFile, "cached, not the file's", now + 3600));
    ASSERT_TRUE(cache->Store(fresh, map_service::SolidTilePng(30, 200, 30), now + 3600));
    ASSERT_TRUE(cache->Store(stale, map_service::SolidTilePng(30, 30, 200), now - 3600));
  }
  map_service::MapSettings settings;
  settings.offlineTileFile = (folder / "offline.mbtiles").string();
  settings.cacheFile = (folder / "cache.mbtiles").string();
  // Port 1 of the loopback address: refused at once.
  settings.tileUrlTemplate = "http://127.0.0.1:1/{z}/{x}/{y}.png";
  std::ostringstream messages;
  map_service::TileSources sources(settings, messages);

  for (const bool online : {false, true}) {
    SCOPED_TRACE(online ? "online" : "offline");
    const auto tiles = sources.Tiles({inFile, fresh, stale, nowhere, {40, 0, 0}}, online, std::chrono::seconds(5));
    ASSERT_EQ(tiles.size(), 5u);
    EXPECT_EQ(tiles[0], filePicture);
    EXPECT_EQ(tiles[1], map_service::SolidTilePng(30, 200, 30));
    EXPECT_EQ(tiles[2], map_service::SolidTilePng(30, 30, 200));
    EXPECT_FALSE(tiles[3]);
    EXPECT_FALSE(tiles[4]);  // no such tile
  }
  EXPECT_EQ(messages.str(), "");
  fs::remove_all(folder);
}

}  // namespace
