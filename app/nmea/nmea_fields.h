#pragma once
// Reading the fields of a sentence body. Integer fields read like _wtol and
// real fields like wcstod (Geo_string::toInt and toDouble): an empty or
// non-numeric field gives 0.

#include <vector>

#include "geo_string.h"

// The body split at every comma, empty fields kept: n commas give n + 1.
std::vector<Geo_string> NmeaFields(const Geo_string& body);

// The UTC time of day of hhmmss.ss: characters 1-2, 3-4 and the integer
// part of the rest.
void NmeaUtcTime(const Geo_string& field, int& hour, int& minute, int& second);

// The local time of day (Geo_LocalTimeOffset ahead of UTC) of hhmmss.ss,
// wrapped into one day: the date is not advanced. An empty field gives
// 00:00:00 itself, not shifted.
void NmeaLocalTime(const Geo_string& field, int& hour, int& minute, int& second);

// Degrees of ddmm.mmmm or dddmm.mmmm: the two digits before the "." are
// whole minutes, the digits before them degrees. Positive when the
// hemisphere field is exactly `positive` ("N" or "E"), negative otherwise,
// an empty hemisphere included.
double NmeaDegrees(const Geo_string& value, const Geo_string& hemisphere, const wchar_t* positive);
