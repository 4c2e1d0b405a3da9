#pragma once
// GEOS (C API, thread-safe handle) as the reference for clipping and
// offset lines: building geometries from point lists and reading back
// what the comparisons need.

#include <geos_c.h>

#include <memory>
#include <vector>

#include "itf_geometry.h"
#include "plane_geometry.h"

namespace korvath_map::test {

class Geos {
public:
  Geos() : handle_(GEOS_init_r()) {}
  ~Geos() { GEOS_finish_r(handle_); }
  Geos(const Geos&) = delete;
  Geos& operator=(const Geos&) = delete;

  struct Deleter {
    GEOSContextHandle_t handle;
    void operator()(GEOSGeometry* g) const { GEOSGeom_destroy_r(handle, g); }
  };
  using Geometry = std::unique_ptr<GEOSGeometry, Deleter>;

  Geometry Own(GEOSGeometry* g) const { return Geometry(g, Deleter{handle_}); }

  template <class P>
  GEOSCoordSequence* Sequence(const std::vector<P>& points) const {
    GEOSCoordSequence* seq = GEOSCoordSeq_create_r(handle_, static_cast<unsigned>(points.size()), 2);
    for (unsigned i = 0; i < points.size(); ++i) GEOSCoordSeq_setXY_r(handle_, seq, i, points[i].x, points[i].y);
    return seq;
  }
  template <class P>
  Geometry Line(const std::vector<P>& points) const {
    return Own(GEOSGeom_createLineString_r(handle_, Sequence(points)));
  }
  // A polygon of one closed ring.
  template <class P>
  Geometry Polygon(const std::vector<P>& ring) const {
    return Own(GEOSGeom_createPolygon_r(handle_, GEOSGeom_createLinearRing_r(handle_, Sequence(ring)), nullptr, 0));
  }
  Geometry Rectangle(const Gis_EnvelopeRect& e) const {
    return Own(GEOSGeom_createRectangle_r(handle_, e.left, e.bottom, e.right, e.top));
  }
  Geometry Intersection(const GEOSGeometry* a, const GEOSGeometry* b) const {
    return Own(GEOSIntersection_r(handle_, a, b));
  }
  Geometry ClipByRect(const GEOSGeometry* a, const Gis_EnvelopeRect& e) const {
    return Own(GEOSClipByRect_r(handle_, a, e.left, e.bottom, e.right, e.top));
  }
  Geometry OffsetCurve(const GEOSGeometry* line, double d) const {
    return Own(GEOSOffsetCurve_r(handle_, line, d, 8, GEOSBUF_JOIN_MITRE, 1e9));
  }
  double Area(const GEOSGeometry* g) const {
    double a = 0;
    GEOSArea_r(handle_, g, &a);
    return a;
  }
  double Length(const GEOSGeometry* g) const {
    double l = 0;
    GEOSLength_r(handle_, g, &l);
    return l;
  }
  double Hausdorff(const GEOSGeometry* a, const GEOSGeometry* b) const {
    double h = 0;
    GEOSHausdorffDistanceDensify_r(handle_, a, b, 0.05, &h);
    return h;
  }
  double Distance(const GEOSGeometry* a, const GEOSGeometry* b) const {
    double d = 0;
    GEOSDistance_r(handle_, a, b, &d);
    return d;
  }
  bool IsSimple(const GEOSGeometry* g) const { return GEOSisSimple_r(handle_, g) == 1; }
  bool IsValid(const GEOSGeometry* g) const { return GEOSisValid_r(handle_, g) == 1; }
  int TypeId(const GEOSGeometry* g) const { return GEOSGeomTypeId_r(handle_, g); }

private:
  GEOSContextHandle_t handle_;
};

}  // namespace korvath_map::test
