// The read side of a vector layer: features, values and boxes by id, id
// listings, and the selection.

#include "core/engine_text.h"
#include "data/gis_field_values.h"
#include "geometry/envelope_rect.h"
#include "geometry/geometry_stream.h"
#include "index/geo_region.h"
#include "layers/blob_codec.h"
#include "layers/gis_kel_feature.h"
#include "layers/gis_kel_layer.h"

namespace korvath_map {

namespace {

// Passed through the tree's query as an integer, so it must outlive the intersectsWithQuery call.
struct GeometrySearch {
  uint32_t id;
  Gis_ObjPtr<ITF_Geometry> found;
};

uint32_t TakeGeometryOf(uintptr_t search, uintptr_t, uintptr_t, uintptr_t, ITC_Shape*, uint32_t id,
                        const uint8_t* data, uint32_t length) {
  auto* wanted = reinterpret_cast<GeometrySearch*>(search);
  // Boxes of several features may meet the searched region, so the id decides which entry is
  // taken. Its bytes are copied to a stream and rewound, because the geometry is read from the
  // current position.
  if (id != wanted->id) return 0;
  Gis_ObjPtr<Gis_MemoryStream> stream(new Gis_MemoryStream());
  stream->WriteRaw(data, length);
  stream->Seek(0, kSeekBegin);
  GeometryFromStream(stream.get(), wanted->found);
  return 1;
}

// Turns no node away: the query region alone narrows the search.
uint32_t EnterEveryNode(uintptr_t, uintptr_t, uintptr_t, ITC_Shape*) { return 1; }

Gis_EnvelopeRect EnvelopeOfRegionText(const std::string& text, bool& ok) {
  std::vector<uint8_t> bytes;
  ok = DecodeBinary(text, bytes);
  if (!ok) return {};
  Geo_Region region;
  region.loadFromBytes(bytes.data(), uint32_t(bytes.size()));
  // Axis 0 is x and axis 1 is y, while the envelope runs left, top, right, bottom. A region from
  // (10, 20) to (30, 50) becomes {10, 50, 30, 20}.
  return {region.getLow(0), region.getHigh(1), region.getHigh(0), region.getLow(1)};
}

// Every row's first column as an id; 0 at one that is not an integer.
int CollectIds(SqliteStatement& query, std::vector<int32_t>& out) {
  while (query.Step()) {
    // A null ends the listing with 0, but the ids gathered before it stay in out.
    if (query.ColumnIsNull(0)) return 0;
    out.push_back(int32_t(query.ColumnInt(0)));
  }
  return 1;
}

}  // namespace

// Reads the box stored in the row, without touching the tree. The caller's envelope is written
// only when the text decodes; otherwise it keeps its content and the answer is 0.
int Gis_KelLayer::GetFeatureExtent(uint32_t id, Gis_EnvelopeRect* out) {
  if (!out || !IsOpen()) return 0;
  try {
    SqliteStatement query(*m_db, "select MBR from prop where F_id = ?");
    query.BindInt(1, id);
    if (!query.Step()) return 0;
    bool ok = false;
    const Gis_EnvelopeRect box = EnvelopeOfRegionText(query.ColumnText(0), ok);
    if (ok) *out = box;
    return ok;
  } catch (const Geo_Exception&) {
    return 0;
  }
}

int Gis_KelLayer::GetFeature(uint32_t id, Gis_ObjPtr<ITF_VectorFeature>* out) {
  if (!out) return 0;
  *out = nullptr;
  if (!IsOpen()) return 0;
  try {
    KelRowReadAhead::Row row;
    // The attributes and the box come from the table, the geometry from the tree. An id without a
    // row ends here, with *out already null.
    if (!m_readAhead.Take(*m_db, ColumnList(Columns(), false), id, row)) return 0;
    Gis_ObjPtr<ITF_FieldValues> values(new Gis_FieldValues(ReadSchema()));
    Gis_FieldValues::FromText(values.get(), row.values);
    Gis_ObjPtr<Gis_KelFeature> feature(new Gis_KelFeature(this, id, values));
    bool ok = false;
    const Gis_EnvelopeRect box = EnvelopeOfRegionText(row.mbr, ok);
    // A box that does not decode skips the geometry search, yet the feature is still returned with
    // its values.
    if (ok) {
      // Turns the envelope back into corner points: {10, 50, 30, 20} gives low (10, 20) and high
      // (30, 50).
      const double low[2] = {box.left, box.bottom}, high[2] = {box.right, box.top};
      GeometrySearch search{id, {}};
      m_index->intersectsWithQuery(TakeGeometryOf, EnterEveryNode,
                                   reinterpret_cast<uintptr_t>(&search), 0, 0, 0,
                                   Geo_Region(low, high, 2));
      feature->TakeStoredGeometry(search.found);
    }
    *out = feature.get();
    return 1;
  } catch (const Geo_Exception&) {
    return 0;
  }
}

// A read feature has no symbol key.
int Gis_KelLayer::GetFeatureParts(uint32_t id, Gis_ObjPtr<ITF_Geometry>* geometry,
                                  std::string* values, std::string* symbolKey) {
  Gis_ObjPtr<ITF_VectorFeature> feature;
  if (!GetFeature(id, &feature)) return 0;
  ITF_Geometry* raw = nullptr;
  feature->GetGeometry(&raw);
  Gis_ObjPtr<ITF_Geometry> held;
  // Adopt takes over the reference that GetGeometry handed out, so it is released when held goes.
  held.Adopt(raw);
  if (geometry) *geometry = held;
  // The cast holds because GetFeature creates a Gis_KelFeature. Each output is optional, and none
  // is touched when GetFeature fails.
  if (values) static_cast<Gis_KelFeature*>(feature.get())->ValuesText(*values);
  if (symbolKey) symbolKey->clear();
  return 1;
}

// An answer of 1 means the row was read, not that a geometry was found for it.
int Gis_KelLayer::GetFeatureGeometry(uint32_t id, Gis_ObjPtr<ITF_Geometry>* out) {
  return GetFeatureParts(id, out, nullptr, nullptr);
}

int Gis_KelLayer::GetFeatureValues(uint32_t id, Gis_ObjPtr<ITF_FieldValues>* out) {
  if (!out) return 0;
  *out = nullptr;
  const std::vector<KelColumn> columns = Columns();
  // Without columns the select list would be empty, which is not valid SQL.
  if (!IsOpen() || columns.empty()) return 0;
  try {
    SqliteStatement query(*m_db,
                          "select " + ColumnList(columns, false) + " from prop where F_id = ?");
    query.BindInt(1, id);
    if (!query.Step()) return 0;
    Gis_ObjPtr<ITF_Fields> schema;
    GetFields(&schema);
    Gis_ObjPtr<ITF_FieldValues> values(new Gis_FieldValues(schema.get()));
    Gis_FieldValues::FromText(values.get(), RowValuesText(query, 0));
    *out = values;
    return 1;
  } catch (const Geo_Exception&) {
    return 0;
  }
}

int Gis_KelLayer::GetAllIds(std::vector<int32_t>& out) { return QueryIds(L"", out); }

// The condition is the caller's SQL: prepared alone, as one statement
// that may only read, so it can neither write nor run a second statement.
// Listings keep table order: the index on F_id would give id order.
int Gis_KelLayer::QueryIds(const std::wstring& condition, std::vector<int32_t>& out) {
  // Cleared before the first check, so a closed layer gives an empty list. A failure during the
  // reading can leave the ids found so far, so only an answer of 1 marks a complete list.
  out.clear();
  if (!IsOpen()) return 0;
  std::string sql = "select F_id from prop not indexed ";
  if (!condition.empty()) sql += "where " + AnsiToUtf8String(WideToAnsi(condition));
  try {
    SqliteStatement query(*m_db, sql, SqliteStatement::kReadOnly);
    return CollectIds(query, out);
  } catch (const Geo_Exception&) {
    return 0;
  }
}

int32_t Gis_KelLayer::SelectByEnvelope(const Gis_EnvelopeRect* envelope, int32_t, uint8_t append) {
  if (!envelope || !IsOpen()) return 0;
  // Envelopes can be appended only to a selection already made by envelopes; anything else is
  // refused and left as it is.
  if (append && m_selection.mode != KelSelection::kByEnvelopes) return 0;
  if (!append) {
    ClearSelection();
    m_selection.mode = KelSelection::kByEnvelopes;
  }
  // Normalized on a copy, so the caller's envelope keeps its order of sides.
  Gis_EnvelopeRect e = *envelope;
  EnvelopeNormalize(&e);
  m_selection.AddRect(e);
  // Counts rectangles, not features.
  return int32_t(m_selection.rects.size());
}

int32_t Gis_KelLayer::SetSelectEnvelope(const Gis_EnvelopeRect* envelope) {
  if (!envelope || !IsOpen()) return 0;
  ClearSelection();
  m_selection.mode = KelSelection::kByEnvelopes;
  // SelectByIds checks this flag and refuses to append ids to such a selection.
  m_selection.singleEnvelope = true;
  Gis_EnvelopeRect e = *envelope;
  EnvelopeNormalize(&e);
  m_selection.rects = {e};
  return 1;
}

int32_t Gis_KelLayer::SubtractSelectEnvelope(const Gis_EnvelopeRect* envelope, int32_t) {
  if (!envelope || !IsOpen() || m_selection.rects.empty() ||
      m_selection.mode != KelSelection::kByEnvelopes)
    return 0;
  Gis_EnvelopeRect e = *envelope;
  EnvelopeNormalize(&e);
  m_selection.SubtractRect(e);
  // A 0 can mean a refusal or that no rectangle is left.
  return int32_t(m_selection.rects.size());
}

int32_t Gis_KelLayer::SelectByIds(const std::vector<int32_t>& ids, uint8_t append) {
  if (!IsOpen()) return 0;
  if (!append) {
    ClearSelection();
    m_selection.mode = KelSelection::kByIds;
  } else if (m_selection.mode != KelSelection::kByIds && m_selection.singleEnvelope) {
    return 0;
  }
  for (int32_t id : ids) {
    Gis_EnvelopeRect box{};
    // An id without a row or a readable box is skipped. A new selection of 7 and 9, where 9 has no
    // row, therefore returns 1.
    if (!GetFeatureExtent(uint32_t(id), &box)) continue;
    m_selection.ids.insert(id);
    m_selection.AddRect(box);
  }
  return int32_t(m_selection.ids.size());
}

int32_t Gis_KelLayer::DeselectByIds(const std::vector<int32_t>& ids) {
  if (!IsOpen() || m_selection.rects.empty() || m_selection.mode != KelSelection::kByIds) return 0;
  for (int32_t id : ids) {
    Gis_EnvelopeRect box{};
    // The box is read again to be subtracted; an id whose box cannot be read is skipped and stays
    // selected.
    if (!GetFeatureExtent(uint32_t(id), &box)) continue;
    m_selection.ids.erase(id);
    m_selection.SubtractRect(box);
  }
  return int32_t(m_selection.ids.size());
}

int32_t Gis_KelLayer::GetSelectedIds(std::vector<int32_t>& out) {
  out.clear();
  if (!IsOpen()) return 0;
  // Lists stored ids only: the rectangles of an envelope selection are not searched for features
  // here.
  out.assign(m_selection.ids.begin(), m_selection.ids.end());
  return int32_t(out.size());
}

}  // namespace korvath_map
