#pragma once
// Between point lists and features: the geometry of a collected feature
// built from its vertices, the new feature made in its layer, and the
// length and area of a feature's geometry. Nothing is stored here.

#include <vector>

#include "itf_geometry.h"
#include "itf_layer.h"
#include "itf_vector_feature.h"
#include "settings/feature_kind.h"

class CWorkspaceMgr;

// A point from the first vertex, a multipoint of every vertex, a polyline
// of one path (two vertices at least) or a polygon of one ring closed on
// its first vertex (three at least), by the layer's kind; false for
// too few vertices or any other kind.
bool BuildGeometry(const std::vector<korvath_map::Gis_PointXYZ>& points, FeatureKind kind,
                   korvath_map::Gis_ObjPtr<korvath_map::ITF_Geometry>& geometry);

// A new, unstored feature of `layer` with the geometry of `points` for the
// layer's kind; false without a layer, vertices or a geometry the points
// make.
bool CreateVectorFeature(korvath_map::ITF_Layer* layer,
                         const std::vector<korvath_map::Gis_PointXYZ>& points,
                         korvath_map::Gis_ObjPtr<korvath_map::ITF_VectorFeature>& feature);

// The result of GetGeometryMeasure.
enum GeometryMeasured {
  kMeasuredNothing = -1,
  kMeasuredOther = 0,
  kMeasuredLine = 1,
  kMeasuredArea = 2
};

// A polyline's length, or a polygon's perimeter (into `length`) and area,
// in metres and square metres, both never negative and 0 for what is not
// measured. The coordinates are Mercator metres of the web base map in a
// `mercator` project, else longitude and latitude without `transParams`,
// else plane metres.
GeometryMeasured GetGeometryMeasure(korvath_map::ITF_Geometry* geometry, bool mercator,
                                    bool transParams, double& length, double& area);

// GetGeometryMeasure in the coordinates of the workspace's open project:
// what its map coordinates are decides, for every feature the program
// measures (collected, edited or shown in the attribute table).
GeometryMeasured GetProjectGeometryMeasure(korvath_map::ITF_Geometry* geometry,
                                           const CWorkspaceMgr& workspace, double& length,
                                           double& area);
