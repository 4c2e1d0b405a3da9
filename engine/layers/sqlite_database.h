#pragma once
// The engine's own small layer over SQLite, used by the vector layer only:
// a database file, prepared statements with bound values, savepoints, and
// one exception that carries SQLite's result code and message. Every
// failure of a call into SQLite is thrown as SqliteError; nothing else is.

#include <sqlite3.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "geo_error.h"

namespace korvath_map {

class SqliteError : public Geo_Exception {
 public:
  SqliteError(int code, const std::string& message);
};

class SqliteStatement;

class SqliteDatabase {
 public:
  // Another process holding the file locked is waited for this long
  // before a statement gives up with SQLITE_BUSY.
  static constexpr int kBusyTimeoutMs = 5000;

  SqliteDatabase() = default;
  ~SqliteDatabase();
  SqliteDatabase(const SqliteDatabase&) = delete;
  SqliteDatabase& operator=(const SqliteDatabase&) = delete;

  // Opens (creating when missing) the file at a UTF-8 path.
  void Open(const std::string& utf8Path);
  // Runs every statement of the text; no rows are expected.
  void Execute(const std::string& sql);
  bool TableExists(const std::string& name);
  // A transaction is open: what was written may still roll back.
  bool InTransaction() const { return !sqlite3_get_autocommit(m_db); }
  // The statement of this text, prepared on first use and kept while the
  // database is open; reset, its bindings cleared.
  SqliteStatement& Cached(const std::string& sql);
  sqlite3* Handle() const { return m_db; }

 private:
  sqlite3* m_db = nullptr;
  std::map<std::string, std::unique_ptr<SqliteStatement>> m_cached;  // finalized before closing
};

// One statement, prepared once. Bind positions count from 1, columns
// from 0.
class SqliteStatement {
 public:
  enum Access { kAnyAccess, kReadOnly };
  // A text holding more than one statement is refused; a read-only
  // statement is refused when it would write, attach or change settings.
  SqliteStatement(SqliteDatabase& db, std::string_view sql, Access access = kAnyAccess);
  ~SqliteStatement();
  SqliteStatement(const SqliteStatement&) = delete;
  SqliteStatement& operator=(const SqliteStatement&) = delete;

  void BindText(int position, std::string_view utf8);
  void BindInt(int position, int64_t value);
  // True while a row is there to read.
  bool Step();
  // Runs a statement that gives no rows; the rows it changed.
  int Run();
  void Reset();
  int ColumnCount() const;
  bool ColumnIsNull(int column) const;
  int64_t ColumnInt(int column) const;
  std::string ColumnText(int column) const;  // UTF-8; null as empty

 private:
  void Check(int result) const;

  sqlite3* m_db;
  sqlite3_stmt* m_statement = nullptr;
};

// A savepoint of its own name: released when Commit is called, rolled
// back and released when it is left without; one that began the
// transaction leaves none open.
class SqliteSavepoint {
 public:
  explicit SqliteSavepoint(SqliteDatabase& db);
  ~SqliteSavepoint();
  SqliteSavepoint(const SqliteSavepoint&) = delete;
  SqliteSavepoint& operator=(const SqliteSavepoint&) = delete;
  void Commit();

 private:
  SqliteDatabase& m_db;
  const bool m_outermost;  // it began the transaction
  bool m_done = false;
};

}  // namespace korvath_map
