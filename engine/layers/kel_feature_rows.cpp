// A vector layer's features: each is a row of `prop` and a leaf entry of
// the R-tree, kept in step. A row, columns in table order:
//
//   MBR     blob  the box as region bytes: u32 dimension 2, f64 left,
//                 f64 bottom, f64 right, f64 top (36 bytes)
//   F_Geo   blob  the geometry as its engine stream (u32 type, then body)
//   F_id    int   the feature id
//   ...           one column per attribute field: the field's line of the
//                 values text as Gis_FieldValues::ToText writes it
//
// Both blobs are kept as the text of blob_codec.h. The R-tree entry has
// the feature id, the same box and the same geometry bytes as data.
//
// Values and ids are bound; only quoted column names enter statement text.
// The row statement of each edit runs inside a savepoint: when it or the
// R-tree fails, the savepoint is rolled back and the R-tree's files are
// opened again as after a crash (OpenIndexFilesAgain), so the row, the
// entry and the counters stay as they were (an id given out stays used),
// whatever part of the tree's change was written. Before an edit that
// changes the R-tree, the storage holds its journal: the row commits
// first, the storage after it. Once the row committed the edit is made: a
// commit of the storage that fails after it (a full card) is made by a
// later one, or by the journal at the next opening.

#include "core/engine_text.h"
#include "data/gis_field_values.h"
#include "display/map_units.h"
#include "geometry/envelope_rect.h"
#include "geometry/geometry_stream.h"
#include "index/geo_region.h"
#include "index/geo_write_steps.h"
#include "layers/blob_codec.h"
#include "layers/gis_kel_feature.h"
#include "layers/gis_kel_layer.h"

namespace korvath_map {

namespace {

constexpr int32_t kPointLayer = 1;

Geo_Region BoxOf(const Gis_EnvelopeRect& e) {
  const double low[2] = {e.left, e.bottom}, high[2] = {e.right, e.top};
  return Geo_Region(low, high, 2);
}

std::vector<uint8_t> GeometryBytes(ITF_Geometry* geometry) {
  Gis_ObjPtr<Gis_MemoryStream> stream(new Gis_MemoryStream());
  GeometryToStream(geometry, stream.get());
  const auto* data = static_cast<const uint8_t*>(stream->GetBuffer());
  return std::vector<uint8_t>(data, data + stream->GetSize());
}

std::string RegionText(const Geo_Region& box) {
  uint8_t* bytes = nullptr;
  uint32_t length = 0;
  box.storeToBytes(&bytes, length);
  std::string text = EncodeBinary(bytes, length);
  delete[] bytes;
  return text;
}

// Binds the attribute columns' values from the values text, from
// position `first` on; the next free position.
int BindValues(SqliteStatement& statement, int first, size_t columns, const std::string& values) {
  std::vector<std::wstring> lines;
  SplitLinesAnsi(values, lines);
  for (size_t i = 0; i < columns; ++i) {
    std::string line;
    GetLineAnsi(lines, unsigned(i), line);
    statement.BindText(first++, AnsiToUtf8String(line));
  }
  return first;
}

}  // namespace

// The stored form of one feature: its box and geometry bytes.
struct Gis_KelLayer::StoredShape {
  Gis_EnvelopeRect box{};
  std::vector<uint8_t> bytes;

  static StoredShape Of(ITF_Geometry* geometry) {
    StoredShape shape;
    geometry->GetEnvelope(&shape.box);
    shape.bytes = GeometryBytes(geometry);
    return shape;
  }
  // The MBR and F_Geo columns at `first` and the one after it.
  void Bind(SqliteStatement& statement, int first) const {
    statement.BindText(first, RegionText(BoxOf(box)));
    statement.BindText(first + 1, EncodeBinary(bytes.data(), bytes.size()));
  }
};

bool Gis_KelLayer::ReadStoredShape(uint32_t id, StoredShape& out) {
  try {
    SqliteStatement& query = m_db->Cached("select MBR, F_Geo from prop where F_id = ?");
    query.BindInt(1, id);
    if (!query.Step()) return false;
    const std::string mbrText = query.ColumnText(0), geoText = query.ColumnText(1);
    query.Reset();  // a kept statement must not hold the row (and a read lock)
    std::vector<uint8_t> mbr;
    if (!DecodeBinary(mbrText, mbr) || !DecodeBinary(geoText, out.bytes)) return false;
    Geo_Region region;
    region.loadFromBytes(mbr.data(), uint32_t(mbr.size()));
    out.box = {region.getLow(0), region.getHigh(1), region.getHigh(0), region.getLow(1)};
    return true;
  } catch (const Geo_Exception&) {
    return false;
  }
}

bool Gis_KelLayer::EditRowAndTree(const std::function<bool()>& edit) {
  bool journalHeld = false;
  try {
    m_storage->holdJournal();
    journalHeld = true;
    SqliteSavepoint savepoint(*m_db);
    if (!edit()) return false;
    savepoint.Commit();
    Geo_WriteStep("row committed");
    return true;
  } catch (const Geo_Exception&) {
    if (journalHeld) OpenIndexFilesAgain();
    return false;
  }
}

void Gis_KelLayer::WriteRowAndEntry(SqliteStatement& row, const StoredShape& shape, uint32_t id) {
  row.Run();
  Geo_WriteStep("row written");
  m_index->insertData(uint32_t(shape.bytes.size()), shape.bytes.data(), BoxOf(shape.box), id);
  Geo_WriteStep("tree changed");
}

int Gis_KelLayer::CreateFeature(Gis_ObjPtr<ITF_VectorFeature>* out) {
  if (!out || !Editable()) return 0;
  Gis_ObjPtr<ITF_Fields> schema;
  GetFields(&schema);
  *out = new Gis_KelFeature(this, 0, new Gis_FieldValues(schema.get()));
  return 1;
}

uint32_t Gis_KelLayer::AddFeature(Gis_ObjPtr<ITF_Geometry> geometry, const std::string& values,
                                  const std::string&) {
  if (!geometry || !Editable()) return 0;
  const uint32_t id = ++m_meta.maxId;
  return AddRow(id, geometry.get(), values);
}

uint32_t Gis_KelLayer::AddFeatureWithId(uint32_t id, Gis_ObjPtr<ITF_Geometry> geometry,
                                        const std::string& values, const std::string&) {
  if (!geometry || !Editable()) return 0;
  m_meta.maxId = std::max(m_meta.maxId, id);
  return AddRow(id, geometry.get(), values);
}

uint32_t Gis_KelLayer::AddRow(uint32_t id, ITF_Geometry* geometry, const std::string& values) {
  ClearSelection();
  const StoredShape shape = StoredShape::Of(geometry);
  const size_t columns = Columns().size();
  std::string sql = "insert into prop values (?, ?, ?";
  for (size_t i = 0; i < columns; ++i) sql += ", ?";
  const bool added = EditRowAndTree([&] {
    SqliteStatement& insert = m_db->Cached(sql + ")");
    shape.Bind(insert, 1);
    insert.BindInt(3, id);
    BindValues(insert, 4, columns, values);
    WriteRowAndEntry(insert, shape, id);
    return true;
  });
  if (!added) return 0;
  ++m_meta.featureCount;
  FeaturesChanged();
  return id;
}

int Gis_KelLayer::UpdateFeature(uint32_t id, Gis_ObjPtr<ITF_Geometry> geometry,
                                const std::string& values, const std::string&, bool withGeometry) {
  if (!geometry || !Editable()) return 0;
  const std::vector<KelColumn> columns = Columns();
  std::string sql = "update prop set ";
  for (const KelColumn& column : columns)
    sql += QuoteIdentifier(AnsiToUtf8String(column.name)) + " = ?, ";
  if (!withGeometry) {
    try {
      SqliteStatement update(*m_db, sql + "F_id = ? where F_id = ?");
      const int next = BindValues(update, 1, columns.size(), values);
      update.BindInt(next, id);
      update.BindInt(next + 1, id);
      SqliteSavepoint savepoint(*m_db);
      const int changed = update.Run();
      savepoint.Commit();
      return changed > 0;
    } catch (const Geo_Exception&) {
      return 0;
    }
  }
  ClearSelection();
  StoredShape old;
  if (!ReadStoredShape(id, old)) return 0;
  const StoredShape shape = StoredShape::Of(geometry.get());
  const bool updated = EditRowAndTree([&] {
    SqliteStatement update(*m_db, sql + "MBR = ?, F_Geo = ? where F_id = ?");
    const int next = BindValues(update, 1, columns.size(), values);
    shape.Bind(update, next);
    update.BindInt(next + 2, id);
    m_index->deleteData(BoxOf(old.box), id);
    WriteRowAndEntry(update, shape, id);
    return true;
  });
  if (!updated) return 0;
  FeaturesChanged();
  return 1;
}

int Gis_KelLayer::DeleteFeature(uint32_t id) {
  if (!Editable()) return 0;
  ClearSelection();
  StoredShape old;
  if (!ReadStoredShape(id, old)) return 0;
  const bool deleted = EditRowAndTree([&] {
    SqliteStatement remove(*m_db, "delete from prop where F_id = ?");
    remove.BindInt(1, id);
    if (!m_index->deleteData(BoxOf(old.box), id)) return false;
    Geo_WriteStep("tree changed");
    remove.Run();
    Geo_WriteStep("row written");
    return true;
  });
  if (!deleted) return 0;
  --m_meta.featureCount;
  FeaturesChanged();
  return 1;
}

void Gis_KelLayer::FeaturesChanged() {
  try {
    RecomputeExtent();
    WriteMetadata();
    if (m_autoStore) StoreMetadata();
  } catch (const Geo_Exception&) {
    // The edit is in the rows; the storage commits with the next one.
  }
}

// A single point is given about a metre each way, in the layer's units;
// in units the layer does not know it keeps its bare box.
void Gis_KelLayer::RecomputeExtent() {
  ITC_Shape* root = nullptr;
  m_index->getRootShape(&root);
  std::unique_ptr<ITC_Shape> held(root);
  Gis_EnvelopeRect& e = m_meta.extent;
  e = {};
  if (!root) return;
  Geo_Region box;
  root->getMBR(box);
  e = {box.getLow(0), box.getHigh(1), box.getHigh(0), box.getLow(1)};
  if (m_meta.featureCount != 1 || m_meta.columnInfo->GetGeometryKind() != kPointLayer) return;
  const double f = MetersPerMapUnit(m_meta.columnInfo->GetMeasureCode());
  if (f <= 0) return;
  e = {(f * e.left - 1) / f, (f * e.top + 1) / f, (f * e.right + 1) / f, (f * e.bottom - 1) / f};
}

}  // namespace korvath_map
