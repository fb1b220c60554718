/*
 * Reads and writes MBTiles files, which are SQLite databases with a tiles table and a metadata
 * table. MbTilesReader opens a file read-only and keeps one prepared tile query that it resets and
 * rebinds for each lookup. It refuses files whose format metadata names no picture format.
 * MbTilesWriter deletes any old file and journal, creates both tables inside one open transaction
 * and inserts tiles until Finish commits. Both convert rows through TmsRow.
 */
#include "platform/map_service/mbtiles.h"

#include <filesystem>

namespace map_service {
namespace {

// A tile's bytes only when they are few enough; SQLite measures a blob without reading it.
constexpr const char* kTileQuery =
    "SELECT length(tile_data), CASE WHEN length(tile_data) <= ?4 THEN tile_data END FROM tiles"
    " WHERE zoom_level = ?1 AND tile_column = ?2 AND tile_row = ?3";

// Tile formats a browser draws as pictures; vector tiles ("pbf") need a renderer.
bool IsPictureFormat(std::string_view format) {
  return format == "png" || format == "jpg" || format == "jpeg" || format == "webp";
}

}  // namespace

std::string PrintableText(std::string_view text) {
  constexpr std::size_t kLongest = 64;
  std::string printable;
  // Bytes outside printable ASCII, negative chars included, become '?'. At most 64 characters are
  // kept, and "..." marks a cut.
  for (char c : text.substr(0, kLongest)) printable += c >= 0x20 && c < 0x7F ? c : '?';
  if (text.size() > kLongest) printable += "...";
  return printable;
}

// The tile query is prepared against db_ here; Open checks it with Ok before any lookup.
MbTilesReader::MbTilesReader(SqliteDb db) : db_(std::move(db)), tileQuery_(db_.get(), kTileQuery) {}

std::unique_ptr<MbTilesReader> MbTilesReader::Open(const std::string& path, std::string& error) {
  SqliteDb db = OpenSqlite(path, SQLITE_OPEN_READONLY, error);
  if (!db) return nullptr;
  std::unique_ptr<MbTilesReader> reader(new MbTilesReader(std::move(db)));
  // A file without a tiles table holding the queried columns fails to prepare, and SQLite's
  // message gives the reason.
  if (!reader->tileQuery_.Ok()) {
    error = std::string("it has no readable tile table (") + sqlite3_errmsg(reader->db_.get()) + ")";
    return nullptr;
  }
  // A missing format entry is accepted; only a named non-picture format, such as pbf, is refused.
  if (const auto format = reader->Metadata("format"); format && !IsPictureFormat(*format)) {
    error = "it holds " + PrintableText(*format) + " tiles, not pictures";
    return nullptr;
  }
  return reader;
}

std::optional<std::string> MbTilesReader::Tile(const TileAddress& tile, bool* tooLarge) {
  // Reset first, since an earlier lookup or failure may have left the statement mid-row.
  tileQuery_.Reset();
  // Parameter 4 is the cap in the query's CASE, so an oversized tile is measured but its blob is
  // never fetched.
  tileQuery_.Bind(1, tile.zoom).Bind(2, tile.x).Bind(3, TmsRow(tile)).Bind(4, kLargestTile);
  if (!tileQuery_.Step()) return std::nullopt;
  // tooLarge is set only if the caller passed a place for it, and the statement is reset before
  // returning.
  if (tileQuery_.Integer(0) > kLargestTile) {
    if (tooLarge != nullptr) *tooLarge = true;
    tileQuery_.Reset();
    return std::nullopt;
  }
  std::string data = tileQuery_.Bytes(1);
  tileQuery_.Reset();
  // An empty or NULL tile_data counts as no tile.
  if (data.empty()) return std::nullopt;
  return data;
}

std::optional<std::string> MbTilesReader::Metadata(std::string_view name) {
  Statement query(db_.get(), "SELECT value FROM metadata WHERE name = ?1");
  // Nothing when no row has that name.
  if (!query.Bind(1, name).Step()) return std::nullopt;
  return query.Bytes(0);
}

MbTilesWriter::MbTilesWriter(SqliteDb db)
    : db_(std::move(db)),
      insert_(db_.get(),
              "INSERT OR REPLACE INTO tiles (zoom_level, tile_column, tile_row, tile_data) VALUES (?1, ?2, ?3, ?4)") {}

std::unique_ptr<MbTilesWriter> MbTilesWriter::Create(const std::string& path, const MbTilesMetadata& metadata,
                                                     std::string& error) {
  // A journal left by an earlier write that broke off must not be played into the new file.
  for (const std::string& old : {path, path + "-journal"}) {
    std::error_code removeError;
    std::filesystem::remove(old, removeError);
    if (removeError) {
      error = removeError.message();
      return nullptr;
    }
  }
  SqliteDb db = OpenSqlite(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, error);
  if (!db) return nullptr;
  // BEGIN opens a transaction that stays open across every Put. Finish's COMMIT writes it all at
  // once, so a writer closed before Finish commits nothing.
  if (!Execute(db.get(),
               "BEGIN;"
               "CREATE TABLE metadata (name TEXT PRIMARY KEY, value TEXT);"
               "CREATE TABLE tiles (zoom_level INTEGER NOT NULL, tile_column INTEGER NOT NULL,"
               " tile_row INTEGER NOT NULL, tile_data BLOB NOT NULL,"
               " PRIMARY KEY (zoom_level, tile_column, tile_row));",
               error)) {
    return nullptr;
  }
  Statement insert(db.get(), "INSERT OR REPLACE INTO metadata (name, value) VALUES (?1, ?2)");
  for (const auto& [name, value] : metadata) {
    insert.Reset();
    insert.Bind(1, name).Bind(2, value).Step();
    // Each metadata row must step to completion; the first failure ends Create with SQLite's
    // message.
    if (!insert.Done()) {
      error = sqlite3_errmsg(db.get());
      return nullptr;
    }
  }
  return std::unique_ptr<MbTilesWriter>(new MbTilesWriter(std::move(db)));
}

bool MbTilesWriter::Put(const TileAddress& tile, std::string_view data) {
  // Addresses that IsValidTile rejects are refused before the database is touched.
  if (!IsValidTile(tile)) return false;
  insert_.Reset();
  insert_.Bind(1, tile.zoom).Bind(2, tile.x).Bind(3, TmsRow(tile)).BindBlob(4, data).Step();
  // INSERT OR REPLACE lets a repeated address overwrite the earlier tile.
  return insert_.Done();
}

bool MbTilesWriter::Finish(std::string& error) { return Execute(db_.get(), "COMMIT", error); }

}  // namespace map_service
