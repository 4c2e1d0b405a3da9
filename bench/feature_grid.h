#pragma once
// The drawing benchmarks' 100,000 features on a grid of 250 a row, 40 map
// units apart, in plane metres; the grid's full extent and the parts of it
// round its middle they draw at (1 %: a tenth of each side); a point's
// geometry, and the bytes of a geometry as the engine stores them.

#include <cstdint>
#include <vector>

#include "core/gis_memory_stream.h"
#include "geometry/geometry_stream.h"
#include "geometry/gis_point.h"
#include "itf_geometry.h"

namespace ombrix_bench {

constexpr int kGridFeatures = 100000;
constexpr int kGridColumns = 250;   // features per grid row
constexpr double kGridCell = 40.0;  // map units between neighbours

inline double GridX(int i) { return 500000.0 + (i % kGridColumns) * kGridCell; }
inline double GridY(int i) { return 3000000.0 + (i / kGridColumns) * kGridCell; }

inline korvath_map::Gis_EnvelopeRect GridExtent() {
  return {GridX(0), GridY(kGridFeatures - 1) + kGridCell, GridX(kGridColumns - 1) + kGridCell,
          GridY(0)};
}

// The middle of the extent with each side cut to `side` of its length.
inline korvath_map::Gis_EnvelopeRect GridMiddle(double side) {
  const korvath_map::Gis_EnvelopeRect full = GridExtent();
  const double w = (full.right - full.left) * side, h = (full.top - full.bottom) * side;
  const double cx = (full.left + full.right) / 2, cy = (full.top + full.bottom) / 2;
  return {cx - w / 2, cy + h / 2, cx + w / 2, cy - h / 2};
}

inline korvath_map::Gis_EnvelopeRect GridOnePercent() { return GridMiddle(0.1); }

inline korvath_map::Gis_ObjPtr<korvath_map::ITF_Geometry> PointAt(double x, double y) {
  korvath_map::Gis_ObjPtr<korvath_map::Gis_Point> point(new korvath_map::Gis_Point());
  const korvath_map::Gis_PointXYZ at{x, y, 0};
  point->SetCoords(&at);
  korvath_map::Gis_ObjPtr<korvath_map::ITF_Geometry> geometry;
  geometry.QueryFrom(point.get(), L"ITF_Geometry");
  return geometry;
}

inline std::vector<uint8_t> GeometryBytes(korvath_map::ITF_Geometry* geometry) {
  korvath_map::Gis_ObjPtr<korvath_map::Gis_MemoryStream> stream(
      new korvath_map::Gis_MemoryStream());
  korvath_map::GeometryToStream(geometry, stream.get());
  const auto* data = static_cast<const uint8_t*>(stream->GetBuffer());
  return {data, data + stream->GetSize()};
}

}  // namespace ombrix_bench
