/*
 * Saves, loads and measures a polyline through its list of paths.
 */
#include "geometry/gis_polyline.h"

#include "core/gis_class_registry.h"
#include "geometry/geometry_stream.h"

namespace korvath_map {

uint32_t Gis_Polyline::Save(ITF_StreamX* stream, Gis_PersistContext*) {
  return stream ? SavePartsBody(stream, m_members) : 0;
}

uint32_t Gis_Polyline::Load(ITF_StreamX* stream, Gis_PersistContext*) {
  return stream ? LoadPartsBody(stream, m_members) : 0;
}

// Paths of fewer than two vertices add nothing; an empty polyline answers 1 with length 0.
int Gis_Polyline::GetLength(double* out) {
  if (!out) return 0;
  *out = Sum(&ITF_Path::GetLength);
  return 1;
}

}  // namespace korvath_map

GIS_REGISTER_CLASS(Gis_Polyline)
