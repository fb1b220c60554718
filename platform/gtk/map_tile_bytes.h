#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/map_tiles.h"

namespace platform::gtk {

// The map's tile sources as the map's module hands them over: each tile's
// picture file as it is stored or served.
class MapTileBytes {
 public:
  virtual ~MapTileBytes() = default;
  // Each tile's bytes in the order asked, nothing where no source has one; the
  // tile server is asked only when `online`.
  virtual std::vector<std::optional<std::string>> Tiles(const std::vector<MapTileName>& tiles, bool online) = 0;
  virtual std::string Attribution() const = 0;
};

}  // namespace platform::gtk
