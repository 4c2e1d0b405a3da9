/*
 * Saves, loads and measures a polygon through its list of rings.
 */
#include "geometry/gis_polygon.h"

#include "core/gis_class_registry.h"
#include "geometry/geometry_stream.h"

namespace korvath_map {

uint32_t Gis_Polygon::Save(ITF_StreamX* stream, Gis_PersistContext*) {
  return stream ? SaveRingsBody(stream, m_members) : 0;
}

uint32_t Gis_Polygon::Load(ITF_StreamX* stream, Gis_PersistContext*) {
  return stream ? LoadRingsBody(stream, m_members) : 0;
}

// The sum is signed: an outer ring of 100 and an opposite hole of -4 give 96. Without measurable
// rings it is 0, still a success.
int Gis_Polygon::GetArea(double* out) {
  if (!out) return 0;
  *out = Sum(&ITF_Ring::GetSignedArea);
  return 1;
}

int Gis_Polygon::GetPerimeter(double* out) {
  if (!out) return 0;
  *out = Sum(&ITF_Ring::GetPerimeter);
  return 1;
}

}  // namespace korvath_map

GIS_REGISTER_CLASS(Gis_Polygon)
