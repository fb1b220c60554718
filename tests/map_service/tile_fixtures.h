#pragma once

#include <string>
#include <vector>

#include "platform/map_service/tile_address.h"

// Small tile files made by the tests themselves.

namespace tile_fixtures {

struct Tile {
  map_service::TileAddress address;
  std::string data;
};

// Writes an MBTiles file with format png and `tiles`; fails the test when it cannot.
void WriteMbTiles(const std::string& path, const std::vector<Tile>& tiles);

}  // namespace tile_fixtures
