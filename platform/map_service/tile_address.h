#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace map_service {

inline constexpr int kMaxZoom = 19;

// One map tile of the Web Mercator grid as the map asks for it: x grows
// eastwards, y southwards, both from 0 to 2^zoom - 1.
struct TileAddress {
  int zoom = 0;
  std::int64_t x = 0;
  std::int64_t y = 0;

  friend bool operator==(const TileAddress&, const TileAddress&) = default;
  friend auto operator<=>(const TileAddress&, const TileAddress&) = default;
};

bool IsValidTile(const TileAddress& tile);

// "Z/X/Y.png" with plain decimal numbers in range, and nothing else.
std::optional<TileAddress> ParseTileName(std::string_view name);

// The row number an MBTiles file stores the tile under: its rows count from the south.
std::int64_t TmsRow(const TileAddress& tile);

}  // namespace map_service
