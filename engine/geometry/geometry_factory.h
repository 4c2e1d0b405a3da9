#pragma once
// The geometry class of each GeometryType code, made directly (not through
// the class registry) by the type-code entry point and the readers.

#include "itf_geometry.h"

namespace korvath_map {

// A new geometry in its construction state with reference count 0, or
// null for a code outside 1 to 9 or when memory runs out.
ITF_Geometry* NewGeometry(int32_t type);

}  // namespace korvath_map
