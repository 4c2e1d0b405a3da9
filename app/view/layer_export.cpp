/*
 * Writes a vector layer to a CSV text or a workbook: one row of attributes and measures per
 * feature, then one row for each vertex after its first. Export reads the geometry kind, field
 * names and coordinate system into members, asks about an existing target, then runs one of the
 * two writers. Both take their header from BuildHeader and pull finished rows from ForEachFeature
 * through a callback, so the cell order is settled in one place for both formats. A feature that
 * can't be read ends the run before the target is touched.
 */
#include "layer_export.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "csv_row.h"
#include "engine_binding.h"
#include "engine_out.h"
#include "feature_list.h"
#include "geo_number_text.h"
#include "geo_path.h"
#include "geo_replace_file.h"
#include "geometry_points.h"
#include "itf_arrays.h"
#include "itf_column_info.h"
#include "itf_fields.h"
#include "layer_geom_kind.h"
#include "message_box.h"
#include "packed_angle.h"
#include "text_formats.h"
#include "xls/workbook_writer.h"

using namespace korvath_map;

namespace {

// Plane coordinates of a project are metres.
constexpr int kUnitMetre = 1;
// The projection kind ReadLayer takes as longitude/latitude, which decides how lengths are
// measured and whether degrees can be split into minutes and seconds.
constexpr int kGeographicProjection = 0;
constexpr mode_t kFileMode = 0644;
constexpr wchar_t kFirstHeaderCells[] = L"序号,x/经度,y/纬度,h/高程";

std::string NativePath(const Geo_string& path) { return Geo_ToUTF8(path); }

// Digits, sign and point are ASCII: widened as they are, without a code
// page conversion for each of the many numbers of a layer.
Geo_string Fixed(double value, int decimals) {
  const std::string text = Geo_FixedText(value, decimals);
  return Geo_string(std::wstring(text.begin(), text.end()));
}

// A line in the system code page; false when a character has no place in
// it, which would otherwise lose the whole line.
bool AppendAnsiLine(std::string& out, const Geo_string& line) {
  const std::string bytes = line.toMultiByte();
  // An empty line also converts to no bytes and is no failure, so both sides are tested.
  if (bytes.empty() && !line.empty()) return false;
  out += bytes;
  out += '\n';
  return true;
}

}  // namespace

CLayerExport::CLayerExport() {
  // If no agent comes back, m_pAgent stays empty and ReadLayer turns down every layer.
  CreateEngineObjectAs(L"Gis_VectorLayerAgent", L"ITF_VectorLayerAgent", m_pAgent);
}

int CLayerExport::Export(const Geo_string& path, ITF_Layer* layer, bool csv, bool lengthKm,
                         bool areaKm, bool dms) {
  m_strPath = path;
  m_bCsv = csv;
  m_bLengthKm = lengthKm;
  m_bAreaKm = areaKm;
  m_bDms = dms;
  // Reading comes before the question, so the user isn't asked to overwrite a file for a layer
  // that can't be read.
  if (!ReadLayer(layer)) return kExportFailed;
  if (!ConfirmTarget()) return kExportDeclined;
  return (m_bCsv ? ExportCsv() : ExportXls()) ? kExported : kExportFailed;
}

bool CLayerExport::ReadLayer(ITF_Layer* layer) {
  if (!m_pAgent || !layer || !m_pAgent->Attach(layer)) return false;
  const auto columns =
      TakeOut<ITF_ColumnInfo>([&](ITF_ColumnInfo** out) { m_pAgent->GetColumnInfo(out); });
  if (!columns) return false;
  m_nGeomKind = columns->GetGeometryKind();
  const auto fields = TakeOut<ITF_Fields>([&](ITF_Fields** out) { m_pAgent->GetFields(out); });
  m_fieldNames.clear();
  const uint32_t count = fields ? fields->GetFieldCount() : 0;
  for (uint32_t i = 0; i < count; ++i) {
    const auto field = TakeOut<ITF_Field>([&](ITF_Field** out) { fields->GetField(i, out); });
    // A field that can't be fetched still takes its place under an empty name, so later names keep
    // their column positions.
    m_fieldNames.emplace_back(field ? field->GetName() : L"");
  }
  m_nFieldCount = int(count);
  if (const wchar_t* system = m_pAgent->GetLayerInfoText()) m_transform.SetSpatialReference(system);
  if (const wchar_t* parameters = m_pAgent->GetLayerNoteText())
    m_transform.SetTransPara(parameters);
  ProjectionParam projection;
  m_transform.GetProjParam(projection);
  m_bGeographic = projection.kind == kGeographicProjection;
  m_bMercator = m_pAgent->IsGoogleKind() != 0;
  // Mercator is tested first and wins even when the projection kind is geographic; plane metres
  // are what is left.
  m_coords = m_bMercator     ? CMeasureTool::Coords::Mercator
             : m_bGeographic ? CMeasureTool::Coords::LonLat
                             : CMeasureTool::Coords::Plane;
  return true;
}

// Agreeing leaves the old file in place until the new one is complete.
bool CLayerExport::ConfirmTarget() {
  std::error_code error;
  // When the check itself fails, exists answers false and the export goes on without asking.
  if (!std::filesystem::exists(NativePath(m_strPath), error)) return true;
  return AfxMessageBox(L"当前工程目录下已经存在一个同名的文件，是否覆盖？", MB_YESNO) == IDYES;
}

std::vector<Geo_string> CLayerExport::BuildHeader() const {
  std::vector<Geo_string> header;
  // Splits into four cells, the same four that BuildAttributeRow reserves at the front of a row.
  Geo_string(kFirstHeaderCells).split(header, L",");
  header.insert(header.end(), m_fieldNames.begin(), m_fieldNames.end());
  const Geo_string length = m_bLengthKm ? L"千米" : L"米";
  if (m_nGeomKind == kLineKind) header.push_back(Geo_string(L"线长/") + length);
  // Area goes before perimeter here and in FormatMeasures; changing one order without the other
  // would put values under the wrong heading.
  if (m_nGeomKind == kAreaKind) {
    header.push_back(Geo_string(L"面积/") + (m_bAreaKm ? L"平方千米" : L"平方米"));
    header.push_back(Geo_string(L"周长/") + length);
  }
  return header;
}

// Builds the feature's row in header order: four blank cells, the field values, then the measures.
// ForEachFeature fills the blank cells afterwards, once the vertices have been converted and
// formatted. The points must still be in the layer's own coordinates, because m_coords tells the
// measuring tool how to read them.
std::vector<Geo_string> CLayerExport::BuildAttributeRow(ITF_VectorFeature* feature,
                                                        bool hasGeometry,
                                                        const std::vector<Gis_PointXYZ>& points) {
  std::vector<Geo_string> row(4);
  for (Geo_string& text : FeatureValueTexts(feature)) row.push_back(std::move(text));
  // Without a geometry the row ends after the field values, and the measure cells are absent
  // rather than zero.
  if (!hasGeometry) return row;
  if (m_nGeomKind == kLineKind) {
    const double length = CMeasureTool::PathLength(m_coords, points, kUnitMetre);
    for (Geo_string& cell : FormatMeasures(length, 0)) row.push_back(std::move(cell));
  } else if (m_nGeomKind == kAreaKind) {
    // Both start at zero, so a ring for which the tool sets no result is written as 0.
    double area = 0, perimeter = 0;
    CMeasureTool::AreaPerimeter(m_coords, points, kUnitMetre, area, perimeter);
    for (Geo_string& cell : FormatMeasures(perimeter, area)) row.push_back(std::move(cell));
  }
  return row;
}

// Returns the measure cells in header order: the length alone for a line, otherwise area and then
// perimeter. Signs are dropped. Metres get 3 decimals and kilometres 9, so 1234.5678 m becomes
// 1234.568 or 1.234567800, and 2500000 square metres become 2.500000000 square kilometres.
std::vector<Geo_string> CLayerExport::FormatMeasures(double length, double area) const {
  const auto lengthText = [&] {
    return m_bLengthKm ? Fixed(std::fabs(length) * 0.001, 9) : Fixed(std::fabs(length), 3);
  };
  if (m_nGeomKind == kLineKind) return {lengthText()};
  return {m_bAreaKm ? Fixed(std::fabs(area) * 0.000001, 9) : Fixed(std::fabs(area), 3),
          lengthText()};
}

CLayerExport::VertexText CLayerExport::FormatVertex(const Gis_PointXYZ& point) const {
  VertexText text;
  // Minutes and seconds only mean something for degrees.
  if (m_bDms && m_bGeographic) {
    FormatDms(text.x, DegreesToDms(point.x), true);
    FormatDms(text.y, DegreesToDms(point.y), false);
  } else {
    // Nine decimals serve degrees and metres alike; the height below gets three in either case.
    text.x = Fixed(point.x, 9);
    text.y = Fixed(point.y, 9);
  }
  text.h = Fixed(point.z, 3);
  return text;
}

std::vector<CLayerExport::VertexText> CLayerExport::BuildVertexRows(
    const std::vector<Gis_PointXYZ>& points) const {
  std::vector<VertexText> rows;
  rows.reserve(points.size());
  for (const Gis_PointXYZ& point : points) rows.push_back(FormatVertex(point));
  return rows;
}

// Hands `take` the rows of one feature at a time, in the order of the agent's id list, and stops
// with false at the first feature that can't be read or converted or that `take` refuses. A
// missing id list counts as an empty one: nothing is visited and the answer is true, which leaves
// a file with just the header.
template <class Take>
bool CLayerExport::ForEachFeature(Take take) {
  const auto ids = TakeOut<ITF_IntArray>([&](ITF_IntArray** out) { m_pAgent->GetAllIds(out); });
  const uint32_t count = ids ? ids->GetCount() : 0;
  std::vector<Gis_PointXYZ> points;
  for (uint32_t i = 0; i < count; ++i) {
    int id = 0;
    if (!ids->GetAt(i, &id)) return false;
    const auto feature =
        TakeOut<ITF_VectorFeature>([&](ITF_VectorFeature** out) { m_pAgent->GetFeature(id, out); });
    if (!feature) return false;
    const auto geometry =
        TakeOut<ITF_Geometry>([&](ITF_Geometry** out) { feature->GetGeometry(out); });
    GetGeometryPoints(geometry.get(), points);
    FeatureRows rows;
    rows.attributes = BuildAttributeRow(feature.get(), bool(geometry), points);
    // Converts in place, and must stay after BuildAttributeRow: measuring converted points with
    // m_coords at Mercator would misread them.
    if (m_bMercator)
      for (Gis_PointXYZ& point : points)
        if (!m_transform.MercatorToPlane(point.x, point.y, point.z)) return false;
    rows.vertices = BuildVertexRows(points);
    rows.attributes[0] = Geo_string(id);
    // The first vertex shares the attribute row, which is why both writers start their vertex
    // loops at 1. Without vertices the three cells stay blank.
    if (!rows.vertices.empty()) {
      rows.attributes[1] = rows.vertices[0].x;
      rows.attributes[2] = rows.vertices[0].y;
      rows.attributes[3] = rows.vertices[0].h;
    }
    if (!take(rows)) return false;
  }
  return true;
}

// Collects the whole text in memory and replaces the target at the end, so a failure halfway, such
// as a character missing from the code page, leaves an existing file as it was.
bool CLayerExport::ExportCsv() {
  std::string bytes;
  if (!AppendAnsiLine(bytes, CsvLine(BuildHeader(), false))) return false;
  // Vertex lines leave the attribute and measure columns empty.
  const int measures = m_nGeomKind == kLineKind ? 1 : m_nGeomKind == kAreaKind ? 2 : 0;
  // One comma per column after the height. With 2 fields on a line layer that is 3 commas, so a
  // vertex line reads ,x,y,h,,, and has 7 columns, as the header does: 4 + 2 + 1.
  const Geo_string emptyColumns(std::wstring(std::size_t(m_nFieldCount + measures), L','));
  const bool read = ForEachFeature([&](const FeatureRows& rows) {
    if (!AppendAnsiLine(bytes, CsvLine(rows.attributes, true))) return false;
    for (std::size_t k = 1; k < rows.vertices.size(); ++k) {
      const VertexText& v = rows.vertices[k];
      Geo_string line = L",";
      line += v.x + L"," + v.y + L"," + v.h;
      line += emptyColumns;
      if (!AppendAnsiLine(bytes, line)) return false;
    }
    return true;
  });
  return read && Geo_ReplaceFile(NativePath(m_strPath), {bytes}, kFileMode);
}

bool CLayerExport::ExportXls() {
  YExcel::WorkbookWriter book;
  const std::size_t sheet = book.AddWorksheet(kSheetName);
  // An empty cell is left out: readers see no difference.
  const auto put = [&](std::size_t row, std::size_t column, const Geo_string& text) {
    return text.empty() || book.SetText(sheet, row, column, text);
  };
  const std::vector<Geo_string> header = BuildHeader();
  for (std::size_t c = 0; c < header.size(); ++c)
    if (!put(0, c, header[c])) return false;
  // Counts the sheet rows used below the header, so the current feature starts at row + 1. If the
  // first feature has 3 vertices it fills rows 1 to 3, row becomes 3, and the next one starts at
  // row 4.
  std::size_t row = 0;
  const bool filled = ForEachFeature([&](const FeatureRows& rows) {
    for (std::size_t c = 0; c < rows.attributes.size(); ++c)
      if (!put(row + 1, c, rows.attributes[c])) return false;
    for (std::size_t k = 1; k < rows.vertices.size(); ++k) {
      const VertexText& v = rows.vertices[k];
      if (!put(row + 1 + k, 1, v.x) || !put(row + 1 + k, 2, v.y) || !put(row + 1 + k, 3, v.h))
        return false;
    }
    // A feature without vertices still has its attribute row.
    row += std::max<std::size_t>(1, rows.vertices.size());
    return true;
  });
  if (!filled) return false;
  const Geo_string temp = Geo_JoinPath(Geo_GetProgramFolder(), kTempWorkbook);
  std::error_code error;
  // Clears away a workbook left by an earlier run. The error is ignored, since there is normally
  // no such file.
  std::filesystem::remove(NativePath(temp), error);
  return book.SaveAs(NativePath(temp)) && MoveWorkbook(temp);
}

// A rename replaces the target in one step; across file systems the bytes
// are copied beside the target first, so the old file stays whole until
// then too.
bool CLayerExport::MoveWorkbook(const Geo_string& from) {
  const std::string source = NativePath(from), target = NativePath(m_strPath);
  if (std::rename(source.c_str(), target.c_str()) == 0) return true;
  // EXDEV means that the two paths lie on different file systems, the one rename failure that
  // copying can get round.
  if (errno != EXDEV) return false;
  std::ifstream in(source, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // A source that could not be opened has its fail bit set without end of file, and stops here
  // before an empty text could replace the target.
  if (!in.good() && !in.eof()) return false;
  if (!Geo_ReplaceFile(target, {bytes}, kFileMode)) return false;
  std::error_code error;
  // The target is complete by now, so failing to remove the temporary workbook doesn't turn the
  // export into a failure.
  std::filesystem::remove(source, error);
  return true;
}
