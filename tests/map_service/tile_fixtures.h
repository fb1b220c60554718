#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/map_service/tile_address.h"

// Small tile pictures and tile files made by the tests themselves.

namespace tile_fixtures {

// A 256 x 256 PNG of one colour.
std::string SolidPng(std::uint8_t red, std::uint8_t green, std::uint8_t blue);

struct Tile {
  map_service::TileAddress address;
  std::string data;
};

// Writes an MBTiles file with format png and `tiles`; fails the test when it cannot.
void WriteMbTiles(const std::string& path, const std::vector<Tile>& tiles);

}  // namespace tile_fixtures
