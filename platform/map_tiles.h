#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/raster/bitmap.h"

namespace platform {

// A tile of the Web Mercator map grid: x grows eastwards and y southwards, both
// from 0 to 2^zoom - 1.
struct MapTileName {
  int zoom = 0;
  long long x = 0;
  long long y = 0;
};

// The map's tiles for a picture drawn once, from the same sources as the map:
// the offline tile file, the tile cache, and the tile server only while the
// computer is online.
class MapTileSource {
 public:
  virtual ~MapTileSource() = default;
  // Each tile's picture, in the order asked; nothing where no source has one.
  // Waits a few seconds at most for the tile server.
  virtual std::vector<std::optional<Bitmap>> Tiles(const std::vector<MapTileName>& tiles) = 0;
  // What the tiles' licence asks to be shown with them (plain text).
  virtual std::string Attribution() const = 0;
};

// The user's map settings' tile sources (a non-empty `offlineTileFile` replaces
// theirs); null when the map cannot be loaded (said on the error stream).
std::unique_ptr<MapTileSource> OpenMapTiles(const std::string& offlineTileFile);

}  // namespace platform
