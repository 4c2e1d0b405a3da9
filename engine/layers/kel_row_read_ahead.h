#pragma once
// The rows of a vector layer's prop table read ahead for a caller that
// reads the layer's features one by one in table order (an export, a
// copy): one query hands over a run of rows instead of a query, a read
// lock and a journal check for each feature. A caller reading features
// at random gets one row per query as before; the run doubles while the
// reads follow table order. Rows held are dropped as soon as the
// connection changes any row, the columns change, or the reads leave
// table order, so a row handed out is never older than the last write
// through the layer (the layer's files are written by it alone, as its
// R-tree cache assumes too).
#include <cstdint>
#include <deque>
#include <string>

#include "layers/sqlite_database.h"

namespace korvath_map {

// The values text of a row's columns from `first` on: ANSI, a line each.
std::string RowValuesText(const SqliteStatement& row, int first);

class KelRowReadAhead {
 public:
  struct Row {
    int64_t rowid = 0;
    uint32_t id = 0;
    std::string mbr;     // the box as stored (text)
    std::string values;  // the values of `columns`, ANSI, a line each
  };
  static constexpr int kLongestRun = 256;

  // The row of `id`, whose value columns are `columns` (a quoted list,
  // or empty); false when there is no such row.
  bool Take(SqliteDatabase& db, const std::string& columns, uint32_t id, Row& out);
  // Before the database goes.
  void Forget();

 private:
  // `walking`: every row read ahead before was taken.
  void Fill(SqliteDatabase& db, const std::string& columns, uint32_t id, bool walking);

  std::deque<Row> m_rows;
  std::string m_columns;     // what the held rows were read with
  int64_t m_changes = -1;    // the connection's change count then
  int64_t m_lastRowid = -1;  // of the row handed out last
  int m_run = 1;
};

}  // namespace korvath_map
