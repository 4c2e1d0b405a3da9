#pragma once
// Calendar dates and 32-bit counts of seconds since 1970-01-01 00:00:00.

#include <cstdint>

// Seconds of the date and time read as UTC (no time-zone shift), modulo 2^32.
std::uint32_t Geo_DateToSeconds(int year, int month, int day, int hour, int minute, int second);

// The local date and time (UTC + 8 hours) of a count of seconds. The sum is
// taken modulo 2^32 and read as signed, so counts before 1970 work when
// passed as negative numbers.
void Geo_SecondsToDate(std::uint32_t seconds, int& year, int& month, int& day, int& hour,
                       int& minute, int& second);
