#pragma once
// The labels of one drawing pass of a vector layer: the first features
// the query meets are queued with their geometries, and after the query
// their texts are read with one statement over runs of ids and drawn with
// the cache's text symbol.

#include <map>
#include <string>

#include "itf_display.h"
#include "layers/sqlite_database.h"

namespace korvath_map {

class KelLabelQueue {
 public:
  // A pass labels at most this many features: a screenful of texts is
  // already hard to read, and each costs a text layout.
  static constexpr size_t kMaxLabels = 50;

  // Queued while there is room; the features met later stay unlabelled.
  void Offer(uint32_t id, Gis_ObjPtr<ITF_Geometry> geometry);
  size_t Count() const { return m_queued.size(); }

  // The condition selecting the queued ids: consecutive ids become one
  // range, as in "(F_id >= 3 AND F_id <= 5) OR F_id = 9 ;".
  std::string Condition() const;

  // Draws the text of `column` of each queued feature at its geometry and
  // empties the queue. A column the table lacks draws nothing.
  void Draw(SqliteDatabase& db, const std::wstring& column, ITF_DisplayCache* cache,
            int32_t cacheId);

 private:
  std::map<uint32_t, Gis_ObjPtr<ITF_Geometry>> m_queued;  // by id
};

}  // namespace korvath_map
