#pragma once
// Measures intervals between numbered marks on the monotonic clock. Used by
// one thread.

#include <cstdint>
#include <map>

class Geo_Stopwatch {
 public:
  Geo_Stopwatch();        // sets mark 0
  void reset();           // forgets every mark and sets mark 0 anew
  void mark(int number);  // replaces an earlier mark of the same number
  // Seconds from the first mark to the second; 0.0 when either is missing.
  double elapsed(int first, int second) const;

 private:
  std::int64_t m_frequency;              // counts per second
  std::map<int, std::uint64_t> m_marks;  // mark number -> counter value
};
