#pragma once
// Calendar dates and 32-bit counts of seconds since 1970-01-01 00:00:00,
// and their text.

#include <cstdint>

#include "geo_string.h"

// Seconds of the date and time read as UTC (no time-zone shift), modulo 2^32.
std::uint32_t Geo_DateToSeconds(int year, int month, int day, int hour, int minute, int second);

// The seconds local time is ahead of UTC: OMBRIX_UTC_OFFSET when it holds a
// whole number of seconds within a day either way, else 28,800 (UTC + 8
// hours, the handheld's zone). Read again on every call.
int Geo_LocalTimeOffset();

// The local date and time (UTC + Geo_LocalTimeOffset) of a count of
// seconds. The sum is taken modulo 2^32 and read as signed, so counts
// before 1970 work when passed as negative numbers.
void Geo_SecondsToDate(std::uint32_t seconds, int& year, int& month, int& day, int& hour,
                       int& minute, int& second);

// The local date and time (UTC + Geo_LocalTimeOffset) of a 64-bit count of
// seconds since 1970-01-01 00:00:00 UTC, negative before: no wrap in 2038.
void Geo_UtcToLocalDate(std::int64_t seconds, int& year, int& month, int& day, int& hour,
                        int& minute, int& second);

// The local date and time (Geo_SecondsToDate) of seconds, printed with a
// wide format that receives year, month, day, hour, minute and second in
// that order; null or empty takes "%04d-%02d-%02d %02d:%02d:%02d".
Geo_string Geo_FormatDateTime(std::uint32_t seconds, const wchar_t* format = nullptr);
