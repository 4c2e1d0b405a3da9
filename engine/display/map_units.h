#pragma once
// What one map unit measures, for each map-units code of the display
// transformation (itf_displaytrans.h). A code outside 0 to 8 names no unit:
// both tables give 0 for it, and IsMapUnits tells it apart.

#include <cstdint>

namespace korvath_map {

bool IsMapUnits(int32_t code);
double MetersPerMapUnit(int32_t code);
double InchesPerMapUnit(int32_t code);

}  // namespace korvath_map
