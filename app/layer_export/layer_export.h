#pragma once
// The exporter of one work layer: every feature with its vertices,
// attribute values and length or area, as a CSV file (GBK) or an XLS
// workbook (sheet "图层数据", text cells), one row per vertex:
//
//   序号  x/经度  y/纬度  h/高程  <fields...>  [线长/u | 面积/u 周长/u]
//   id    x0      y0      h0      values...    measures
//         x1      y1      h1
//
// The target is replaced only by a complete new file: the CSV is written
// beside it under a temporary name and renamed, the workbook is saved as
// "TempExcel.xls" in the program folder and moved (copied first when the
// two folders lie on different file systems). An existing target is
// replaced only when the user agrees.
//
// The layer is read row by row through the agent, without building its
// features; the rows' texts stay in the system code page, as the CSV
// writes them, so each value is converted once.
//   CLayerExport exporter;
//   if (exporter.Export(path, layer, true, false, false, false) == CLayerExport::kExported) ...

#include <string>
#include <vector>

#include "geo_string.h"
#include "geodesy/coord_transform.h"
#include "geometry/measure_tool.h"
#include "itf_layer.h"
#include "itf_vector_feature.h"
#include "itf_vector_layer_agent.h"
#include "settings/feature_kind.h"

class CLayerExport {
 public:
  enum Outcome : int {
    kExportFailed = 0,
    kExported = 1,
    kExportDeclined = 2,  // the user kept the old file: no message
  };
  // x, y, h of one vertex as written, in the system code page.
  struct VertexText {
    std::string x, y, h;
  };
  // The work-folder name of the workbook before it is moved.
  static constexpr wchar_t kTempWorkbook[] = L"TempExcel.xls";
  static constexpr wchar_t kSheetName[] = L"图层数据";

  CLayerExport();

  int Export(const Geo_string& path, korvath_map::ITF_Layer* layer, bool csv, bool lengthKm,
             bool areaKm, bool dms);

  // The row's cells: four empty ones, the `count` value texts in field
  // order, then the measures of a line or polygon with a geometry (whose
  // vertices are `points`, in the layer's own coordinates).
  std::vector<std::string> BuildAttributeRow(const char* const* values, int count, bool hasGeometry,
                                             const std::vector<korvath_map::Gis_PointXYZ>& points);
  // The texts of the vertices, in stored order.
  std::vector<VertexText> BuildVertexRows(
      const std::vector<korvath_map::Gis_PointXYZ>& points) const;
  VertexText FormatVertex(const korvath_map::Gis_PointXYZ& point) const;
  // Length, or area then perimeter, in the chosen units.
  std::vector<std::string> FormatMeasures(double length, double area) const;
  std::vector<Geo_string> BuildHeader() const;

 private:
  // The rows of one feature.
  struct FeatureRows {
    std::vector<std::string> attributes;
    std::vector<VertexText> vertices;
  };

  bool ReadLayer(korvath_map::ITF_Layer* layer);
  bool ConfirmTarget();
  // Calls `take` for every feature in the order of the layer's id list;
  // false when a feature cannot be read or `take` answers false.
  template <class Take>
  bool ForEachFeature(Take take);
  bool ExportCsv();
  bool ExportXls();
  bool MoveWorkbook(const Geo_string& from);

  korvath_map::Gis_ObjPtr<korvath_map::ITF_VectorLayerAgent> m_pAgent;
  FeatureKind m_nGeomKind = FeatureKindNone;
  int m_nFieldCount = 0;
  std::vector<Geo_string> m_fieldNames;
  CCoordTransform m_transform;  // from the layer's coordinate-system texts
  bool m_bGeographic = false;   // x and y are degrees (a system without projection)
  CMeasureTool::Coords m_coords = CMeasureTool::Coords::Plane;
  bool m_bMercator = false;  // the layer's coordinates are Web Mercator metres
  bool m_bCsv = true;
  Geo_string m_strPath;
  bool m_bLengthKm = false;
  bool m_bAreaKm = false;
  bool m_bDms = false;
};
