// WKB: the bytes written per kind (the polygon form is pinned: one Polygon
// per ring, which the data server reads), what is read back from either
// byte order and with z, and WKB that does not hold together.

#include <gtest/gtest.h>

#include "core_test_util.h"
#include "geometry/geometry_wkb.h"
#include "geometry_test_util.h"

using namespace korvath_map;
using namespace korvath_map::test;

namespace {

// Header, count and coordinates of one WKB LineString or Polygon ring.
HexBytes& PutXY(HexBytes& h, const std::vector<XY>& points, bool big = false) {
  // Callers write the byte order and type first; only the count and coordinates are added here.
  // Returning h lets calls nest, so one ring can follow another.
  h.U32(static_cast<uint32_t>(points.size()), big);
  for (const XY& p : points) h.F64(p.x, big).F64(p.y, big);
  return h;
}

// The hex covers the whole stream, so a type without a WKB form must leave it empty and not merely
// return 0.
std::string WkbOf(ITF_Geometry* g, uint32_t* written) {
  auto s = NewStream();
  *written = GeometryToWkb(g, s);
  return Hex(s.get());
}

// A header is 5 bytes, byte order and type, and z is dropped, so a point takes 5 + 16 = 21. A ring
// of five points takes 5 + 4 + 4 + 80 = 93, and the polygon of two rings 9 + 2 * 93 = 195, since
// each member repeats a full header.
TEST(Wkb, WrittenBytes) {
  const std::vector<XY> a = {{0, 0}, {4, 0}, {4, 4}, {0, 4}, {0, 0}};
  const std::vector<XY> b = {{1, 1}, {1, 2}, {2, 2}, {2, 1}, {1, 1}};
  const std::vector<XY> line = {{0, 0}, {1, 2}, {3, 4}};
  HexBytes point, path, ring, polyline, polygon;
  point.U8(1).U32(1).F64(3.5).F64(-2.0);
  PutXY(path.U8(1).U32(2), line);
  PutXY(ring.U8(1).U32(3).U32(1), a);
  PutXY(polyline.U8(1).U32(5).U32(1).U8(1).U32(2), line);
  // Reads from the inside out: the inner PutXY completes the first Polygon with a, the second
  // Polygon's header is chained onto its result, and the outer call adds b.
  PutXY(PutXY(polygon.U8(1).U32(6).U32(2).U8(1).U32(3).U32(1), a).U8(1).U32(3).U32(1), b);
  struct Case {
    const char* what;
    Gis_ObjPtr<ITF_Geometry> geometry;
    uint32_t size;
    std::string hex;
  } cases[] = {
      {"point", new Gis_Point({3.5, -2.0, 7}), 21, point.Text()},
      {"path", PathOf(line).get(), 9 + 48, path.Text()},
      {"ring", RingOf(a).get(), 13 + 80, ring.Text()},
      {"polyline of one part", PolylineOf({line}).get(), 66, polyline.Text()},
      // Each ring becomes a Polygon of its own, the hole a filled one.
      {"polygon of two rings", PolygonOf({a, b}).get(), 195, polygon.Text()},
      {"multipoint", new Gis_MultiPoint(), 0, ""},
      {"envelope", new Gis_Envelope(), 0, ""},
      {"circle", new Gis_Circle(), 0, ""},
      {"ellipse", new Gis_Ellipse(), 0, ""},
  };
  for (const Case& c : cases) {
    uint32_t written = 0;
    EXPECT_EQ(WkbOf(c.geometry.get(), &written), c.hex) << c.what;
    EXPECT_EQ(written, c.size) << c.what;
  }
}

// One encoded geometry reaches its stream in one write: a fresh memory
// stream grows once, to the size the WKB needs.
TEST(Wkb, StreamGrowsOnlyAsFarAsTheWriteNeeds) {
  // The plain pointer is kept for Capacity, which is called on the concrete class, while hold owns
  // the stream.
  Gis_MemoryStream* stream = new Gis_MemoryStream();
  Gis_ObjPtr<ITF_StreamX> hold(stream);
  auto area = PolygonOf({Square(0, 0, 1), Square(0, 0, 2)});
  EXPECT_EQ(GeometryToWkb(area.get(), hold), 195u);
  EXPECT_EQ(stream->GetSize(), 195u);
  // 208 is the next multiple of 16 above 195.
  EXPECT_EQ(stream->Capacity(), 208u);
}

// The consumed count is both the expected return value and the final stream position. The type is
// the library's own code, not the WKB one.
struct ReadCase {
  const char* what;
  std::string hex;
  uint32_t consumed;
  int32_t type;
  std::vector<std::vector<Gis_PointXYZ>> members;  // points of each part or ring
};

// Brings the results to one shape for comparison: a point becomes a single member of one point,
// other geometries give one member per part or ring.
std::vector<std::vector<Gis_PointXYZ>> MembersOf(ITF_Geometry* g) {
  std::vector<std::vector<Gis_PointXYZ>> members;
  Gis_ObjPtr<ITF_Point> point;
  if (point.QueryFrom(g, L"ITF_Point")) {
    Gis_PointXYZ p;
    point->GetCoords(&p);
    return {{p}};
  }
  auto collect = [&](auto* member) {
    std::vector<Gis_PointXYZ> points;
    Gis_PointXYZ p;
    // Starts at 9, so the 0 expected in the loop has to come from GetPoint. WKB itself carries no
    // flags.
    uint8_t flag = 9;
    for (uint32_t i = 0; member->GetPoint(i, &p, &flag); ++i) {
      EXPECT_EQ(flag, 0);
      points.push_back(p);
    }
    members.push_back(points);
  };
  test::ForEachMember(g, collect);
  return members;
}

// A single LineString comes back as a polyline and a single Polygon as a polygon, not as the path
// or ring that would write them. Where the WKB has no z, z reads as 0.
TEST(Wkb, Reading) {
  const std::vector<XY> line = {{1, 2}, {3, 4}};
  const std::vector<XY> shell = {{0, 0}, {4, 0}, {4, 4}, {0, 0}};
  const std::vector<XY> hole = {{1, 1}, {2, 2}, {2, 1}, {1, 1}};
  HexBytes le, be, z, holed, multi, character;
  PutXY(le.U8(1).U32(2), line);
  PutXY(be.U8(0).U32(2, true), line, true);
  // The top bit of the type announces a third double: 5 + 24 = 29 bytes.
  z.U8(1).U32(0x80000001u).F64(1).F64(2).F64(3);
  // One Polygon with two rings. The second ring is left out of the result, but its 4 + 64 bytes
  // still count as consumed, 145 in all.
  PutXY(PutXY(holed.U8(1).U32(3).U32(2), shell), hole);
  // Each member states its own byte order: a big-endian outer header, then a little-endian and a
  // big-endian Polygon. Being separate Polygons, both survive as rings.
  PutXY(PutXY(multi.U8(0).U32(6, true).U32(2, true).U8(1).U32(3).U32(1), shell)
            .U8(0)
            .U32(3, true)
            .U32(1, true),
        hole, true);
  character.U8('1').U32(1).F64(5).F64(6);
  const std::vector<Gis_PointXYZ> lineZ0 = {{1, 2, 0}, {3, 4, 0}};
  const std::vector<Gis_PointXYZ> shellZ0 = {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 0, 0}};
  const std::vector<Gis_PointXYZ> holeZ0 = {{1, 1, 0}, {2, 2, 0}, {2, 1, 0}, {1, 1, 0}};
  const ReadCase cases[] = {
      {"point",
       HexBytes().U8(1).U32(1).F64(3.5).F64(-2).Text(),
       21,
       kGeometryPoint,
       {{{3.5, -2, 0}}}},
      {"point with z", z.Text(), 29, kGeometryPoint, {{{1, 2, 3}}}},
      {"byte order as a character", character.Text(), 21, kGeometryPoint, {{{5, 6, 0}}}},
      {"little-endian LineString", le.Text(), 41, kGeometryPolyline, {lineZ0}},
      {"big-endian LineString", be.Text(), 41, kGeometryPolyline, {lineZ0}},
      {"Polygon with a hole keeps the shell",
       holed.Text(),
       13 + 64 + 4 + 64,
       kGeometryPolygon,
       {shellZ0}},
      {"MultiPolygon of mixed byte orders",
       multi.Text(),
       9 + 2 * (13 + 64),
       kGeometryPolygon,
       {shellZ0, holeZ0}},
  };
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(c.what);
    auto s = StreamOf(c.hex);
    s->Seek(3, kSeekBegin);  // the reader starts at 0 wherever the stream stands
    Gis_ObjPtr<ITF_Geometry> out;
    ASSERT_EQ(GeometryFromWkb(s, out), c.consumed);
    EXPECT_EQ(s->GetPosition(), c.consumed);
    ASSERT_TRUE(out);
    EXPECT_EQ(out->GetGeometryType(), c.type);
    auto members = MembersOf(out.get());
    ASSERT_EQ(members.size(), c.members.size());
    for (size_t m = 0; m < members.size(); ++m) {
      ASSERT_EQ(members[m].size(), c.members[m].size());
      for (size_t i = 0; i < members[m].size(); ++i) {
        EXPECT_EQ(members[m][i].x, c.members[m][i].x);
        EXPECT_EQ(members[m][i].y, c.members[m][i].y);
        EXPECT_EQ(members[m][i].z, c.members[m][i].z);
      }
    }
  }
}

// A result of 0 does not imply an untouched receiver: here it gets an empty multipoint, and the
// point in the bytes is not added.
TEST(Wkb, MultiPointGivesAnEmptyMultipoint) {
  auto s = StreamOf(HexBytes().U8(1).U32(4).U32(1).U8(1).U32(1).F64(1).F64(2).Text());
  Gis_ObjPtr<ITF_Geometry> out;
  EXPECT_EQ(GeometryFromWkb(s, out), 0u);
  Gis_ObjPtr<ITF_MultiPoint> points;
  ASSERT_TRUE(points.QueryFrom(out.get(), L"ITF_MultiPoint"));
  EXPECT_EQ(points->GetPointCount(), 0u);
}

// The path's WKB starts at byte 21, right where the stream stands, yet the reader returns the
// point at byte 0.
TEST(Wkb, WkbAfterOtherDataIsNotFound) {
  auto s = NewStream();
  Gis_ObjPtr<Gis_Point> first(new Gis_Point({1, 1, 0}));
  GeometryToWkb(first.get(), s);
  GeometryToWkb(PathOf({{0, 0}, {5, 5}}).get(), s);
  s->Seek(21, kSeekBegin);
  Gis_ObjPtr<ITF_Geometry> out;
  EXPECT_EQ(GeometryFromWkb(s, out), 21u);
  EXPECT_EQ(out->GetGeometryType(), kGeometryPoint);
}

TEST(Wkb, WkbThatDoesNotHoldTogetherGivesZero) {
  HexBytes two;
  PutXY(two.U8(1).U32(2), {{0, 0}, {1, 1}});
  // In 32 bits 0x10000001 * 16 wraps to 16, exactly the coordinate bytes present, so the count has
  // to be refused on its true size. Type 0x8001 is taken as a point with z, which needs 24 bytes
  // where 16 follow.
  const std::pair<const char*, std::string> cases[] = {
      {"four bytes", "01010000"},
      {"point cut short", HexBytes().U8(1).U32(1).F64(1).U32(0).Text()},
      {"z point without its z", HexBytes().U8(1).U32(0x8001).F64(1).F64(2).Text()},
      {"LineString count beyond the bytes",
       HexBytes().U8(1).U32(2).U32(0x7FFFFFFF).F64(1).F64(1).Text()},
      {"LineString count whose product wraps",
       HexBytes().U8(1).U32(2).U32(0x10000001).F64(1).F64(1).Text()},
      {"Polygon ring count beyond the bytes",
       HexBytes().U8(1).U32(3).U32(0xFFFFFFFF).U32(0).Text()},
      {"MultiLineString member count beyond the bytes",
       HexBytes().U8(1).U32(5).U32(0xFFFFFFFF).Text() + two.Text()},
      {"MultiPolygon member cut short",
       HexBytes().U8(1).U32(6).U32(1).U8(1).U32(3).U32(1).U32(4).F64(0).Text()},
      {"byte order neither 0 nor 1", HexBytes().U8(2).U32(1).F64(1).F64(2).Text()},
  };
  for (const auto& [what, hex] : cases) {
    SCOPED_TRACE(what);
    auto s = StreamOf(hex);
    Gis_ObjPtr<Gis_Point> held(new Gis_Point());
    // WKB that breaks off or contradicts itself leaves this object in place, while the unknown
    // type after the loop clears the receiver. Both return 0, so the result alone cannot tell them
    // apart.
    Gis_ObjPtr<ITF_Geometry> out(held.get());
    EXPECT_EQ(GeometryFromWkb(s, out), 0u);
    EXPECT_EQ(out.get(), held.get());
  }
  // An unknown type clears the receiver.
  auto unknown = StreamOf(HexBytes().U8(1).U32(7).U32(0).Text());
  Gis_ObjPtr<ITF_Geometry> out(new Gis_Point());
  EXPECT_EQ(GeometryFromWkb(unknown, out), 0u);
  EXPECT_FALSE(out);
}

}  // namespace
