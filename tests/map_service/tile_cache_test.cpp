// The tile cache: a size bound that drops the tiles stored longest ago, kept
// across runs, in a file other MBTiles readers open.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/map_service/mbtiles.h"
#include "platform/map_service/tile_cache.h"

namespace {

using map_service::TileAddress;
using map_service::TileCache;

// Every tile written by Data is this many bytes, so bounds given as multiples of it fix how many
// tiles fit: 3 * kTileBytes holds exactly three.
constexpr std::int64_t kTileBytes = 1000;

// Addresses differ only in x, so i picks a distinct tile on one zoom 16 row; Tile(2) is {16,
// 55002, 25000}.
TileAddress Tile(int i) { return {16, 55000 + i, 25000}; }
// Each tile is one character repeated, shifted by i, so contents differ: Data(2) is 1000 'c' and
// Data(2, 'A') is 1000 'C', which tells a refetched copy from the old one.
std::string Data(int i, char fill = 'a') { return std::string(kTileBytes, static_cast<char>(fill + i)); }

class TileCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The folder is removed first so a leftover from an earlier run with the same process id
    // cannot start the cache non-empty.
    folder_ = std::filesystem::temp_directory_path() / ("zelvik-tile-cache-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder_);
    path_ = (folder_ / "deeper" / "cache.mbtiles").string();  // the folder is made too
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  // Hands back whatever TileCache::Open gave, reporting its error text through EXPECT when it gave
  // nothing.
  std::unique_ptr<TileCache> Open(std::int64_t maxBytes) {
    std::string error;
    auto cache = TileCache::Open(path_, maxBytes, error);
    EXPECT_TRUE(cache) << error;
    return cache;
  }

  // An empty string means the tile is not held; Data never returns one, so the two cannot be
  // confused.
  static std::string Held(TileCache& cache, int i) {
    const auto entry = cache.Find(Tile(i));
    return entry ? entry->data : "";
  }

  std::filesystem::path folder_;
  std::string path_;
};

TEST_F(TileCacheTest, StaysWithinItsBoundDroppingTheTilesStoredLongestAgo) {
  auto cache = Open(3 * kTileBytes);
  for (int i = 0; i < 5; ++i) {
    // Expiry times 100 to 104 rise with i, and each store keeps the total within three tiles:
    // storing tile 3 drops tile 0, storing tile 4 drops tile 1.
    ASSERT_TRUE(cache->Store(Tile(i), Data(i), 100 + i));
    EXPECT_LE(cache->StoredBytes(), 3 * kTileBytes);
  }
  EXPECT_EQ(Held(*cache, 0), "");
  EXPECT_EQ(Held(*cache, 1), "");
  for (int i = 2; i < 5; ++i) EXPECT_EQ(Held(*cache, i), Data(i)) << i;
  EXPECT_EQ(cache->Find(Tile(4))->expires, 104);

  // Fetched again, tile 2 is the newest: tile 3 goes first now.
  ASSERT_TRUE(cache->Store(Tile(2), Data(2, 'A'), 200));
  // Tile 5 expires at 105, earlier than tile 2's 200, yet tile 3 is the one dropped: what counts
  // is when a tile was stored, not when it expires.
  ASSERT_TRUE(cache->Store(Tile(5), Data(5), 105));
  EXPECT_EQ(Held(*cache, 3), "");
  EXPECT_EQ(Held(*cache, 2), Data(2, 'A'));
  // Storing tile 2 again replaced its bytes instead of adding them, so three tiles still make 3000
  // bytes.
  EXPECT_EQ(cache->StoredBytes(), 3 * kTileBytes);

  // Larger than the whole cache: not kept, nothing dropped for it.
  ASSERT_TRUE(cache->Store(Tile(9), std::string(4 * kTileBytes, 'x'), 100));
  // Four thousand bytes exceed the 3000-byte bound on their own.
  EXPECT_EQ(Held(*cache, 9), "");
  EXPECT_EQ(Held(*cache, 4), Data(4));
}

TEST_F(TileCacheTest, KeepsItsTilesAcrossRunsAndShrinksToASmallerBound) {
  {
    // The scope closes the cache, so the next Open can only find the four tiles in the file on
    // disk.
    auto cache = Open(10 * kTileBytes);
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(cache->Store(Tile(i), Data(i), 100));
  }
  {
    auto cache = Open(10 * kTileBytes);
    EXPECT_EQ(cache->StoredBytes(), 4 * kTileBytes);
    EXPECT_EQ(Held(*cache, 0), Data(0));
  }
  // A smaller bound takes effect as soon as the cache opens: of the four tiles stored in order,
  // the earliest go until 2000 bytes remain.
  auto cache = Open(2 * kTileBytes);
  EXPECT_EQ(cache->StoredBytes(), 2 * kTileBytes);
  EXPECT_EQ(Held(*cache, 1), "");
  EXPECT_EQ(Held(*cache, 3), Data(3));
}

TEST_F(TileCacheTest, IsAnOrdinaryMbTilesFile) {
  const TileAddress north{5, 17, 3};
  // At zoom 5 there are 32 rows, and 32 - 1 - 3 = 28, so each tile's row is the other's row
  // counted from the south; a reader that flips rows the same way as the cache finds each at its
  // own address.
  const TileAddress south{5, 17, 28};  // the same row counted from the other end
  {
    auto cache = Open(10 * kTileBytes);
    ASSERT_TRUE(cache->Store(north, "north", 100));
    ASSERT_TRUE(cache->Store(south, "south", 100));
  }
  std::string error;
  auto reader = map_service::MbTilesReader::Open(path_, error);
  ASSERT_TRUE(reader) << error;
  EXPECT_EQ(reader->Tile(north), "north");
  EXPECT_EQ(reader->Tile(south), "south");
  // The cache writes the metadata an MBTiles reader looks for.
  EXPECT_EQ(reader->Metadata("format"), "png");
  EXPECT_TRUE(reader->Metadata("name").has_value());
}

}  // namespace
