// The polygon-shape point symbol. Its record is the symbol head
// (gis_symbol.cpp), the point part (gis_point_symbol.cpp) and the vertex
// list:
//
//   offset  size   field (from the end of the point part)
//        0     4   u32 vertex count n (refused when the bytes left cannot
//                  hold n vertices)
//        4   16n   n vertices: f64 x, f64 y, mm (y up)

#include "display/gis_poly_point_symbol.h"

#include <algorithm>
#include <array>

#include "core/gis_class_registry.h"

namespace korvath_map {

namespace {

constexpr uint32_t kVertexBytes = 16;

}  // namespace

void VertexShape::Write(ITF_StreamX* stream) const {
  WriteU32(stream, static_cast<uint32_t>(vertices.size()));
  for (const PlanePoint& v : vertices) {
    WriteF64(stream, v.x);
    WriteF64(stream, v.y);
  }
}

bool VertexShape::Read(ITF_StreamX* stream) {
  uint32_t count = 0;
  if (!ReadU32(stream, count)) return false;
  // Bounded by what the stream holds before anything is allocated.
  if (static_cast<uint64_t>(count) * kVertexBytes > Remaining(stream)) return false;
  vertices.resize(count);
  for (PlanePoint& v : vertices)
    if (!ReadF64(stream, v.x) || !ReadF64(stream, v.y)) return false;
  return true;
}

int Gis_PolyPointSymbol::AddVertex(const double* xy) {
  if (!xy) return 0;
  m_shape.vertices.push_back({xy[0], xy[1]});
  return 1;
}

int Gis_PolyPointSymbol::ReplaceVertex(const double* xy, int32_t index) {
  if (!xy || !Holds(index)) return 0;
  m_shape.vertices[static_cast<uint32_t>(index)] = {xy[0], xy[1]};
  return 1;
}

int Gis_PolyPointSymbol::RemoveVertex(int32_t index) {
  if (!Holds(index)) return 0;
  m_shape.vertices.erase(m_shape.vertices.begin() + index);
  return 1;
}

int Gis_PolyPointSymbol::GetVertex(int32_t index, double* xy) {
  if (!xy || !Holds(index)) return 0;
  xy[0] = m_shape.vertices[static_cast<uint32_t>(index)].x;
  xy[1] = m_shape.vertices[static_cast<uint32_t>(index)].y;
  return 1;
}

// Taking the vertex out and inserting it at `to` of the shortened list is
// a rotation of the span between the two places.
int Gis_PolyPointSymbol::MoveVertex(int32_t from, int32_t to) {
  if (!Holds(from) || !Holds(to)) return 0;
  auto at = m_shape.vertices.begin();
  if (from < to)
    std::rotate(at + from, at + from + 1, at + to + 1);
  else
    std::rotate(at + to, at + from, at + from + 1);
  return 1;
}

int Gis_PolyPointSymbol::ClearVertices() {
  m_shape.vertices.clear();
  return 1;
}

void Gis_PolyPointSymbol::DrawAt(const PointPass& pass, int32_t x, int32_t y) {
  const size_t count = std::min(m_shape.vertices.size(), VertexShape::kMaxDrawn);
  std::array<POINT, VertexShape::kMaxDrawn> device;
  for (size_t i = 0; i < count; ++i)
    device[i] =
        pass.Place(x, y, TurnAndMove(m_shape.vertices[i], m_style, m_placement, m_placement.scale));
  if (m_style.filled)
    Polygon(pass.dc, device.data(), static_cast<int>(count));
  else
    Polyline(pass.dc, device.data(), static_cast<int>(count));
}

}  // namespace korvath_map

GIS_REGISTER_CLASS(Gis_PolyPointSymbol)
