#pragma once
// Latitudes and longitudes as the value boxes show them, in degrees and
// minutes with the hemisphere in front: "N 30°05.12'", "E008°15.00'".
// Longitudes always show three degree digits and latitudes two.

#include <string>

// The sign picks N or S.
std::wstring LatitudeText(double latitude);
// The sign picks E or W.
std::wstring LongitudeText(double longitude);
