#pragma once
// The directions in which thinning a path may still drop vertices: seen
// from the anchor (the last vertex kept), the directions that lie in the
// cone of every vertex read since, each cone of half-angle
// atan(tolerance / distance) round the direction to its vertex.
//
// Directions are angles counted anticlockwise from the east, in [0, 2 pi),
// given as vectors and ordered without trigonometry: first by half-plane
// (angles below pi, then the rest), then by the sign of a cross product,
// which within one half-plane is the sign of the angle between them. The
// window is never wrapped round the east: a cone reaching below angle 0
// or past 2 pi is cut there, so a line heading east that wavers across
// that direction keeps the vertex where it crosses.

namespace korvath_map {

struct Direction {
  double x;
  double y;
};

class DirectionWindow {
 public:
  // Every direction.
  void Open() { m_hasLow = m_hasHigh = false; }

  bool Holds(const Direction& d) const {
    return (!m_hasLow || !Before(d, m_low)) && (!m_hasHigh || !Before(m_high, d));
  }

  // Narrows the window to the cone round the unit direction `d` whose
  // half-angle has the tangent `k` (below 1: the vertex lies farther than
  // the tolerance). A cone edge turned past the east is no edge.
  void Narrow(const Direction& d, double k) {
    const Direction low{d.x + d.y * k, d.y - d.x * k};   // d turned clockwise
    const Direction high{d.x - d.y * k, d.y + d.x * k};  // and anticlockwise
    if (!Before(d, low) && (!m_hasLow || Before(m_low, low))) {
      m_low = low;
      m_hasLow = true;
    }
    if (!Before(high, d) && (!m_hasHigh || Before(high, m_high))) {
      m_high = high;
      m_hasHigh = true;
    }
  }

 private:
  // 0 for angles in [0, pi), 1 for [pi, 2 pi).
  static int Half(const Direction& d) { return d.y > 0 || (d.y == 0 && d.x > 0) ? 0 : 1; }

  // Whether a's angle is below b's.
  static bool Before(const Direction& a, const Direction& b) {
    const int ha = Half(a), hb = Half(b);
    if (ha != hb) return ha < hb;
    return a.x * b.y - a.y * b.x > 0;
  }

  Direction m_low{};   // meaningful while m_hasLow; else angle 0
  Direction m_high{};  // meaningful while m_hasHigh; else angle 2 pi
  bool m_hasLow = false;
  bool m_hasHigh = false;
};

}  // namespace korvath_map
