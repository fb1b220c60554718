#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

// A thin owner of an SQLite connection and its prepared statements.

namespace map_service {

struct SqliteCloser {
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using SqliteDb = std::unique_ptr<sqlite3, SqliteCloser>;

// Why `path` cannot be a database: something there that is no regular file (a
// link is followed). Empty for a regular file or nothing at all.
std::string NoRegularFile(const std::string& path);

// Opens `path` with the sqlite3_open_v2 `flags`; on failure says why in `error`.
// Only a regular file is opened (or, with SQLITE_OPEN_CREATE, made): anything
// else at the path is refused before SQLite touches it, so a FIFO never blocks.
SqliteDb OpenSqlite(const std::string& path, int flags, std::string& error);

// Runs statements that return no rows; false with `error` set when one fails.
bool Execute(sqlite3* db, const char* sql, std::string& error);

class Statement {
 public:
  Statement(sqlite3* db, const char* sql);
  ~Statement();
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  bool Ok() const { return statement_ != nullptr; }
  Statement& Bind(int index, std::int64_t value);
  Statement& Bind(int index, std::string_view text);
  Statement& BindBlob(int index, std::string_view bytes);
  // Steps once: true while it gives a row. Done() tells a finished statement from a failed one.
  bool Step();
  bool Done() const { return lastResult_ == SQLITE_DONE; }
  std::int64_t Integer(int column) const;
  std::string Bytes(int column) const;  // a blob or a text column's bytes
  void Reset();

 private:
  sqlite3_stmt* statement_ = nullptr;
  int lastResult_ = SQLITE_OK;
};

}  // namespace map_service
