#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/map_service/map_settings.h"
#include "platform/map_service/tile_address.h"

namespace map_service {

class MbTilesReader;
class TileCache;

// The map's tiles for a program that waits for them (a report drawn once), from
// the sources the map service asks, in its order: the offline tile file, the
// tile cache while its copy is fresh, the tile server when the caller is online
// (what it gives is kept in the cache), then a stale cached copy.
class TileSources {
 public:
  // Problems with a source are said on `messages`, one line each; the others are still used.
  TileSources(const MapSettings& settings, std::ostream& messages);
  ~TileSources();
  TileSources(const TileSources&) = delete;
  TileSources& operator=(const TileSources&) = delete;

  // The bytes of each tile asked for (a PNG, JPEG or WebP picture), in the
  // order asked; nothing where no source has one. With `online`, the tiles
  // missing are asked of the tile server all at once, and what has not come
  // within `wait` stays missing.
  std::vector<std::optional<std::string>> Tiles(const std::vector<TileAddress>& tiles, bool online,
                                                std::chrono::milliseconds wait);

  const MapSettings& Settings() const { return settings_; }

 private:
  MapSettings settings_;
  std::ostream& messages_;
  std::unique_ptr<MbTilesReader> offline_;
  std::unique_ptr<TileCache> cache_;
  bool cacheWriteFailed_ = false;
};

}  // namespace map_service
