#include "stores/cpp_sqlite3_transaction.h"

#include "stores/cpp_sqlite3_exception.h"

CppSQLite3Transaction::CppSQLite3Transaction(CppSQLite3DB& db) : m_db(db) {
  m_db.execDML("begin immediate");
}

CppSQLite3Transaction::~CppSQLite3Transaction() {
  if (m_committed) return;
  try {
    m_db.execDML("rollback");
  } catch (const CppSQLite3Exception&) {
    // SQLite has rolled back by itself after some errors (a full disk, an
    // interrupt); the error that ended the operation is the one to report.
  }
}

void CppSQLite3Transaction::commit() {
  m_db.execDML("commit");
  m_committed = true;
}
