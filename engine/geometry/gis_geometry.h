#pragma once
// What the nine geometry classes share: the object and persistence slots
// of Gis_Persistent, the fixed answers of ITF_Geometry, the names every
// geometry answers, and the vertex record of paths and rings.

#include <new>

#include "core/gis_persistent.h"
#include "itf_geometry.h"

namespace korvath_map {

// The names a geometry answers, in the order of test: the persistence
// names, the geometry names, then its interface and class name.
#define GIS_GEOMETRY_NAMES(Itf, Cls) \
  { L"ITF_Obj", L"ITF_Persist", L"Gis_Persist", L"ITF_Geometry", L"Gis_Geometry", Itf, Cls }

// A vertex of a path or ring: the point and a flag byte the engine carries
// but never interprets.
struct Gis_Vertex {
  Gis_PointXYZ point;
  uint8_t flag;
};

template <class Derived, class Itf>
class Gis_Geometry : public Gis_Persistent<Derived, Itf> {
 public:
  int GetDimension() override { return 2; }
  int ReservedQuery() override { return 0; }

  // Slot 6 for every class: a new object of the class made as a copy.
  int Clone(ITF_Obj** out) override {
    if (!out) return 0;
    return HandOut(static_cast<Derived*>(this)->Copy(), out);
  }

 protected:
  Gis_Geometry() = default;
  ~Gis_Geometry() = default;
};

}  // namespace korvath_map
