#include "geometry/gis_circle.h"

#include <cmath>

#include "core/gis_class_registry.h"
#include "geometry/envelope_rect.h"
#include "geometry/geometry_stream.h"

namespace korvath_map {

namespace {

// The circle's measures use these rounded constants, not full-precision pi:
// stored areas and lengths were computed with them.
constexpr double kAreaFactor = 3.1415927;
constexpr double kPerimeterFactor = 6.2831854;

}  // namespace

uint32_t Gis_Circle::Save(ITF_StreamX* stream, Gis_PersistContext*) {
  return stream ? SaveDoublesBody(stream, {m_center.x, m_center.y, m_center.z, m_radius}) : 0;
}

uint32_t Gis_Circle::Load(ITF_StreamX* stream, Gis_PersistContext*) {
  return stream ? LoadDoublesBody(stream, {&m_center.x, &m_center.y, &m_center.z, &m_radius}) : 0;
}

int Gis_Circle::GetEnvelope(Gis_EnvelopeRect* out) {
  if (!out) return 0;
  *out = {m_center.x - m_radius, m_center.y + m_radius, m_center.x + m_radius,
          m_center.y - m_radius};
  return 1;
}

// The centre in the envelope, or a corner of the envelope strictly inside
// the circle. A circle that only crosses a side answers 0.
int Gis_Circle::IntersectsEnvelope(const Gis_EnvelopeRect* envelope, int32_t) {
  if (!envelope) return 0;
  const Gis_EnvelopeRect& e = *envelope;
  if (EnvelopeContainsXY(&m_center.x, &m_center.y, envelope)) return 1;
  const double corners[4][2] = {
      {e.left, e.top}, {e.left, e.bottom}, {e.right, e.bottom}, {e.right, e.top}};
  for (const auto& c : corners) {
    double dx = m_center.x - c[0];
    double dy = m_center.y - c[1];
    if (std::sqrt(dx * dx + dy * dy) < m_radius) return 1;
  }
  return 0;
}

int Gis_Circle::Move(const double* dx, const double* dy) {
  m_center.x += *dx;
  m_center.y += *dy;
  return 1;
}

void Gis_Circle::GetArea(double* out) { *out = m_radius * m_radius * kAreaFactor; }

void Gis_Circle::GetPerimeter(double* out) { *out = m_radius * kPerimeterFactor; }

}  // namespace korvath_map

GIS_REGISTER_CLASS(Gis_Circle)
