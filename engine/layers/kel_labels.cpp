#include "layers/kel_labels.h"

#include "core/engine_text.h"
#include "data/gis_field_values.h"
#include "layers/kel_columns.h"

namespace korvath_map {

void KelLabelQueue::Offer(uint32_t id, Gis_ObjPtr<ITF_Geometry> geometry) {
  if (m_queued.size() < kMaxLabels) m_queued.emplace(id, geometry);
}

std::string KelLabelQueue::Condition() const {
  std::string condition;
  for (auto run = m_queued.begin(); run != m_queued.end();) {
    auto last = run;
    while (std::next(last) != m_queued.end() && std::next(last)->first == last->first + 1) ++last;
    if (last == run)
      condition += "F_id = " + std::to_string(run->first) + " OR ";
    else
      condition += "(F_id >= " + std::to_string(run->first) +
                   " AND F_id <= " + std::to_string(last->first) + ") OR ";
    run = std::next(last);
  }
  if (!condition.empty()) condition.resize(condition.size() - 3);
  return condition + ";";
}

// Texts are stored as values are, with line breaks and backslashes
// escaped; a label shows the value itself. The column is named with its
// table: SQLite would take an unknown quoted name alone for a text.
void KelLabelQueue::Draw(SqliteDatabase& db, const std::wstring& column, ITF_DisplayCache* cache,
                         int32_t cacheId) {
  if (m_queued.empty()) return;
  try {
    SqliteStatement query(db, "select F_id, prop." +
                                  QuoteIdentifier(AnsiToUtf8String(WideToAnsi(column))) +
                                  " from prop where " + Condition());
    while (query.Step()) {
      const auto found = m_queued.find(uint32_t(query.ColumnInt(0)));
      if (found == m_queued.end()) continue;
      std::string text;
      Gis_FieldValues::UnescapeText(Utf8ToAnsiString(query.ColumnText(1).c_str()), text);
      cache->DrawTextInCache(cacheId, found->second, AnsiToWide(text).c_str(), nullptr);
    }
  } catch (const Geo_Exception&) {
  }
  m_queued.clear();
}

}  // namespace korvath_map
