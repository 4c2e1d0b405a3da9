#pragma once
// The heading of the electronic compass, from the field along the
// handheld's x axis (a) and along its y axis (b) that the sensor reports
// (device_compass.h): degrees clockwise from north, 0 to 360, and its text
// with the compass direction in words.

#include <optional>

#include "geo_string.h"

// Degrees per radian, as the compass has always converted.
constexpr double kCompassDegreesPerRadian = 57.29577319531843;

// None when a and b are both 0: the sensor gives no direction then.
std::optional<double> CompassHeading(int a, int b);

// "正北 0.00", "东北 45.00", ... "西北 315.00": the direction's words by
// sector (an exact quarter is 正北, 正东, 正南 or 正西) and the heading.
Geo_string CompassHeadingText(double heading);
