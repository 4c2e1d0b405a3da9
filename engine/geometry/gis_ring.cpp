#include "geometry/gis_ring.h"

#include "core/gis_class_registry.h"
#include "geometry/plane_geometry.h"

namespace korvath_map {

// The ring taken as an area against the envelope: a corner of the
// envelope inside the ring (or on it), a vertex inside the envelope, or an
// edge between consecutive stored vertices crossing a side. The corner
// test finds an envelope wholly inside the ring, where nothing else meets.
int Gis_Ring::IntersectsEnvelope(const Gis_EnvelopeRect* envelope, int32_t) {
  if (!envelope) return 0;
  const Gis_EnvelopeRect& e = *envelope;
  std::vector<PlanePoint> plane;
  plane.reserve(m_vertices.size());
  for (const Gis_Vertex& v : m_vertices) plane.push_back(AsPlane(v.point));
  const PlanePoint corners[4] = {
      {e.left, e.bottom}, {e.right, e.bottom}, {e.right, e.top}, {e.left, e.top}};
  for (const PlanePoint& corner : corners)
    if (PointInRingCount(corner, plane.data(), plane.size()) != 0) return 1;
  for (const PlanePoint& p : plane)
    if (EnvelopeContainsXY(&p.x, &p.y, envelope)) return 1;
  return EdgeCrossesEnvelope(m_vertices, e);
}

int Gis_Ring::GetSignedArea(double* out) {
  if (!out || m_vertices.size() < 3) return 0;
  double sum = 0;
  for (size_t i = 1; i < m_vertices.size(); ++i) {
    const Gis_PointXYZ& a = m_vertices[i - 1].point;
    const Gis_PointXYZ& b = m_vertices[i].point;
    sum += a.x * b.y - a.y * b.x;
  }
  const Gis_PointXYZ& last = m_vertices.back().point;
  const Gis_PointXYZ& first = m_vertices.front().point;
  sum += last.x * first.y - last.y * first.x;
  *out = sum * 0.5;
  return 1;
}

int Gis_Ring::GetPerimeter(double* out) {
  if (!out || m_vertices.size() < 3) return 0;
  *out = SumOfEdges(m_vertices) +
         Distance2D(AsPlane(m_vertices.back().point), AsPlane(m_vertices.front().point));
  return 1;
}

int Gis_Ring::IsCounterClockwise() {
  double area = 0;
  return GetSignedArea(&area) && area >= 0;
}

}  // namespace korvath_map

GIS_REGISTER_CLASS(Gis_Ring)
