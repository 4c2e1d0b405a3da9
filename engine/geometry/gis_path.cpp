/*
 * Measures an open vertex line and tests it against an envelope. The two free functions work on a
 * bare vertex list, so rings use them as well.
 */
#include "geometry/gis_path.h"

#include "core/gis_class_registry.h"
#include "geometry/plane_geometry.h"

namespace korvath_map {

// No closing edge is added; a ring adds its own. Fewer than two vertices give 0.
double SumOfEdges(const std::vector<Gis_Vertex>& vertices) {
  double length = 0;
  for (size_t i = 1; i < vertices.size(); ++i)
    length += Distance2D(AsPlane(vertices[i - 1].point), AsPlane(vertices[i].point));
  return length;
}

bool EdgeCrossesEnvelope(const std::vector<Gis_Vertex>& vertices, const Gis_EnvelopeRect& e) {
  // Sides in the order bottom, right, top, left, each from corner to corner.
  const PlanePoint corners[5] = {{e.left, e.bottom},
                                 {e.right, e.bottom},
                                 {e.right, e.top},
                                 {e.left, e.top},
                                 {e.left, e.bottom}};
  for (size_t i = 0; i + 1 < vertices.size(); ++i) {
    PlanePoint a = AsPlane(vertices[i].point);
    PlanePoint b = AsPlane(vertices[i + 1].point);
    for (int side = 0; side < 4; ++side) {
      PlanePoint crossing{0, 0};
      unsigned char parallel = 0;
      if (SegmentIntersection(corners[side], corners[side + 1], a, b, &crossing, &parallel))
        return true;
    }
  }
  return false;
}

// The mode is ignored. Vertices are tried first, then edges, because a line can pass through with
// no vertex inside: (-5,5) to (15,5) against an envelope from 0 to 10 is found only by its
// crossing at (10,5).
int Gis_Path::IntersectsEnvelope(const Gis_EnvelopeRect* envelope, int32_t) {
  if (!envelope || m_vertices.size() < 2) return 0;
  for (const Gis_Vertex& v : m_vertices)
    if (EnvelopeContainsXY(&v.point.x, &v.point.y, envelope)) return 1;
  return EdgeCrossesEnvelope(m_vertices, *envelope);
}

int Gis_Path::GetLength(double* out) {
  // A path too short to measure leaves *out unwritten, and the polyline's sum skips it.
  if (!out || m_vertices.size() < 2) return 0;
  *out = SumOfEdges(m_vertices);
  return 1;
}

}  // namespace korvath_map

GIS_REGISTER_CLASS(Gis_Path)
