#include "stores/cpp_sqlite3_command.h"

CppSQLite3Command::CppSQLite3Command(CppSQLite3DB& db, const std::string& sql)
    : m_db(db), m_statement(db.prepare(sql)) {}

int CppSQLite3Command::execDML(const CppSQLite3Params& params) {
  sqlite3_stmt* statement = m_statement.get();
  sqlite3_reset(statement);
  m_db.bind(statement, params);
  sqlite3* db = sqlite3_db_handle(statement);
  // sqlite3_changes keeps the count of the last insert, update or delete
  // through any other statement; the total tells whether this one changed
  // rows at all.
  const sqlite3_int64 before = sqlite3_total_changes64(db);
  int result;
  while ((result = sqlite3_step(statement)) == SQLITE_ROW) {
  }
  if (result != SQLITE_DONE) m_db.fail(result);
  return sqlite3_total_changes64(db) != before ? sqlite3_changes(db) : 0;
}
