/*
 * Builds geometries from plain coordinate lists and spells expected encodings as hex text.
 * VerticesOf fills one vertex sequence, PathOf and RingOf fix its type, and PolylineOf and
 * PolygonOf gather such sequences into one geometry. Points are passed on in the order given,
 * without closing or turning them, so a ring's list must repeat its first point, as UnitSquare and
 * Square do. HexBytes appends values in call order and returns itself, so an expected encoding
 * reads as one chain.
 */
#pragma once
// Geometries of the engine core tests, built from coordinate lists.

#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "gis_circle.h"
#include "gis_ellipse.h"
#include "gis_envelope.h"
#include "gis_multipoint.h"
#include "gis_point.h"
#include "gis_polygon.h"
#include "gis_polyline.h"

namespace korvath_map::test {

struct XY {
  double x;
  double y;
};

template <class T>
Gis_ObjPtr<T> VerticesOf(const std::vector<XY>& points, int flag = 0) {
  Gis_ObjPtr<T> made(new T());
  for (const XY& p : points) {
    Gis_PointXYZ v{p.x, p.y, 0};
    made->AddPoint(&v, flag);
  }
  return made;
}

inline Gis_ObjPtr<Gis_Path> PathOf(const std::vector<XY>& points) { return VerticesOf<Gis_Path>(points); }
inline Gis_ObjPtr<Gis_Ring> RingOf(const std::vector<XY>& points) { return VerticesOf<Gis_Ring>(points); }

inline Gis_ObjPtr<Gis_Polyline> PolylineOf(std::initializer_list<std::vector<XY>> parts) {
  Gis_ObjPtr<Gis_Polyline> line(new Gis_Polyline());
  // The temporary path gives up its reference at the end of the statement, so from then on the
  // part lives only through what the polyline keeps.
  for (const auto& part : parts) line->AddPart(PathOf(part).get());
  return line;
}

inline Gis_ObjPtr<Gis_Polygon> PolygonOf(std::initializer_list<std::vector<XY>> rings) {
  Gis_ObjPtr<Gis_Polygon> area(new Gis_Polygon());
  for (const auto& ring : rings) area->AddRing(RingOf(ring).get());
  return area;
}

inline Gis_EnvelopeRect Rect(double left, double top, double right, double bottom) {
  return Gis_EnvelopeRect{left, top, right, bottom};
}

// The unit square, counter-clockwise, closed.
inline std::vector<XY> UnitSquare() { return {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}}; }

// An axis-parallel square ring of side `side` from (x, y), closed; clockwise
// when asked.
inline std::vector<XY> Square(double x, double y, double side, bool clockwise = false) {
  std::vector<XY> ring = {{x, y}, {x + side, y}, {x + side, y + side}, {x, y + side}, {x, y}};
  // A closed list begins and ends with the same point, so it is still closed when reversed.
  if (clockwise) return {ring.rbegin(), ring.rend()};
  return ring;
}

}  // namespace korvath_map::test

namespace korvath_map::test {

// Hex text of encoded values, for expected bytes written beside a case.
class HexBytes {
public:
  HexBytes& U8(uint8_t v) { return Put(v, 1, false); }
  HexBytes& U32(uint32_t v, bool big = false) { return Put(v, 4, big); }
  HexBytes& F64(double v, bool big = false) {
    uint64_t bits;
    std::memcpy(&bits, &v, 8);
    return Put(bits, 8, big);
  }
  const std::string& Text() const { return hex_; }

private:
  HexBytes& Put(uint64_t v, int width, bool big) {
    for (int i = 0; i < width; ++i) {
      // Picks the byte to print next: the lowest first, or the highest first when big is set. With
      // width 4, 0x0102 gives 02010000, or 00000102 when big.
      int shift = 8 * (big ? width - 1 - i : i);
      char two[3];
      std::snprintf(two, sizeof two, "%02x", static_cast<unsigned>((v >> shift) & 0xFF));
      hex_ += two;
    }
    return *this;
  }
  std::string hex_;
};

}  // namespace korvath_map::test
