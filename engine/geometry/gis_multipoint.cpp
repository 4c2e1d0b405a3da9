/*
 * Answers envelope, overlap and move requests by walking one vector of points, which the stream
 * functions also save and load whole. Extent and movement use x and y only, so z passes through
 * unchanged. A null pointer argument that is checked, an index past the end or an empty list where
 * an extent is needed answers 0.
 */
#include "geometry/gis_multipoint.h"

#include "core/gis_class_registry.h"
#include "geometry/envelope_rect.h"
#include "geometry/geometry_stream.h"

namespace korvath_map {

Gis_MultiPoint* Gis_MultiPoint::Copy() const {
  auto* copy = new (std::nothrow) Gis_MultiPoint();
  if (copy) copy->m_points = m_points;
  return copy;
}

uint32_t Gis_MultiPoint::Save(ITF_StreamX* stream, Gis_PersistContext*) {
  return stream ? SavePointsBody(stream, m_points) : 0;
}

uint32_t Gis_MultiPoint::Load(ITF_StreamX* stream, Gis_PersistContext*) {
  return stream ? LoadPointsBody(stream, m_points) : 0;
}

int Gis_MultiPoint::GetEnvelope(Gis_EnvelopeRect* out) {
  if (!out || m_points.empty()) return 0;
  Gis_EnvelopeRect r{m_points[0].x, m_points[0].y, m_points[0].x, m_points[0].y};
  for (const Gis_PointXYZ& p : m_points) EnvelopeExtend(r, p.x, p.y);
  *out = r;
  return 1;
}

// Mode 0 asks for every point inside, other modes for at least one. The loop leaves at the first
// point that settles it, so reaching the end means success only in mode 0.
int Gis_MultiPoint::IntersectsEnvelope(const Gis_EnvelopeRect* envelope, int32_t mode) {
  if (!envelope || m_points.empty()) return 0;
  for (const Gis_PointXYZ& p : m_points) {
    bool inside = EnvelopeContainsXY(&p.x, &p.y, envelope);
    if (mode != 0 && inside) return 1;
    if (mode == 0 && !inside) return 0;
  }
  return mode == 0;
}

int Gis_MultiPoint::Move(const double* dx, const double* dy) {
  for (Gis_PointXYZ& p : m_points) {
    p.x += *dx;
    p.y += *dy;
  }
  return 1;
}

int Gis_MultiPoint::AddPoint(const Gis_PointXYZ* point) {
  if (!point) return 0;
  m_points.push_back(*point);
  return 1;
}

int Gis_MultiPoint::RemovePoint(uint32_t index) {
  if (index >= m_points.size()) return 0;
  // Later points move down one place, so indexes above this one change.
  m_points.erase(m_points.begin() + index);
  return 1;
}

int Gis_MultiPoint::GetPoint(Gis_PointXYZ* out, uint32_t index) {
  if (!out || index >= m_points.size()) return 0;
  *out = m_points[index];
  return 1;
}

}  // namespace korvath_map

GIS_REGISTER_CLASS(Gis_MultiPoint)
