// Every feature of a vector layer read straight from its row, in table
// order, for a caller that takes them all (the layer export). One query
// walks the table; the geometry comes from the row's own bytes, not from
// the R-tree, and each value's text is converted once, from UTF-8 to the
// ANSI code page, then given the form ITF_FieldValue::ToString gives it.

#include "core/engine_text.h"
#include "data/gis_field_values.h"
#include "geometry/geometry_stream.h"
#include "layers/blob_codec.h"
#include "layers/gis_kel_layer.h"

namespace korvath_map {

namespace {

// The geometry of a row's F_Geo text; null when the text or the bytes do
// not read. `stream` is a buffer kept from row to row.
Gis_ObjPtr<ITF_Geometry> RowGeometry(const std::string& text, std::vector<uint8_t>& bytes,
                                     Gis_MemoryStream* stream) {
  Gis_ObjPtr<ITF_Geometry> geometry;
  if (!DecodeBinary(text, bytes) || bytes.empty() || !stream->SetSize(uint32_t(bytes.size())))
    return geometry;
  stream->Seek(0, kSeekBegin);
  stream->WriteRaw(bytes.data(), uint32_t(bytes.size()));
  stream->Seek(0, kSeekBegin);
  GeometryFromStream(stream, geometry);
  return geometry;
}

}  // namespace

int Gis_KelLayer::ReadRows(const RowTaker& take) {
  if (!IsOpen()) return 0;
  const std::vector<KelColumn> columns = Columns();
  std::string sql = "select F_id, F_Geo";
  if (!columns.empty()) sql += ", " + ColumnList(columns, false);
  // Table order, as GetAllIds lists the ids.
  sql += " from prop not indexed";
  try {
    SqliteStatement query(*m_db, sql, SqliteStatement::kReadOnly);
    Gis_ObjPtr<Gis_MemoryStream> stream(new Gis_MemoryStream());
    std::vector<uint8_t> bytes;
    std::vector<std::string> lines;
    std::vector<std::string> values(columns.size());
    while (query.Step()) {
      if (query.ColumnIsNull(0)) return 0;  // a row without an id is no feature
      const auto id = uint32_t(query.ColumnInt(0));
      const Gis_ObjPtr<ITF_Geometry> geometry =
          RowGeometry(query.ColumnText(1), bytes, stream.get());
      // The values text of the row, split as Gis_FieldValues::FromText
      // splits it: a cell holding a line break of its own moves the
      // values after it.
      SplitLinesNarrow(RowValuesText(query, 2), lines);
      for (size_t i = 0; i < columns.size(); ++i)
        values[i] = Gis_FieldValues::DisplayTextOfLine(columns[i].type,
                                                       i < lines.size() ? lines[i] : std::string());
      if (!take(id, geometry.get(), values)) return 0;
    }
    return 1;
  } catch (const Geo_Exception&) {
    return 0;
  }
}

}  // namespace korvath_map
