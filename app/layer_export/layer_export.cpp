/*
 * Turns a vector layer into table rows and writes them as CSV text or as a workbook. Export stores
 * the options, reads the layer's description, asks about an existing target and then starts one of
 * the two writers. Both writers draw on ForEachFeature, which measures a feature, converts its
 * vertices where needed and passes on finished texts, so the formats differ only in how rows are
 * laid down. ReadLayer must come first: the header, measures and coordinate texts depend on the
 * members it sets.
 */
#include "layer_export/layer_export.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "engine_binding/engine_binding.h"
#include "engine_binding/engine_out.h"
#include "geo_number_text.h"
#include "geo_open_regular.h"
#include "geo_path.h"
#include "geo_replace_file.h"
#include "geodesy/packed_angle.h"
#include "geodesy/text_formats.h"
#include "geometry/geometry_points.h"
#include "itf_arrays.h"
#include "itf_column_info.h"
#include "itf_displaytrans.h"
#include "itf_fields.h"
#include "layer_export/csv_row.h"
#include "ui/message_box.h"
#include "xls/workbook_writer.h"

using namespace korvath_map;

namespace {

constexpr int kGeographicProjection = 0;
constexpr mode_t kFileMode = 0644;
constexpr wchar_t kFirstHeaderCells[] = L"序号,x/经度,y/纬度,h/高程";

std::string NativePath(const Geo_string& path) { return Geo_ToUTF8(path); }

// Wide text in the system code page; false when the conversion fails.
bool ToAnsi(const Geo_string& text, std::string& out) {
  // An empty result for a non-empty text is taken as the failure; an empty text passes as an empty
  // cell.
  out = text.toMultiByte();
  return !out.empty() || text.empty();
}

// A cell of the system code page as wide text for the workbook; the many
// numbers, all ASCII, are widened as they are.
Geo_string Wide(const std::string& cell) {
  // One byte outside ASCII sends the whole cell through the code page conversion, since it may be
  // half of a two-byte character. Pure ASCII maps byte for byte.
  for (const char c : cell)
    if (static_cast<unsigned char>(c) >= 0x80) return Geo_string(cell);
  return Geo_string(std::wstring(cell.begin(), cell.end()));
}

// The agent's rows handed to a function of the exporter.
template <class Take>
class RowSink final : public ITF_FeatureRowSink {
 public:
  // Only a reference is kept, so the callable must outlive the sink.
  explicit RowSink(Take& take) : m_take(take) {}
  int TakeRow(int id, ITF_Geometry* geometry, const char* const* values, int count) override {
    return m_take(id, geometry, values, count) ? 1 : 0;
  }

 private:
  Take& m_take;
};

}  // namespace

CLayerExport::CLayerExport() {
  // The result is not examined here; ReadLayer checks the pointer and fails the export when it is
  // null.
  CreateEngineObjectAs(L"Gis_VectorLayerAgent", L"ITF_VectorLayerAgent", m_pAgent);
}

int CLayerExport::Export(const Geo_string& path, ITF_Layer* layer, bool csv, bool lengthKm,
                         bool areaKm, bool dms) {
  m_strPath = path;
  m_bCsv = csv;
  m_bLengthKm = lengthKm;
  m_bAreaKm = areaKm;
  m_bDms = dms;
  // The layer is read before the target is looked at, so the user is not asked to overwrite a file
  // for a layer that cannot be read.
  if (!ReadLayer(layer)) return kExportFailed;
  if (!ConfirmTarget()) return kExportDeclined;
  return (m_bCsv ? ExportCsv() : ExportXls()) ? kExported : kExportFailed;
}

bool CLayerExport::ReadLayer(ITF_Layer* layer) {
  if (!m_pAgent || !layer || !m_pAgent->Attach(layer)) return false;
  const auto columns =
      TakeOut<ITF_ColumnInfo>([&](ITF_ColumnInfo** out) { m_pAgent->GetColumnInfo(out); });
  if (!columns) return false;
  m_nGeomKind = static_cast<FeatureKind>(columns->GetGeometryKind());
  const auto fields = TakeOut<ITF_Fields>([&](ITF_Fields** out) { m_pAgent->GetFields(out); });
  m_fieldNames.clear();
  // A layer without a field list is exported with no attribute columns rather than refused.
  const uint32_t count = fields ? fields->GetFieldCount() : 0;
  for (uint32_t i = 0; i < count; ++i) {
    const auto field = TakeOut<ITF_Field>([&](ITF_Field** out) { fields->GetField(i, out); });
    // A field that cannot be fetched still gets an empty name, which keeps the later headings
    // above their own values.
    m_fieldNames.emplace_back(field ? field->GetName() : L"");
  }
  m_nFieldCount = int(count);
  if (const wchar_t* system = m_pAgent->GetLayerInfoText()) m_transform.SetSpatialReference(system);
  if (const wchar_t* parameters = m_pAgent->GetLayerNoteText())
    m_transform.SetTransPara(parameters);
  // The projection is asked for only after the layer's texts have been given to the transform,
  // because it is derived from them.
  ProjectionParam projection;
  m_transform.GetProjParam(projection);
  m_bGeographic = projection.kind == kGeographicProjection;
  m_bMercator = m_pAgent->IsGoogleKind() != 0;
  // Mercator is tested first, so a layer that also counts as geographic is still measured as
  // Mercator. What is neither is measured as plane coordinates.
  m_coords = m_bMercator     ? CMeasureTool::Coords::Mercator
             : m_bGeographic ? CMeasureTool::Coords::LonLat
                             : CMeasureTool::Coords::Plane;
  return true;
}

// Agreeing leaves the old file in place until the new one is complete.
bool CLayerExport::ConfirmTarget() {
  // With the error code overload a failed lookup does not throw.
  std::error_code error;
  if (!std::filesystem::exists(NativePath(m_strPath), error)) return true;
  return AfxMessageBox(L"当前工程目录下已经存在一个同名的文件，是否覆盖？", MB_YESNO) == IDYES;
}

// The order must match BuildAttributeRow: four fixed cells, the fields, then the measures with
// area before perimeter. A polygon layer with two fields gets 4 + 2 + 2 = 8 headings.
std::vector<Geo_string> CLayerExport::BuildHeader() const {
  std::vector<Geo_string> header;
  Geo_string(kFirstHeaderCells).split(header, L",");
  header.insert(header.end(), m_fieldNames.begin(), m_fieldNames.end());
  const Geo_string length = m_bLengthKm ? L"千米" : L"米";
  if (m_nGeomKind == FeatureKindLine) header.push_back(Geo_string(L"线长/") + length);
  if (m_nGeomKind == FeatureKindPolygon) {
    header.push_back(Geo_string(L"面积/") + (m_bAreaKm ? L"平方千米" : L"平方米"));
    header.push_back(Geo_string(L"周长/") + length);
  }
  return header;
}

std::vector<std::string> CLayerExport::BuildAttributeRow(const char* const* values, int count,
                                                         bool hasGeometry,
                                                         const std::vector<Gis_PointXYZ>& points) {
  // These four stay empty here because the measures need the layer's own coordinates, while the id
  // and first vertex are filled in by ForEachFeature after any conversion.
  std::vector<std::string> row(4);
  row.insert(row.end(), values, values + count);
  if (!hasGeometry) return row;
  if (m_nGeomKind == FeatureKindLine) {
    // Measured in metres whatever unit was chosen; FormatMeasures does the scaling.
    const double length = CMeasureTool::PathLength(m_coords, points, kUnitsMetre);
    for (std::string& cell : FormatMeasures(length, 0)) row.push_back(std::move(cell));
  } else if (m_nGeomKind == FeatureKindPolygon) {
    double area = 0, perimeter = 0;
    CMeasureTool::AreaPerimeter(m_coords, points, kUnitsMetre, area, perimeter);
    for (std::string& cell : FormatMeasures(perimeter, area)) row.push_back(std::move(cell));
  }
  return row;
}

std::vector<std::string> CLayerExport::FormatMeasures(double length, double area) const {
  const auto lengthText = [&] {
    return m_bLengthKm ? Geo_FixedText(std::fabs(length) * 0.001, 9)
                       : Geo_FixedText(std::fabs(length), 3);
  };
  // Every kind but a line gets two cells, so callers must ask only for lines and polygons, as
  // BuildAttributeRow does.
  if (m_nGeomKind == FeatureKindLine) return {lengthText()};
  return {
      m_bAreaKm ? Geo_FixedText(std::fabs(area) * 0.000001, 9) : Geo_FixedText(std::fabs(area), 3),
      lengthText()};
}

// Ticking the degrees option on a layer with projected coordinates has no effect: x and y are then
// written as plain numbers. The height is formatted the same way in both cases.
CLayerExport::VertexText CLayerExport::FormatVertex(const Gis_PointXYZ& point) const {
  VertexText text;
  // Minutes and seconds only mean something for degrees.
  if (m_bDms && m_bGeographic) {
    Geo_string x, y;
    FormatDms(x, DegreesToDms(point.x), true);
    FormatDms(y, DegreesToDms(point.y), false);
    text.x = x.toMultiByte();
    text.y = y.toMultiByte();
  } else {
    text.x = Geo_FixedText(point.x, 9);
    text.y = Geo_FixedText(point.y, 9);
  }
  text.h = Geo_FixedText(point.z, 3);
  return text;
}

std::vector<CLayerExport::VertexText> CLayerExport::BuildVertexRows(
    const std::vector<Gis_PointXYZ>& points) const {
  std::vector<VertexText> rows;
  rows.reserve(points.size());
  for (const Gis_PointXYZ& point : points) rows.push_back(FormatVertex(point));
  return rows;
}

// The points and row buffers are reused from feature to feature, so `take` must copy out whatever
// it wants to keep beyond its call.
template <class Take>
bool CLayerExport::ForEachFeature(Take take) {
  std::vector<Gis_PointXYZ> points;
  FeatureRows rows;
  auto row = [&](int id, ITF_Geometry* geometry, const char* const* values, int count) {
    GetGeometryPoints(geometry, points);
    // Must run before the loop below, which overwrites the points in place: m_coords describes the
    // layer's own coordinates, not the converted ones.
    rows.attributes = BuildAttributeRow(values, count, geometry != nullptr, points);
    // One vertex that cannot be converted ends the reading, and with it the export, rather than
    // leaving a gap in the rows.
    if (m_bMercator)
      for (Gis_PointXYZ& point : points)
        if (!m_transform.MercatorToPlane(point.x, point.y, point.z)) return false;
    rows.vertices = BuildVertexRows(points);
    rows.attributes[0] = Geo_IntText(id);
    // A feature without vertices keeps empty x, y and h cells beside its id and values.
    if (!rows.vertices.empty()) {
      rows.attributes[1] = rows.vertices[0].x;
      rows.attributes[2] = rows.vertices[0].y;
      rows.attributes[3] = rows.vertices[0].h;
    }
    return take(rows);
  };
  RowSink<decltype(row)> sink(row);
  return m_pAgent->ReadFeatureRows(&sink) != 0;
}

bool CLayerExport::ExportCsv() {
  std::vector<std::string> header;
  // A heading that cannot be converted ends the export before any feature is read.
  for (const Geo_string& cell : BuildHeader())
    if (!ToAnsi(cell, header.emplace_back())) return false;
  std::string bytes;
  // Empty headings at the end are kept, so the first line shows the full number of columns.
  AppendCsvLine(bytes, header, false);
  // Vertex lines leave the attribute and measure columns empty.
  const int measures = m_nGeomKind == FeatureKindLine      ? 1
                       : m_nGeomKind == FeatureKindPolygon ? 2
                                                           : 0;
  // The three commas written before x, y and h already open four columns; these add the rest. With
  // two fields on a polygon layer, 3 + 4 commas make the same 8 columns as the header.
  const std::string emptyColumns(std::size_t(m_nFieldCount + measures), ',');
  const bool read = ForEachFeature([&](const FeatureRows& rows) {
    AppendCsvLine(bytes, rows.attributes, true);
    // Starts at 1 because vertex 0 already stands in the attribute row.
    for (std::size_t k = 1; k < rows.vertices.size(); ++k) {
      const VertexText& v = rows.vertices[k];
      bytes += ',';
      bytes += v.x;
      bytes += ',';
      bytes += v.y;
      bytes += ',';
      bytes += v.h;
      bytes += emptyColumns;
      bytes += '\n';
    }
    return true;
  });
  // The text is complete in memory before the target is touched, so a failed read leaves the old
  // file alone.
  return read && Geo_ReplaceFile(NativePath(m_strPath), {bytes}, kFileMode);
}

bool CLayerExport::ExportXls() {
  YExcel::WorkbookWriter book;
  const std::size_t sheet = book.AddWorksheet(kSheetName);
  // An empty cell is left out: readers see no difference.
  const auto put = [&](std::size_t row, std::size_t column, const Geo_string& text) {
    return text.empty() || book.SetText(sheet, row, column, text);
  };
  const auto putAnsi = [&](std::size_t row, std::size_t column, const std::string& text) {
    return text.empty() || book.SetText(sheet, row, column, Wide(text));
  };
  const std::vector<Geo_string> header = BuildHeader();
  for (std::size_t c = 0; c < header.size(); ++c)
    if (!put(0, c, header[c])) return false;
  // Counts the rows used below the header, hence the + 1 at each write. A first feature with three
  // vertices fills sheet rows 1 to 3 and leaves this at 3, so the next one starts at row 4.
  std::size_t row = 0;
  const bool filled = ForEachFeature([&](const FeatureRows& rows) {
    for (std::size_t c = 0; c < rows.attributes.size(); ++c)
      if (!putAnsi(row + 1, c, rows.attributes[c])) return false;
    for (std::size_t k = 1; k < rows.vertices.size(); ++k) {
      const VertexText& v = rows.vertices[k];
      if (!putAnsi(row + 1 + k, 1, v.x) || !putAnsi(row + 1 + k, 2, v.y) ||
          !putAnsi(row + 1 + k, 3, v.h))
        return false;
    }
    // A feature without vertices still has its attribute row.
    row += std::max<std::size_t>(1, rows.vertices.size());
    return true;
  });
  if (!filled) return false;
  const Geo_string temp = Geo_JoinPath(Geo_GetProgramFolder(), kTempWorkbook);
  std::error_code error;
  // Clears away a workbook left by an earlier run. The error is ignored because a missing file is
  // the usual case.
  std::filesystem::remove(NativePath(temp), error);
  return book.SaveAs(NativePath(temp)) && MoveWorkbook(temp);
}

// A rename replaces the target in one step; across file systems the bytes
// are copied beside the target first, so the old file stays whole until
// then too.
bool CLayerExport::MoveWorkbook(const Geo_string& from) {
  const std::string source = NativePath(from), target = NativePath(m_strPath);
  if (std::rename(source.c_str(), target.c_str()) == 0) return true;
  // Only a move across file systems is worth a copy; other errors fail with the target untouched.
  // errno has to be read before another call can change it.
  if (errno != EXDEV) return false;
  std::string bytes;
  if (!Geo_ReadRegularFile(source, bytes) || !Geo_ReplaceFile(target, {bytes}, kFileMode))
    return false;
  std::error_code error;
  // The target is already in place by now, so a temporary file that cannot be removed does not
  // turn the export into a failure.
  std::filesystem::remove(source, error);
  return true;
}
