#pragma once
// Helpers of the symbol and dash template tests.

#include <string>
#include <vector>

#include "core_test_util.h"
#include "itf_point_symbols.h"
#include "plane_geometry.h"

namespace korvath_map::test {

// The body that `object` saves, as hex.
inline std::string SavedBody(ITF_Persist* object) {
  auto s = NewStream();
  object->Save(s.get(), nullptr);
  return Hex(s.get());
}

inline void AddVertices(ITF_PolyPointSymbol* poly, const std::vector<PlanePoint>& vertices) {
  for (const PlanePoint& v : vertices) {
    const double xy[2] = {v.x, v.y};
    poly->AddVertex(xy);
  }
}

}  // namespace korvath_map::test
