/*
 * Makes MBTiles test files through MbTilesWriter: name and png format, each tile put at its
 * address, then finished.
 */
#include "tests/map_service/tile_fixtures.h"

#include <gtest/gtest.h>

#include "platform/map_service/mbtiles.h"

namespace tile_fixtures {

// An ASSERT failing here returns from this function only; the calling test carries on, already
// marked failed.
void WriteMbTiles(const std::string& path, const std::vector<Tile>& tiles) {
  std::string error;
  auto writer = map_service::MbTilesWriter::Create(path, {{"name", "test tiles"}, {"format", "png"}}, error);
  ASSERT_TRUE(writer) << error;
  for (const Tile& tile : tiles) ASSERT_TRUE(writer->Put(tile.address, tile.data));
  // Finish gets its own check because completing the file can fail even after every Put succeeded.
  ASSERT_TRUE(writer->Finish(error)) << error;
}

}  // namespace tile_fixtures
