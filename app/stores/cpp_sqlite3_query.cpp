/*
 * Walks a prepared statement row by row: the constructor and nextRow both go through step, which
 * alone sets m_eof, and the value getters call checkColumn before they read the current row.
 */
#include "stores/cpp_sqlite3_query.h"

#include "stores/cpp_sqlite3_exception.h"

CppSQLite3Query::CppSQLite3Query(sqlite3* db, CppSQLite3Statement statement)
    : m_db(db), m_statement(std::move(statement)) {
  step();
}

void CppSQLite3Query::nextRow() {
  // Another step would make SQLite restart a finished statement, and its rows would come round
  // again.
  if (!m_eof) step();
}

void CppSQLite3Query::step() {
  const int result = sqlite3_step(m_statement.get());
  if (result == SQLITE_ROW) return;
  // Set before the throw, so that a failed step ends the query too.
  m_eof = true;
  if (result != SQLITE_DONE) throw CppSQLite3Exception(result, sqlite3_errmsg(m_db));
}

void CppSQLite3Query::checkColumn(int column) const {
  if (m_eof || column < 0 || column >= sqlite3_column_count(m_statement.get())) {
    throw CppSQLite3Exception(SQLITE_RANGE, sqlite3_errstr(SQLITE_RANGE));
  }
}

int CppSQLite3Query::numFields() const { return sqlite3_column_count(m_statement.get()); }

std::string CppSQLite3Query::fieldName(int column) const {
  const char* name = sqlite3_column_name(m_statement.get(), column);
  return name != nullptr ? name : "";
}

int CppSQLite3Query::getIntField(int column) const {
  checkColumn(column);
  return sqlite3_column_int(m_statement.get(), column);
}

std::int64_t CppSQLite3Query::getInt64Field(int column) const {
  checkColumn(column);
  return sqlite3_column_int64(m_statement.get(), column);
}

double CppSQLite3Query::getFloatField(int column) const {
  checkColumn(column);
  return sqlite3_column_double(m_statement.get(), column);
}

std::string CppSQLite3Query::getStringField(int column) const {
  checkColumn(column);
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_statement.get(), column));
  if (text == nullptr) return {};
  // The length is asked after the text, whose conversion can change it, and keeps zero bytes
  // inside the value.
  return std::string(text,
                     static_cast<std::size_t>(sqlite3_column_bytes(m_statement.get(), column)));
}
