#pragma once
// The factors between degrees and radians: pi / 180 and 180 / pi, each the
// nearest double. One pair for every library, so that an angle converted
// in the map, the GNSS code and the tools gives the same bits everywhere.

inline constexpr double kDegToRad = 0.017453292519943295;
inline constexpr double kRadToDeg = 57.29577951308232;
