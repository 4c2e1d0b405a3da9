#pragma once
// The rows of one statement, stepped from the first row on. The statement
// is finalized when the query goes: on a shared-cache connection an open
// statement holds its table's lock against the process's other
// connections, so a query lives no longer than the operation that made it.

#include <sqlite3.h>

#include <cstdint>
#include <memory>
#include <string>

struct CppSQLite3Finalizer {
  void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using CppSQLite3Statement = std::unique_ptr<sqlite3_stmt, CppSQLite3Finalizer>;

class CppSQLite3Query {
 public:
  // Steps to the first row; throws CppSQLite3Exception when that fails.
  CppSQLite3Query(sqlite3* db, CppSQLite3Statement statement);

  // True once every row has been stepped past (at once for no rows).
  bool eof() const { return m_eof; }
  // Throws CppSQLite3Exception.
  void nextRow();

  // The statement's columns, whether or not a row is current: their number,
  // and the name of each (UTF-8; "" for a column that is not there).
  int numFields() const;
  std::string fieldName(int column) const;

  // Columns of the current row, numbered from 0. NULL reads 0 or "". A
  // column that is not there (or no current row) throws
  // CppSQLite3Exception.
  int getIntField(int column) const;
  // Row ids and identities, which pass 2^31.
  std::int64_t getInt64Field(int column) const;
  double getFloatField(int column) const;
  // The stored bytes as they are: UTF-8 or code-page text alike.
  std::string getStringField(int column) const;

 private:
  void step();
  void checkColumn(int column) const;

  sqlite3* m_db;                    // the connection, for its error text
  CppSQLite3Statement m_statement;  // finalized with the query
  bool m_eof = false;               // no current row
};
