#pragma once
// The SQLite connection every store holds: one database file, statements
// with bound parameters, and the queries they give. Every failure throws
// CppSQLite3Exception.

#include <sqlite3.h>

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "geo_string.h"
#include "stores/cpp_sqlite3_query.h"

// Values bound to a statement's "?" parameters, in order. Text is bound as
// the bytes given: UTF-8, or code-page bytes where a store keeps those.
// Doubles are bound as they are, never through a text that could round.
using CppSQLite3Params = std::vector<std::variant<std::int64_t, std::string, double>>;

class CppSQLite3DB {
 public:
  // Read and write, the file made when missing, and a cache shared with
  // the process's other connections to the same file.
  static constexpr int kDefaultOpenFlags =
      SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_SHAREDCACHE;

  CppSQLite3DB() = default;
  ~CppSQLite3DB();
  CppSQLite3DB(const CppSQLite3DB&) = delete;
  CppSQLite3DB& operator=(const CppSQLite3DB&) = delete;

  // Opens the file (the path reaches SQLite as UTF-8), closing the one
  // open before, and sets the busy timeout. A connection that is not open
  // fails every statement with SQLITE_CANTOPEN. A path that names anything
  // but a regular file (a pipe, a device, a folder) fails so too: SQLite
  // would wait on a pipe for ever.
  void open(const Geo_string& path, int flags = kDefaultOpenFlags);
  // Attaches the file at `path` under `schema`, a name of the caller's
  // own, refusing what open refuses.
  void attach(const Geo_string& path, const char* schema);

  // Whether the file could be opened for reading only (it, or its card, is
  // read-only): every write then fails with SQLITE_READONLY.
  bool isReadOnly() const;
  // Whether `name` (UTF-8) is a table of the database.
  bool tableExists(const std::string& name);
  // Runs one statement to its end; the number of rows it inserted, changed
  // or deleted (0 for any other statement).
  int execDML(const std::string& sql, const CppSQLite3Params& params = {});
  // Runs one statement and stands on its first row.
  CppSQLite3Query execQuery(const std::string& sql, const CppSQLite3Params& params = {});

 private:
  friend class CppSQLite3Command;

  void close();
  CppSQLite3Statement prepare(const std::string& sql);
  // Binds the values to the statement's parameters, in order.
  void bind(sqlite3_stmt* statement, const CppSQLite3Params& params) const;
  [[noreturn]] void fail(int result) const;

  sqlite3* m_db = nullptr;  // null while not open
};
