#include "platform/map_service/tile_cache.h"

#include <filesystem>

#include "platform/map_service/mbtiles.h"

namespace map_service {
namespace {

// auto_vacuum must come before the first table: the file then shrinks as tiles
// are dropped. WAL lets a second player read while this one writes.
constexpr const char* kSchema =
    "PRAGMA auto_vacuum = FULL;"
    "PRAGMA journal_mode = WAL;"
    "PRAGMA synchronous = NORMAL;"
    "CREATE TABLE IF NOT EXISTS metadata (name TEXT PRIMARY KEY, value TEXT);"
    "CREATE TABLE IF NOT EXISTS tiles (zoom_level INTEGER NOT NULL, tile_column INTEGER NOT NULL,"
    " tile_row INTEGER NOT NULL, tile_data BLOB NOT NULL, expires INTEGER NOT NULL DEFAULT 0,"
    " PRIMARY KEY (zoom_level, tile_column, tile_row));";

// Written only into a file that proved to be a tile cache.
constexpr const char* kMetadata =
    "INSERT OR IGNORE INTO metadata (name, value) VALUES"
    " ('name', 'Zelvik Player tile cache'), ('format', 'png'), ('type', 'baselayer');";

constexpr const char* kKeyCondition = "zoom_level = ?1 AND tile_column = ?2 AND tile_row = ?3";

void BindKey(Statement& statement, const TileAddress& tile) {
  statement.Bind(1, tile.zoom).Bind(2, tile.x).Bind(3, TmsRow(tile));
}

// Rolls back whatever a transaction did unless it was committed.
class Transaction {
 public:
  explicit Transaction(sqlite3* db) : db_(db) {
    std::string ignored;
    open_ = Execute(db_, "BEGIN IMMEDIATE", ignored);
  }
  ~Transaction() {
    std::string ignored;
    if (open_) Execute(db_, "ROLLBACK", ignored);
  }
  bool Open() const { return open_; }
  bool Commit() {
    std::string ignored;
    if (open_ && Execute(db_, "COMMIT", ignored)) open_ = false;
    return !open_;
  }

 private:
  sqlite3* db_;
  bool open_ = false;
};

}  // namespace

TileCache::TileCache(SqliteDb db, std::int64_t maxBytes) : db_(std::move(db)), maxBytes_(maxBytes) {}

std::unique_ptr<TileCache> TileCache::Open(const std::string& path, std::int64_t maxBytes, std::string& error) {
  std::error_code folderError;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), folderError);
  if (folderError) {
    error = folderError.message();
    return nullptr;
  }
  SqliteDb db = OpenSqlite(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, error);
  if (!db) return nullptr;
  // Another player may be writing the same cache; wait for it a little, never long.
  sqlite3_busy_timeout(db.get(), 250);
  // Change nothing in a file that is not a tile cache.
  Statement tables(db.get(), "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'tiles'");
  const bool hasTiles = tables.Step();
  if (!hasTiles && !tables.Done()) {
    error = sqlite3_errmsg(db.get());
    return nullptr;
  }
  tables.Reset();
  if (hasTiles && !Statement(db.get(), "SELECT expires FROM tiles LIMIT 0").Ok()) {
    error = "it is a tile file, but not a tile cache";
    return nullptr;
  }
  if (!Execute(db.get(), kSchema, error)) return nullptr;

  std::unique_ptr<TileCache> cache(new TileCache(std::move(db), maxBytes));
  sqlite3* raw = cache->db_.get();
  {
    Statement total(raw, "SELECT coalesce(sum(length(tile_data)), 0) FROM tiles");
    if (!total.Step()) {
      error = sqlite3_errmsg(raw);
      return nullptr;
    }
    cache->storedBytes_ = total.Integer(0);
  }
  Transaction setUp(raw);
  if (!setUp.Open() || !Execute(raw, kMetadata, error) || !cache->Trim() || !setUp.Commit()) {
    if (error.empty()) error = sqlite3_errmsg(raw);
    return nullptr;
  }
  return cache;
}

std::optional<TileCache::Entry> TileCache::Find(const TileAddress& tile) {
  // A tile too large for a map tile is left where it is, unread.
  Statement query(db_.get(), (std::string("SELECT tile_data, expires FROM tiles WHERE ") + kKeyCondition +
                              " AND length(tile_data) <= ?4").c_str());
  BindKey(query, tile);
  query.Bind(4, kLargestTile);
  if (!query.Step()) return std::nullopt;
  return Entry{query.Bytes(0), query.Integer(1)};
}

bool TileCache::Store(const TileAddress& tile, std::string_view data, std::int64_t expires) {
  if (static_cast<std::int64_t>(data.size()) > maxBytes_ || !IsValidTile(tile)) return true;
  Transaction transaction(db_.get());
  if (!transaction.Open()) return false;

  Statement previous(db_.get(), (std::string("SELECT length(tile_data) FROM tiles WHERE ") + kKeyCondition).c_str());
  BindKey(previous, tile);
  const std::int64_t replaced = previous.Step() ? previous.Integer(0) : 0;

  // A replaced row gets a new rowid, so the row order stays the order of storing.
  Statement insert(db_.get(),
                   "INSERT OR REPLACE INTO tiles (zoom_level, tile_column, tile_row, tile_data, expires)"
                   " VALUES (?1, ?2, ?3, ?4, ?5)");
  BindKey(insert, tile);
  insert.BindBlob(4, data).Bind(5, expires).Step();
  if (!insert.Done()) return false;

  const std::int64_t before = storedBytes_;
  storedBytes_ += static_cast<std::int64_t>(data.size()) - replaced;
  if (!Trim() || !transaction.Commit()) {
    storedBytes_ = before;
    return false;
  }
  return true;
}

// Drops the oldest tiles until the rest fit the bound. Runs inside a transaction.
bool TileCache::Trim() {
  if (storedBytes_ <= maxBytes_) return true;
  std::int64_t freed = 0;
  std::int64_t lastRow = -1;
  {
    Statement oldest(db_.get(), "SELECT rowid, length(tile_data) FROM tiles ORDER BY rowid");
    while (storedBytes_ - freed > maxBytes_ && oldest.Step()) {
      lastRow = oldest.Integer(0);
      freed += oldest.Integer(1);
    }
    if (lastRow < 0) {  // nothing is left to drop
      if (oldest.Done()) storedBytes_ = 0;
      return oldest.Done();
    }
  }
  Statement drop(db_.get(), "DELETE FROM tiles WHERE rowid <= ?1");
  drop.Bind(1, lastRow).Step();
  if (!drop.Done()) return false;
  storedBytes_ -= freed;
  return true;
}

}  // namespace map_service
