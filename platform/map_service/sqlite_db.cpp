/*
 * Wraps the SQLite C calls the map service needs: opening only regular files, running SQL scripts,
 * and statements whose bind calls do nothing, and whose step fails, when preparation failed, so a
 * caller can chain them and check Ok() or Done() once.
 */
#include "platform/map_service/sqlite_db.h"

#include <sys/stat.h>

namespace map_service {

std::string NoRegularFile(const std::string& path) {
  struct stat info {};
  // A failed stat, as for a path with nothing there, gives empty so SQLite can create the file or
  // report the error itself.
  if (::stat(path.c_str(), &info) != 0 || S_ISREG(info.st_mode)) return {};
  if (S_ISFIFO(info.st_mode)) return "it is a FIFO, not a file";
  if (S_ISDIR(info.st_mode)) return "it is a folder, not a file";
  if (S_ISSOCK(info.st_mode)) return "it is a socket, not a file";
  return "it is a device, not a file";
}

SqliteDb OpenSqlite(const std::string& path, int flags, std::string& error) {
  // SQLite's own open would wait for a FIFO's writer for good, and a device is no database.
  if (std::string why = NoRegularFile(path); !why.empty()) {
    error = std::move(why);
    return nullptr;
  }
  sqlite3* raw = nullptr;
  const int result = sqlite3_open_v2(path.c_str(), &raw, flags, nullptr);
  // Owned at once: SQLite may give a handle even when opening fails, and returning nullptr then
  // closes it.
  SqliteDb db(raw);
  if (result != SQLITE_OK) {
    error = raw ? sqlite3_errmsg(raw) : sqlite3_errstr(result);
    return nullptr;
  }
  sqlite3_extended_result_codes(raw, 1);
  return db;
}

bool Execute(sqlite3* db, const char* sql, std::string& error) {
  char* message = nullptr;
  if (sqlite3_exec(db, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
  // sqlite3_exec stops at the first failing statement; its message is SQLite's allocation, freed
  // here.
  error = message ? message : sqlite3_errmsg(db);
  sqlite3_free(message);
  return false;
}

Statement::Statement(sqlite3* db, const char* sql) {
  if (sqlite3_prepare_v2(db, sql, -1, &statement_, nullptr) != SQLITE_OK) statement_ = nullptr;
}

Statement::~Statement() { sqlite3_finalize(statement_); }

Statement& Statement::Bind(int index, std::int64_t value) {
  if (statement_) sqlite3_bind_int64(statement_, index, value);
  return *this;
}

Statement& Statement::Bind(int index, std::string_view text) {
  // SQLITE_TRANSIENT makes SQLite copy the bytes, so the view may end once Bind returns.
  if (statement_) sqlite3_bind_text(statement_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
  return *this;
}

Statement& Statement::BindBlob(int index, std::string_view bytes) {
  if (statement_) sqlite3_bind_blob(statement_, index, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
  return *this;
}

bool Statement::Step() {
  if (!statement_) {
    // Misuse keeps Done() false for a statement that never prepared.
    lastResult_ = SQLITE_MISUSE;
    return false;
  }
  lastResult_ = sqlite3_step(statement_);
  return lastResult_ == SQLITE_ROW;
}

std::int64_t Statement::Integer(int column) const { return sqlite3_column_int64(statement_, column); }

std::string Statement::Bytes(int column) const {
  const void* data = sqlite3_column_blob(statement_, column);
  const int size = sqlite3_column_bytes(statement_, column);
  // An empty blob gives a null pointer, hence the empty string.
  return data ? std::string(static_cast<const char*>(data), static_cast<std::size_t>(size)) : std::string();
}

void Statement::Reset() {
  if (!statement_) return;
  sqlite3_reset(statement_);
  sqlite3_clear_bindings(statement_);
  lastResult_ = SQLITE_OK;
}

}  // namespace map_service
