#pragma once
// One insert, update or delete prepared once and run many times with
// different values: an import of thousands of rows spends its time on the
// rows, not on compiling the same statement for each.

#include <string>

#include "stores/cpp_sqlite3_db.h"

class CppSQLite3Command {
 public:
  // Prepares `sql` on the connection; throws CppSQLite3Exception.
  CppSQLite3Command(CppSQLite3DB& db, const std::string& sql);

  // Binds the values to the "?" parameters, runs the statement to its end
  // and resets it for the next run; the number of rows it inserted,
  // changed or deleted. Throws CppSQLite3Exception.
  int execDML(const CppSQLite3Params& params);

 private:
  CppSQLite3DB& m_db;
  CppSQLite3Statement m_statement;
};
