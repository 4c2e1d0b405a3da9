#pragma once
// A geometry flattened into its vertices, for the pages and lists that show
// or measure them: a point's one vertex, a multipoint's points, a polyline's
// paths one after another and a polygon's rings one after another (each
// ring with its closing vertex as stored). Any other kind has none.
// Their centre, for lists and reports that place a feature by one point.

#include <vector>

#include "itf_geometry.h"

class CWorkspaceMgr;

// 0 for no geometry or a kind without vertices.
int GetGeometryPointCount(korvath_map::ITF_Geometry* geometry);
// Empties `points`, fills it in stored order and answers how many it holds.
int GetGeometryPoints(korvath_map::ITF_Geometry* geometry,
                      std::vector<korvath_map::Gis_PointXYZ>& points);
// GetGeometryPoints, each vertex then turned from the web base map's
// Mercator metres into the project's plane (Mercator projects keep their
// features so, and show and measure them in their plane).
int GetGeometryPointsPlane(korvath_map::ITF_Geometry* geometry, const CWorkspaceMgr& workspace,
                           std::vector<korvath_map::Gis_PointXYZ>& points);
// A point's own x and y, any other geometry's envelope centre; false, with
// x and y unchanged, for no geometry or one without an envelope.
bool GetGeometryCenter(korvath_map::ITF_Geometry* geometry, double& x, double& y);
