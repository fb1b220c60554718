#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/map_service/sqlite_db.h"
#include "platform/map_service/tile_address.h"

// MBTiles files: one SQLite database with a `tiles` table (zoom_level,
// tile_column, tile_row, tile_data; rows counted from the south) and a
// `metadata` table of name and value texts.

namespace map_service {

// A tile larger than this is no map tile (a 256-pixel picture is some tens of
// kilobytes): it is neither read nor served.
inline constexpr std::int64_t kLargestTile = 2 << 20;

// A file's own text said in a message: printable ASCII, anything else as '?',
// at most 64 characters.
std::string PrintableText(std::string_view text);

class MbTilesReader {
 public:
  // Opens an existing file read-only. Gives nullptr and says why in `error` when
  // the file cannot be read as raster tiles the map can show.
  static std::unique_ptr<MbTilesReader> Open(const std::string& path, std::string& error);

  // The tile's bytes; nothing for a place without a tile, or for a tile larger
  // than kLargestTile, which sets `tooLarge` when given.
  std::optional<std::string> Tile(const TileAddress& tile, bool* tooLarge = nullptr);
  std::optional<std::string> Metadata(std::string_view name);

 private:
  explicit MbTilesReader(SqliteDb db);

  SqliteDb db_;
  Statement tileQuery_;
};

using MbTilesMetadata = std::vector<std::pair<std::string, std::string>>;

// Writes a new tile file in one transaction.
class MbTilesWriter {
 public:
  // Creates `path` anew (a file already there is replaced) with the tables and `metadata`.
  static std::unique_ptr<MbTilesWriter> Create(const std::string& path, const MbTilesMetadata& metadata,
                                               std::string& error);

  bool Put(const TileAddress& tile, std::string_view data);
  // Commits the tiles; the file is complete only after this returned true.
  bool Finish(std::string& error);

 private:
  explicit MbTilesWriter(SqliteDb db);

  SqliteDb db_;
  Statement insert_;
};

}  // namespace map_service
