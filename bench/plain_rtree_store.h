#pragma once
// The reference store of the drawing benchmarks: each geometry's bytes in
// a plain SQLite table joined to an R*Tree table of their boxes under the
// same ids, and the window query over both, as a program without our map
// engine would keep and read them.

#include <sqlite3.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "itf_geometry.h"
#include "temp_folder.h"

namespace ombrix_bench {

class PlainRtreeStore {
 public:
  // `row(i, bytes, box)` gives geometry i's bytes and its box as minimum x,
  // maximum x, minimum y, maximum y; rows 0 .. count - 1.
  template <class Row>
  PlainRtreeStore(int count, Row row) {
    sqlite3_open(m_folder.join("plain.db").c_str(), &m_db);
    sqlite3_exec(m_db,
                 "create table geo(id integer primary key, g blob);"
                 "create virtual table boxes using rtree(id, minx, maxx, miny, maxy);"
                 "begin",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* geo = nullptr;
    sqlite3_stmt* box = nullptr;
    sqlite3_prepare_v2(m_db, "insert into geo values (?, ?)", -1, &geo, nullptr);
    sqlite3_prepare_v2(m_db, "insert into boxes values (?, ?, ?, ?, ?)", -1, &box, nullptr);
    std::vector<uint8_t> bytes;
    std::array<double, 4> bounds{};
    for (int i = 0; i < count; ++i) {
      row(i, bytes, bounds);
      sqlite3_bind_int(geo, 1, i + 1);
      sqlite3_bind_blob(geo, 2, bytes.data(), int(bytes.size()), SQLITE_TRANSIENT);
      sqlite3_step(geo);
      sqlite3_reset(geo);
      sqlite3_bind_int(box, 1, i + 1);
      for (int k = 0; k < 4; ++k) sqlite3_bind_double(box, 2 + k, bounds[size_t(k)]);
      sqlite3_step(box);
      sqlite3_reset(box);
    }
    sqlite3_finalize(geo);
    sqlite3_finalize(box);
    sqlite3_exec(m_db, "commit", nullptr, nullptr, nullptr);
    sqlite3_prepare_v2(m_db,
                       "select geo.g from boxes join geo on geo.id = boxes.id "
                       "where boxes.maxx >= ? and boxes.minx <= ? and boxes.maxy >= ? and "
                       "boxes.miny <= ?",
                       -1, &m_window, nullptr);
  }
  ~PlainRtreeStore() {
    sqlite3_finalize(m_window);
    sqlite3_close(m_db);
  }
  PlainRtreeStore(const PlainRtreeStore&) = delete;
  PlainRtreeStore& operator=(const PlainRtreeStore&) = delete;

  // The folder that holds the store's file.
  const std::string& Folder() const { return m_folder.path(); }

  // `draw(data, length)` for the bytes of each geometry whose box meets
  // `visible`.
  template <class Draw>
  void Query(const korvath_map::Gis_EnvelopeRect& visible, Draw draw) {
    sqlite3_bind_double(m_window, 1, visible.left);
    sqlite3_bind_double(m_window, 2, visible.right);
    sqlite3_bind_double(m_window, 3, visible.bottom);
    sqlite3_bind_double(m_window, 4, visible.top);
    while (sqlite3_step(m_window) == SQLITE_ROW)
      draw(static_cast<const uint8_t*>(sqlite3_column_blob(m_window, 0)),
           sqlite3_column_bytes(m_window, 0));
    sqlite3_reset(m_window);
  }

 private:
  ombrix_test::TempFolder m_folder;
  sqlite3* m_db = nullptr;
  sqlite3_stmt* m_window = nullptr;
};

}  // namespace ombrix_bench
