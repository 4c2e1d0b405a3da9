#pragma once
// A write transaction that is rolled back unless committed, so that an
// operation failing halfway (an error thrown, a refusal returned) leaves
// nothing written.

#include "stores/cpp_sqlite3_db.h"

class CppSQLite3Transaction {
 public:
  // Takes the write lock at once ("begin immediate"): a transaction that
  // reads first and writes later could meet another writer in between,
  // which no busy timeout resolves. Throws CppSQLite3Exception.
  explicit CppSQLite3Transaction(CppSQLite3DB& db);
  ~CppSQLite3Transaction();
  CppSQLite3Transaction(const CppSQLite3Transaction&) = delete;
  CppSQLite3Transaction& operator=(const CppSQLite3Transaction&) = delete;

  // Throws CppSQLite3Exception; the destructor then rolls back.
  void commit();

 private:
  CppSQLite3DB& m_db;
  bool m_committed = false;
};
