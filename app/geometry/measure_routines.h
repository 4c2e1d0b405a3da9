#pragma once
// The measuring routines the whole program shares: short-distance geodetic
// distance and path length of longitude/latitude points, the bearing of two
// plane points, the engine geometries built from a point list for plane
// measuring, and the vertices of a line or area geometry.
//
// The geodetic formulas are a flat-earth approximation on purpose: the
// collected features' fields, the export and the position report hold
// numbers made with these exact constants, so they stay as they are.

#include <vector>

#include "itf_displaytrans.h"
#include "itf_obj.h"
#include "itf_polys.h"

// Metres per map unit of a unit code, the engine's MapUnits: metre,
// kilometre, centimetre, millimetre; 0 for any other code, which makes
// every plane result 0.
double MetresFactor(int unitCode);

// Metres between a and b (x longitude, y latitude, degrees), the longitude
// difference shrunk by `cosine` of a reference latitude.
double CalcGeoDistance(const korvath_map::Gis_PointXYZ& a, const korvath_map::Gis_PointXYZ& b,
                       double cosine);

// Metres along the open path of longitude/latitude points, every step
// shrunk by the cosine of the first point's latitude; 0 below two points.
double CalcPolylineLength(const std::vector<korvath_map::Gis_PointXYZ>& points);

// Azimuth in degrees [0, 360), clockwise from +y, of a as seen from b, both
// in one plane. Differences below 1e-5 on an axis count as none, so points
// on one line give exactly 0, 90, 180 or 270.
double CalcBearing(const korvath_map::Gis_PointXYZ& a, const korvath_map::Gis_PointXYZ& b);

// An engine polyline of one path through the points; empty below two
// points or when the engine makes no geometry.
korvath_map::Gis_ObjPtr<korvath_map::ITF_Polyline> BuildPolyline(
    const std::vector<korvath_map::Gis_PointXYZ>& points);
// An engine polygon of one ring through the points, closed by the first
// point once more; empty below three points or when the engine makes none.
korvath_map::Gis_ObjPtr<korvath_map::ITF_Polygon> BuildPolygon(
    const std::vector<korvath_map::Gis_PointXYZ>& points);

// The same of one path or ring per point list, up to the first list too
// short for one; empty when not even the first makes one.
korvath_map::Gis_ObjPtr<korvath_map::ITF_Polyline> BuildPolylineOfParts(
    const std::vector<std::vector<korvath_map::Gis_PointXYZ>>& parts);
korvath_map::Gis_ObjPtr<korvath_map::ITF_Polygon> BuildPolygonOfParts(
    const std::vector<std::vector<korvath_map::Gis_PointXYZ>>& parts);

// A polygon's ring vertices or a polyline's path vertices in stored order;
// none for any other geometry or none at all.
std::vector<korvath_map::Gis_PointXYZ> GetGeometryVertices(korvath_map::ITF_Geometry* geometry);
