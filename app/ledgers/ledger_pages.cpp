/*
 * Runs a ledger statement once in full to count its hits, then again for each page with a limit
 * and an offset. Prepare needs a successful Open, and LoadPage a successful Prepare. SQLite errors
 * are caught in each step and come out as false.
 */
#include "ledgers/ledger_pages.h"

#include <algorithm>

#include "geo_utf8.h"
#include "stores/cpp_sqlite3_exception.h"
#include "ui/list_pages.h"

bool CLedgerPages::Open(const Geo_string& path, const Geo_string& table) {
  try {
    m_db.open(path);
    m_open = m_db.tableExists(Geo_ToUTF8(table));
  } catch (const CppSQLite3Exception&) {
    m_open = false;
  }
  return m_open;
}

bool CLedgerPages::Prepare(const LedgerSql& query) {
  if (!m_open) return false;
  try {
    CppSQLite3Query rows = m_db.execQuery(query.text, query.params);
    std::vector<Geo_string> columns;
    for (int c = 0; c < rows.numFields(); ++c) columns.push_back(Geo_FromUTF8(rows.fieldName(c)));
    int count = 0;
    for (; !rows.eof(); rows.nextRow()) ++count;
    // Stored only once every hit has been stepped over, so an error on the way leaves an earlier
    // result as it was.
    m_query = query;
    m_columns = std::move(columns);
    m_rowCount = count;
  } catch (const CppSQLite3Exception&) {
    return false;
  }
  m_prepared = true;
  m_pageCount = PageCount(m_rowCount, kPageRows);
  m_currentPage = 0;
  return true;
}

bool CLedgerPages::LoadPage(int page, std::vector<LedgerRow>& rows) {
  if (!m_prepared || page < 1 || page > m_pageCount) return false;
  const int offset = FirstRowOfPage(page, kPageRows);
  std::vector<LedgerRow> loaded;
  try {
    // The last page asks only for what is left: of 40 hits, offset 30 gives min(15, 10) = 10 rows.
    const LedgerSql sql = LedgerPageSql(m_query, offset, std::min(kPageRows, m_rowCount - offset));
    CppSQLite3Query query = m_db.execQuery(sql.text, sql.params);
    for (; !query.eof(); query.nextRow()) {
      LedgerRow& row = loaded.emplace_back();
      for (int c = 0; c < query.numFields(); ++c)
        row.push_back(Geo_FromUTF8(query.getStringField(c)));
    }
  } catch (const CppSQLite3Exception&) {
    return false;
  }
  rows = std::move(loaded);
  m_currentPage = page;
  return true;
}
