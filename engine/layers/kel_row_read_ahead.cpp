#include "layers/kel_row_read_ahead.h"

#include <algorithm>

#include "core/engine_text.h"

namespace korvath_map {

std::string RowValuesText(const SqliteStatement& row, int first) {
  std::string text;
  for (int i = first; i < row.ColumnCount(); ++i)
    text += Utf8ToAnsiString(row.ColumnText(i).c_str()) + '\n';
  return text;
}

bool KelRowReadAhead::Take(SqliteDatabase& db, const std::string& columns, uint32_t id, Row& out) {
  const bool current = columns == m_columns && sqlite3_total_changes64(db.Handle()) == m_changes;
  if (!current || m_rows.empty() || m_rows.front().id != id)
    Fill(db, columns, id, current && m_rows.empty());
  if (m_rows.empty() || m_rows.front().id != id) return false;
  out = std::move(m_rows.front());
  m_rows.pop_front();
  m_lastRowid = out.rowid;
  return true;
}

void KelRowReadAhead::Forget() {
  m_rows.clear();
  m_columns.clear();
  m_changes = -1;
  m_lastRowid = -1;
  m_run = 1;
}

// The run starts at the row of `id`; its length grows while each run
// starts after the rows of the run before, all of them taken.
void KelRowReadAhead::Fill(SqliteDatabase& db, const std::string& columns, uint32_t id,
                           bool walking) {
  m_rows.clear();
  m_columns = columns;
  m_changes = sqlite3_total_changes64(db.Handle());
  std::string sql = "select rowid, F_id, MBR";
  if (!columns.empty()) sql += ", " + columns;
  sql +=
      " from prop where rowid >= (select rowid from prop where F_id = ?1) order by rowid limit ?2";
  SqliteStatement& query = db.Cached(sql);
  query.BindInt(1, id);
  // Rows read inside a transaction may yet be rolled back, which the
  // change count does not show: only the row asked for then.
  query.BindInt(2, sqlite3_get_autocommit(db.Handle()) ? m_run : 1);
  try {
    while (query.Step()) {
      Row& row = m_rows.emplace_back();
      row.rowid = query.ColumnInt(0);
      if (m_rows.size() == 1)
        m_run = walking && row.rowid > m_lastRowid ? std::min(m_run * 2, kLongestRun) : 1;
      row.id = uint32_t(query.ColumnInt(1));
      row.mbr = query.ColumnText(2);
      row.values = RowValuesText(query, 3);
    }
  } catch (const Geo_Exception&) {
    m_rows.clear();
    throw;
  }
  query.Reset();  // a kept statement must not hold a read lock
}

}  // namespace korvath_map
