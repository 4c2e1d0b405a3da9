#include "gis_ring.h"

#include "gis_class_registry.h"
#include "plane_geometry.h"

namespace korvath_map {

// The ring taken as an area against the envelope: a corner of the
// envelope inside the ring (or on it), a vertex inside the envelope, or an
// edge between consecutive stored vertices crossing a side. The corner
// test finds an envelope wholly inside the ring, where nothing else meets.
int Gis_Ring::IntersectsEnvelope(const Gis_EnvelopeRect* envelope, int32_t) {
  if (!envelope) return 0;
  const Gis_EnvelopeRect& e = *envelope;
  std::vector<PlanePoint> plane;
  plane.reserve(vertices_.size());
  for (const Gis_Vertex& v : vertices_) plane.push_back(AsPlane(v.point));
  const PlanePoint corners[4] = {{e.left, e.bottom}, {e.right, e.bottom}, {e.right, e.top}, {e.left, e.top}};
  for (const PlanePoint& corner : corners)
    if (PointInRingCount(corner, plane.data(), plane.size()) != 0) return 1;
  for (const PlanePoint& p : plane)
    if (EnvelopeContainsXY(&p.x, &p.y, envelope)) return 1;
  return EdgeCrossesEnvelope(vertices_, e);
}

int Gis_Ring::GetSignedArea(double* out) {
  if (!out || vertices_.size() < 3) return 0;
  double sum = 0;
  for (size_t i = 1; i < vertices_.size(); ++i) {
    const Gis_PointXYZ& a = vertices_[i - 1].point;
    const Gis_PointXYZ& b = vertices_[i].point;
    sum += a.x * b.y - a.y * b.x;
  }
  const Gis_PointXYZ& last = vertices_.back().point;
  const Gis_PointXYZ& first = vertices_.front().point;
  sum += last.x * first.y - last.y * first.x;
  *out = sum * 0.5;
  return 1;
}

int Gis_Ring::GetPerimeter(double* out) {
  if (!out || vertices_.size() < 3) return 0;
  *out = SumOfEdges(vertices_) + Distance2D(AsPlane(vertices_.back().point), AsPlane(vertices_.front().point));
  return 1;
}

int Gis_Ring::IsCounterClockwise() {
  double area = 0;
  return GetSignedArea(&area) && area >= 0;
}

}  // namespace korvath_map

GIS_REGISTER_CLASS(Gis_Ring)
