#pragma once
// The receiver's fix time, an OLE date (days since 1899-12-30, UTC), as
// the seconds and the UTC calendar fields the sentences carry.

#include <cstdint>

struct UtcFields {
  int year = 0;
  int month = 0;
  int day = 0;
  int hour = 0;
  int minute = 0;
  int second = 0;
};

// Whole seconds since 1970-01-01 00:00:00 UTC. The date is rounded to the
// millisecond before the fraction is cut: a whole second stored as a
// double of days lies a hair below the second about a third of the time,
// and cutting it at once would give the second before.
std::int64_t FixTimeToSeconds(double oleDate);

UtcFields SecondsToUtc(std::int64_t seconds);
