#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/map_service/sqlite_db.h"
#include "platform/map_service/tile_address.h"

namespace map_service {

// The tiles fetched from the tile server, kept in an MBTiles file with one more
// column: when each tile should be asked for again. The tiles' bytes stay within
// a bound; when a new tile would pass it, the tiles stored longest ago go first.
class TileCache {
 public:
  // Opens or creates the cache file (and its folder). A cache that already holds
  // more than `maxBytes` is trimmed at once. nullptr with `error` on failure.
  static std::unique_ptr<TileCache> Open(const std::string& path, std::int64_t maxBytes, std::string& error);

  struct Entry {
    std::string data;
    std::int64_t expires = 0;  // seconds since 1970
  };
  std::optional<Entry> Find(const TileAddress& tile);

  // Keeps the tile, replacing an older copy, then trims. A tile larger than the
  // whole bound is not kept. False only when the file could not be written.
  bool Store(const TileAddress& tile, std::string_view data, std::int64_t expires);

  // The bytes of all tiles kept.
  std::int64_t StoredBytes() const { return storedBytes_; }

 private:
  TileCache(SqliteDb db, std::int64_t maxBytes);
  bool Trim();

  SqliteDb db_;
  std::int64_t maxBytes_;
  std::int64_t storedBytes_ = 0;
};

}  // namespace map_service
