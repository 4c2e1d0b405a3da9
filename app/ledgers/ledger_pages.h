#pragma once
// The hits of one ledger query, 15 rows a page: what the result dialog
// shows, kept apart from its controls. It holds its own connection to the
// ledger database for its life and only reads from it.
//
// A ledger that is not there (no database, no table for the layer) and a
// query that SQLite refuses both leave no pages: page 0 of 0. No step
// shows a message.

#include <vector>

#include "geo_string.h"
#include "ledgers/ledger_row.h"
#include "ledgers/ledger_sql.h"
#include "stores/cpp_sqlite3_db.h"

class CLedgerPages {
 public:
  static constexpr int kPageRows = 15;

  // Opens the database (SQLite makes an empty file when there is none);
  // true when `table` is one of its tables.
  bool Open(const Geo_string& path, const Geo_string& table);
  // Runs the query once, stepping through every hit: its column names and
  // the number of hits and pages. False when the ledger is not open or
  // SQLite refuses the query.
  bool Prepare(const LedgerSql& query);
  // The rows of page `page` (1-based), each text converted from UTF-8; the
  // page then becomes the current one. False, with `rows` and the current
  // page as they were, for a page outside 1..PageCount or a failed read.
  bool LoadPage(int page, std::vector<LedgerRow>& rows);

  bool IsPrepared() const { return m_prepared; }
  // The query's column names; empty until prepared.
  const std::vector<Geo_string>& GetColumns() const { return m_columns; }
  int GetRowCount() const { return m_rowCount; }
  int GetPageCount() const { return m_pageCount; }
  // 0 while there is no page.
  int GetCurrentPage() const { return m_currentPage; }

 private:
  CppSQLite3DB m_db;  // this object's own connection
  bool m_open = false;
  bool m_prepared = false;
  LedgerSql m_query;
  std::vector<Geo_string> m_columns;
  int m_rowCount = 0;
  int m_pageCount = 0;
  int m_currentPage = 0;
};
