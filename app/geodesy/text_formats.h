#pragma once
// The texts in which positions are shown, and the check of numeric input.
// On-screen formats: "%f" prints the process locale's decimal separator,
// which the main program sets to ".".

#include <cstdint>

#include "geo_string.h"

// Packed ddd.mmss angle split into whole degrees, whole minutes, seconds with three decimals.
void SplitDms(double packed, int32_t& degrees, int32_t& minutes, double& seconds);
// "%d°%d′%.3f″N" / S / E / W (° U+00B0, ′ U+2032, ″ U+2033) of the absolute value's split.
void FormatDms(Geo_string& text, double packed, bool longitude);
// "%.6f°N" / S / E / W, the value printed with its sign.
Geo_string FormatDegrees(double degrees, bool longitude);
// Digits and "." pass ("." sets hasDecimalPoint); any other character makes it false; "" is valid.
bool IsNumericText(const Geo_string& text, bool& hasDecimalPoint);
