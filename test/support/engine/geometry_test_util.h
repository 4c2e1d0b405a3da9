#pragma once
// Geometries of the engine tests, built from coordinate lists, and the
// members of lines and areas.

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "geometry/gis_circle.h"
#include "geometry/gis_ellipse.h"
#include "geometry/gis_envelope.h"
#include "geometry/gis_multipoint.h"
#include "geometry/gis_point.h"
#include "geometry/gis_polygon.h"
#include "geometry/gis_polyline.h"

namespace korvath_map::test {

// A vertex of a built line or ring: its coordinates and its flag (of
// which a line or ring keeps the low byte).
struct XY {
  double x;
  double y;
  double z = 0;
  int32_t flag = 0;
};

// The parts or rings of points as vertices that all carry `flag`.
inline std::vector<std::vector<XY>> Flagged(const std::vector<std::vector<Gis_PointXYZ>>& members,
                                            int32_t flag) {
  std::vector<std::vector<XY>> flagged;
  for (const auto& points : members) {
    flagged.emplace_back();
    for (const Gis_PointXYZ& p : points) flagged.back().push_back({p.x, p.y, p.z, flag});
  }
  return flagged;
}

template <class T>
Gis_ObjPtr<T> VerticesOf(const std::vector<XY>& vertices) {
  Gis_ObjPtr<T> made(new T());
  for (const XY& v : vertices) {
    Gis_PointXYZ p{v.x, v.y, v.z};
    made->AddPoint(&p, v.flag);
  }
  return made;
}

inline Gis_ObjPtr<Gis_Path> PathOf(const std::vector<XY>& vertices) {
  return VerticesOf<Gis_Path>(vertices);
}
inline Gis_ObjPtr<Gis_Ring> RingOf(const std::vector<XY>& vertices) {
  return VerticesOf<Gis_Ring>(vertices);
}

inline Gis_ObjPtr<Gis_Polyline> PolylineOf(const std::vector<std::vector<XY>>& parts) {
  Gis_ObjPtr<Gis_Polyline> line(new Gis_Polyline());
  for (const auto& part : parts) line->AddPart(PathOf(part).get());
  return line;
}

inline Gis_ObjPtr<Gis_Polygon> PolygonOf(const std::vector<std::vector<XY>>& rings) {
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
  const std::string& Text() const { return m_hex; }

 private:
  HexBytes& Put(uint64_t v, int width, bool big) {
    for (int i = 0; i < width; ++i) {
      int shift = 8 * (big ? width - 1 - i : i);
      char two[3];
      std::snprintf(two, sizeof two, "%02x", static_cast<unsigned>((v >> shift) & 0xFF));
      m_hex += two;
    }
    return *this;
  }
  std::string m_hex;
};

// Calls `visit` with each part of a polyline or each ring of a polygon, in
// order, while it is held; nothing for other kinds.
template <class Visit>
void ForEachMember(ITF_Geometry* g, Visit visit) {
  Gis_ObjPtr<ITF_Polyline> line;
  Gis_ObjPtr<ITF_Polygon> area;
  if (line.QueryFrom(g, L"ITF_Polyline")) {
    for (uint32_t i = 0; i < line->GetPartCount(); ++i) {
      ITF_Path* raw = nullptr;
      line->GetPart(&raw, i);
      Gis_ObjPtr<ITF_Path> part;
      part.Adopt(raw);
      visit(part.get());
    }
  } else if (area.QueryFrom(g, L"ITF_Polygon")) {
    for (uint32_t i = 0; i < area->GetRingCount(); ++i) {
      ITF_Ring* raw = nullptr;
      area->GetRing(&raw, i);
      Gis_ObjPtr<ITF_Ring> ring;
      ring.Adopt(raw);
      visit(ring.get());
    }
  }
}

}  // namespace korvath_map::test
