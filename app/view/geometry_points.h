#pragma once
// A geometry flattened into its vertices, for the pages and lists that show
// or measure them: a point's one vertex, a multipoint's points, a polyline's
// paths one after another and a polygon's rings one after another (each
// ring with its closing vertex as stored). Any other kind has none.

#include <vector>

#include "itf_geometry.h"

// 0 for no geometry or a kind without vertices.
int GetGeometryPointCount(korvath_map::ITF_Geometry* geometry);
// Empties `points`, fills it in stored order and answers how many it holds.
int GetGeometryPoints(korvath_map::ITF_Geometry* geometry,
                      std::vector<korvath_map::Gis_PointXYZ>& points);
