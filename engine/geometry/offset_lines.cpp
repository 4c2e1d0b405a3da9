#include "geometry/offset_lines.h"

#include <cmath>
#include <memory>

namespace korvath_map {

namespace {

// Room for the moved segments of every list the display draws each frame
// (up to 5000 points), so that drawing does not allocate; longer lists
// take the heap. Each thread has its own, so tile workers draw at once.
constexpr uint32_t kScratchPoints = 10000;

PlanePoint* Scratch(uint64_t points, std::unique_ptr<PlanePoint[]>& heap) {
  if (points > kScratchPoints) {
    heap.reset(new PlanePoint[points]);
    return heap.get();
  }
  thread_local std::unique_ptr<PlanePoint[]> scratch;
  if (!scratch) scratch.reset(new PlanePoint[kScratchPoints]);
  return scratch.get();
}

}  // namespace

int OffsetPolyline(const PlanePoint* in, uint32_t n, const double* d, PlanePoint* out) {
  if (!in || !d || !out || n < 2) return 0;
  PlanePoint unused;
  if (n == 2) {
    PerpendicularPoints(in[0], in[1], d, &out[0], &unused);
    PerpendicularPoints(in[1], in[0], d, &unused, &out[1]);
    return 1;
  }
  std::unique_ptr<PlanePoint[]> heap;
  PlanePoint* moved = Scratch(uint64_t{2} * n, heap);
  // Segment i moved sideways by d runs from moved[2i] to moved[2i + 1].
  for (uint32_t i = 0; i + 1 < n; ++i) {
    PerpendicularPoints(in[i], in[i + 1], d, &moved[2 * i], &unused);
    PerpendicularPoints(in[i + 1], in[i], d, &unused, &moved[2 * i + 1]);
  }
  out[0] = moved[0];
  for (uint32_t j = 1; j + 1 < n; ++j) {
    // The mitre is the crossing of the two moved lines, also beyond the
    // moved segments; straight on (or back) there is none.
    PlanePoint x = moved[2 * j - 1];
    unsigned char parallel = 0;
    SegmentIntersection(moved[2 * j - 2], moved[2 * j - 1], moved[2 * j], moved[2 * j + 1], &x,
                        &parallel);
    out[j] = parallel ? moved[2 * j - 1] : x;
  }
  out[n - 1] = moved[2 * (n - 2) + 1];
  return 1;
}

int OffsetPointList(const std::vector<PlanePoint>& source, std::vector<PlanePoint>& destination,
                    const double* d) {
  destination.resize(source.size());
  if (source.empty()) return 0;
  return OffsetPolyline(source.data(), static_cast<uint32_t>(source.size()), d, destination.data());
}

int RemoveKinks(std::vector<PlanePoint>& p) {
  if (p.size() < 3) return 0;
  for (size_t i = 0; i + 3 < p.size(); ++i) {
    if (std::fabs(Slope(p[i], p[i + 1]) - Slope(p[i + 1], p[i + 2])) < GeometryTolerance) {
      p.erase(p.begin() + static_cast<std::ptrdiff_t>(i) + 1);
      continue;
    }
    PlanePoint x;
    unsigned char parallel = 0;
    if (SegmentIntersection(p[i], p[i + 1], p[i + 2], p[i + 3], &x, &parallel) == 1) {
      p[i + 1] = x;
      p.erase(p.begin() + static_cast<std::ptrdiff_t>(i) + 2);
    }
  }
  return 1;
}

}  // namespace korvath_map
