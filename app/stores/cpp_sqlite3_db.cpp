#include "stores/cpp_sqlite3_db.h"

#include <type_traits>

#include "geo_path.h"
#include "stores/cpp_sqlite3_command.h"
#include "stores/cpp_sqlite3_exception.h"

namespace {

// A store waits this long for another process's write to end before it
// reports the database busy. (Connections of this process meet a table
// lock at once instead: SQLITE_LOCKED, which no busy timeout covers.)
constexpr int kBusyTimeoutMs = 60000;

// Nothing there yet, which SQLite makes when asked to, or a regular file.
bool IsFileOrNothing(const Geo_string& path) {
  return !Geo_FileExists(path) || Geo_IsRegularFile(path);
}

}  // namespace

CppSQLite3DB::~CppSQLite3DB() { close(); }

void CppSQLite3DB::close() {
  // The _v2 form leaves nothing dangling should a query still be alive.
  sqlite3_close_v2(m_db);
  m_db = nullptr;
}

void CppSQLite3DB::open(const Geo_string& path, int flags) {
  close();
  const std::string native = Geo_PathToNative(path);
  // An empty name would open a private temporary database.
  if (native.empty() || !IsFileOrNothing(path)) fail(SQLITE_CANTOPEN);
  sqlite3* db = nullptr;
  const int result = sqlite3_open_v2(native.c_str(), &db, flags, nullptr);
  if (result != SQLITE_OK) {
    const CppSQLite3Exception error(result,
                                    db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(result));
    sqlite3_close_v2(db);
    throw error;
  }
  m_db = db;
  sqlite3_busy_timeout(m_db, kBusyTimeoutMs);
}

void CppSQLite3DB::attach(const Geo_string& path, const char* schema) {
  if (!IsFileOrNothing(path)) fail(SQLITE_CANTOPEN);
  execDML(std::string("attach database ? as ") + schema, {Geo_PathToNative(path)});
}

bool CppSQLite3DB::isReadOnly() const { return m_db && sqlite3_db_readonly(m_db, "main") == 1; }

bool CppSQLite3DB::tableExists(const std::string& name) {
  return execQuery("select count(*) from sqlite_master where type='table' and name=?", {name})
             .getIntField(0) > 0;
}

int CppSQLite3DB::execDML(const std::string& sql, const CppSQLite3Params& params) {
  return CppSQLite3Command(*this, sql).execDML(params);
}

CppSQLite3Query CppSQLite3DB::execQuery(const std::string& sql, const CppSQLite3Params& params) {
  CppSQLite3Statement statement = prepare(sql);
  bind(statement.get(), params);
  return CppSQLite3Query(m_db, std::move(statement));
}

CppSQLite3Statement CppSQLite3DB::prepare(const std::string& sql) {
  if (m_db == nullptr) fail(SQLITE_CANTOPEN);
  sqlite3_stmt* raw = nullptr;
  const int prepared =
      sqlite3_prepare_v2(m_db, sql.c_str(), static_cast<int>(sql.size()), &raw, nullptr);
  CppSQLite3Statement statement(raw);
  if (prepared != SQLITE_OK) fail(prepared);
  return statement;
}

void CppSQLite3DB::bind(sqlite3_stmt* statement, const CppSQLite3Params& params) const {
  for (std::size_t i = 0; i < params.size(); ++i) {
    const int index = static_cast<int>(i) + 1;
    const int bound = std::visit(
        [&](const auto& value) {
          using Value = std::decay_t<decltype(value)>;
          if constexpr (std::is_same_v<Value, std::int64_t>) {
            return sqlite3_bind_int64(statement, index, value);
          } else if constexpr (std::is_same_v<Value, double>) {
            return sqlite3_bind_double(statement, index, value);
          } else {
            return sqlite3_bind_text(statement, index, value.data(), static_cast<int>(value.size()),
                                     SQLITE_TRANSIENT);
          }
        },
        params[i]);
    if (bound != SQLITE_OK) fail(bound);
  }
}

void CppSQLite3DB::fail(int result) const {
  throw CppSQLite3Exception(result,
                            m_db != nullptr ? sqlite3_errmsg(m_db) : sqlite3_errstr(result));
}
