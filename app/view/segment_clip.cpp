#include "view/segment_clip.h"

#include <cstdint>

namespace {

enum : unsigned { kLeft = 1, kRight = 2, kAbove = 4, kBelow = 8 };

struct Point64 {
  int64_t x, y;
};

unsigned Outcode(const Point64& p, const RECT& r) {
  unsigned code = 0;
  if (p.x < r.left) code |= kLeft;
  if (p.x > r.right) code |= kRight;
  if (p.y < r.top) code |= kAbove;
  if (p.y > r.bottom) code |= kBelow;
  return code;
}

// d * n / m, truncated: d and n are differences of 32-bit coordinates,
// whose product can pass 63 bits; |n| <= |m|, so the quotient fits again.
int64_t Scaled(int64_t d, int64_t n, int64_t m) {
  return int64_t(static_cast<__int128>(d) * n / m);
}

// The point where the line through a and b meets the edge that `code`
// names first; it lies between a and b.
Point64 OnEdge(const Point64& a, const Point64& b, unsigned code, const RECT& r) {
  if (code & (kAbove | kBelow)) {
    const int64_t y = code & kAbove ? r.top : r.bottom;
    return {a.x + Scaled(b.x - a.x, y - a.y, b.y - a.y), y};
  }
  const int64_t x = code & kLeft ? r.left : r.right;
  return {x, a.y + Scaled(b.y - a.y, x - a.x, b.x - a.x)};
}

}  // namespace

bool ClipSegment(POINT& from, POINT& to, const RECT& frame) {
  Point64 a{from.x, from.y}, b{to.x, to.y};
  unsigned codeA = Outcode(a, frame), codeB = Outcode(b, frame);
  while (codeA | codeB) {
    if (codeA & codeB) return false;
    if (codeA) {
      a = OnEdge(a, b, codeA, frame);
      codeA = Outcode(a, frame);
    } else {
      b = OnEdge(b, a, codeB, frame);
      codeB = Outcode(b, frame);
    }
  }
  from = {LONG(a.x), LONG(a.y)};
  to = {LONG(b.x), LONG(b.y)};
  return true;
}
