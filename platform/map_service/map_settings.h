#pragma once

#include <cstdint>
#include <ostream>
#include <string>

namespace map_service {

inline constexpr const char* kOpenStreetMapTiles = "https://tile.openstreetmap.org/{z}/{x}/{y}.png";
inline constexpr const char* kOpenStreetMapAttribution = "\u00a9 OpenStreetMap contributors";
inline constexpr std::int64_t kDefaultCacheMegabytes = 200;

// Where the map's tiles come from.
struct MapSettings {
  // An MBTiles file asked first; empty for none.
  std::string offlineTileFile;
  // The tile server, with {z}, {x} and {y} in place of the numbers; empty: never go online.
  std::string tileUrlTemplate = kOpenStreetMapTiles;
  // Shown on the map as the tiles' licence asks (plain text).
  std::string attribution = kOpenStreetMapAttribution;
  // The cache of fetched tiles and the bound on its tiles' bytes (0: keep none).
  std::string cacheFile;
  std::int64_t cacheBytes = kDefaultCacheMegabytes * 1024 * 1024;
};

// $XDG_CONFIG_HOME/zelvik-player/map.conf
std::string DefaultMapSettingsFile();
// $XDG_CACHE_HOME/zelvik-player/map-tiles.mbtiles
std::string DefaultTileCacheFile();

// The settings of the key file at `path`, group [map]:
//   offline-tiles  an MBTiles file; "~/" is the home folder, a relative path is
//                  taken from the key file's folder
//   tile-url       the tile server's URL template (http or https); empty: offline only
//   attribution    the text shown for the tiles' source
//   cache-size-mb  the cache's bound in megabytes; 0 keeps no tiles
// A missing file gives the defaults silently. A file that cannot be read gives
// the defaults, a value that is wrong keeps that value's default, an unknown key
// is ignored: each with one line on `messages`.
MapSettings LoadMapSettings(const std::string& path, std::ostream& messages);

}  // namespace map_service
