/*
 * Treats a single point as a geometry: its envelope has no width or height, and its overlap test
 * is plain containment whatever the mode. Moving shifts x and y and leaves z alone.
 */
#include "geometry/gis_point.h"

#include "core/gis_class_registry.h"
#include "geometry/envelope_rect.h"
#include "geometry/geometry_stream.h"

namespace korvath_map {

uint32_t Gis_Point::Save(ITF_StreamX* stream, Gis_PersistContext*) {
  return stream ? SaveDoublesBody(stream, {m_point.x, m_point.y, m_point.z}) : 0;
}

uint32_t Gis_Point::Load(ITF_StreamX* stream, Gis_PersistContext*) {
  // The order must match Save, since the doubles carry no names here.
  return stream ? LoadDoublesBody(stream, {&m_point.x, &m_point.y, &m_point.z}) : 0;
}

int Gis_Point::GetEnvelope(Gis_EnvelopeRect* out) {
  if (!out) return 0;
  *out = {m_point.x, m_point.y, m_point.x, m_point.y};
  return 1;
}

int Gis_Point::IntersectsEnvelope(const Gis_EnvelopeRect* envelope, int32_t) {
  return envelope && EnvelopeContainsXY(&m_point.x, &m_point.y, envelope);
}

int Gis_Point::Move(const double* dx, const double* dy) {
  m_point.x += *dx;
  m_point.y += *dy;
  return 1;
}

}  // namespace korvath_map

GIS_REGISTER_CLASS(Gis_Point)
