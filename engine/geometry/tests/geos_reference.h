/*
 * Wraps a GEOS context handle so that tests can build geometries from point lists, run GEOS
 * operations on them and measure the results. Methods returning a Geometry pass the raw GEOS
 * result through Own, which pairs it with the handle needed to destroy it; the measuring methods
 * only borrow raw pointers. Each Geometry must be gone before its Geos object, whose destructor
 * finishes that handle.
 */
#pragma once
// GEOS (C API, thread-safe handle) as the reference for clipping and
// offset lines: building geometries from point lists and reading back
// what the comparisons need.

#include <geos_c.h>

#include <memory>
#include <vector>

#include "geometry/plane_geometry.h"
#include "itf_geometry.h"

namespace korvath_map::test {

class Geos {
 public:
  Geos() : m_handle(GEOS_init_r()) {}
  ~Geos() { GEOS_finish_r(m_handle); }
  // A copy would finish the same handle a second time.
  Geos(const Geos&) = delete;
  Geos& operator=(const Geos&) = delete;

  struct Deleter {
    GEOSContextHandle_t handle;
    void operator()(GEOSGeometry* g) const { GEOSGeom_destroy_r(handle, g); }
  };
  using Geometry = std::unique_ptr<GEOSGeometry, Deleter>;

  Geometry Own(GEOSGeometry* g) const { return Geometry(g, Deleter{m_handle}); }

  template <class P>
  GEOSCoordSequence* Sequence(const std::vector<P>& points) const {
    // Two dimensions, so any z is ignored. The caller gets a raw sequence, and the line or ring
    // created from it takes ownership.
    GEOSCoordSequence* seq =
        GEOSCoordSeq_create_r(m_handle, static_cast<unsigned>(points.size()), 2);
    for (unsigned i = 0; i < points.size(); ++i)
      GEOSCoordSeq_setXY_r(m_handle, seq, i, points[i].x, points[i].y);
    return seq;
  }
  template <class P>
  Geometry Line(const std::vector<P>& points) const {
    return Own(GEOSGeom_createLineString_r(m_handle, Sequence(points)));
  }
  // A polygon of one closed ring.
  template <class P>
  Geometry Polygon(const std::vector<P>& ring) const {
    return Own(GEOSGeom_createPolygon_r(
        m_handle, GEOSGeom_createLinearRing_r(m_handle, Sequence(ring)), nullptr, 0));
  }
  Geometry Rectangle(const Gis_EnvelopeRect& e) const {
    return Own(GEOSGeom_createRectangle_r(m_handle, e.left, e.bottom, e.right, e.top));
  }
  Geometry Intersection(const GEOSGeometry* a, const GEOSGeometry* b) const {
    return Own(GEOSIntersection_r(m_handle, a, b));
  }
  Geometry OffsetCurve(const GEOSGeometry* line, double d) const {
    // The very high mitre limit keeps sharp corners pointed instead of cutting them off.
    return Own(GEOSOffsetCurve_r(m_handle, line, d, 8, GEOSBUF_JOIN_MITRE, 1e9));
  }
  double Area(const GEOSGeometry* g) const {
    double a = 0;
    GEOSArea_r(m_handle, g, &a);
    return a;
  }
  double Length(const GEOSGeometry* g) const {
    double l = 0;
    GEOSLength_r(m_handle, g, &l);
    return l;
  }
  double Hausdorff(const GEOSGeometry* a, const GEOSGeometry* b) const {
    double h = 0;
    // The fraction 0.05 samples each segment at twentieths, so distances between vertices count
    // too.
    GEOSHausdorffDistanceDensify_r(m_handle, a, b, 0.05, &h);
    return h;
  }
  double Distance(const GEOSGeometry* a, const GEOSGeometry* b) const {
    double d = 0;
    GEOSDistance_r(m_handle, a, b, &d);
    return d;
  }
  // GEOS returns 2 on an exception, which counts as not valid here.
  bool IsValid(const GEOSGeometry* g) const { return GEOSisValid_r(m_handle, g) == 1; }
  int TypeId(const GEOSGeometry* g) const { return GEOSGeomTypeId_r(m_handle, g); }

 private:
  GEOSContextHandle_t m_handle;
};

}  // namespace korvath_map::test
