// The geometry stream records: sizes and bytes per type, round trips, and
// records that are unknown, cut short or carry counts their bytes cannot
// hold.

#include <gtest/gtest.h>

#include "core/object_record.h"
#include "core_test_util.h"
#include "geometry/geometry_stream.h"
#include "geometry_test_util.h"

using namespace korvath_map;
using namespace korvath_map::test;

namespace {

// Puts a fresh stream in the caller's pointer, so each record starts at byte 0 and the hex shows
// nothing else.
uint32_t Write(ITF_Geometry* g, Gis_ObjPtr<ITF_StreamX>& stream) {
  stream = NewStream();
  return GeometryToStream(g, stream);
}

// The case holds a reference, which keeps geometries from PathOf and the like alive once the
// temporary pointers in the table are gone.
struct SizeCase {
  const char* what;
  Gis_ObjPtr<ITF_Geometry> geometry;
  uint32_t size;
};

// A record is a 4-byte type word and a body. Points of paths and rings take 25 bytes, three
// doubles and a flag; those of a multipoint take 24. Parts and rings inside a polyline or polygon
// carry a count but no type word, so parts of 2 and 3 points give 4 + 4 + 54 + 79.
TEST(GeometryStream, RecordSizesAndRoundTrips) {
  Gis_ObjPtr<Gis_MultiPoint> points(new Gis_MultiPoint());
  for (Gis_PointXYZ p : {Gis_PointXYZ{1, 2, 3}, Gis_PointXYZ{4, 5, 6}}) points->AddPoint(&p);
  Gis_ObjPtr<Gis_Envelope> envelope(new Gis_Envelope());
  const double left = 5, top = -1;
  envelope->SetMinX(&left);
  envelope->SetMaxY(&top);
  const SizeCase cases[] = {
      {"point", new Gis_Point({1.5, 2.5, 3.5}), 28},
      {"multipoint", points.get(), 4 + 4 + 48},
      {"path of two", PathOf({{0, 0}, {1, 1}}).get(), 58},
      {"ring", RingOf(UnitSquare()).get(), 4 + 4 + 125},
      {"polyline", PolylineOf({{{0, 0}, {1, 1}}, {{2, 2}, {3, 3}, {4, 4}}}).get(), 4 + 4 + 54 + 79},
      {"polygon of two closed squares", PolygonOf({Square(0, 0, 10), Square(2, 2, 5)}).get(),
       4 + 4 + 2 * (4 + 125)},
      {"envelope", envelope.get(), 36},
      {"circle", new Gis_Circle({1, 2, 3}, 4), 36},
      {"ellipse", new Gis_Ellipse(), 36},
  };
  for (const SizeCase& c : cases) {
    SCOPED_TRACE(c.what);
    Gis_ObjPtr<ITF_StreamX> s;
    ASSERT_EQ(Write(c.geometry.get(), s), c.size);
    EXPECT_EQ(s->GetSize(), c.size);
    s->Seek(0, kSeekBegin);
    Gis_ObjPtr<ITF_Geometry> back;
    ASSERT_EQ(GeometryFromStream(s, back), c.size);
    ASSERT_TRUE(back);
    EXPECT_NE(back.get(), c.geometry.get());
    EXPECT_EQ(back->GetGeometryType(), c.geometry->GetGeometryType());
    // Same bytes again: same type, coordinates, flags and members.
    Gis_ObjPtr<ITF_StreamX> again;
    Write(back.get(), again);
    EXPECT_EQ(Hex(again.get()), Hex(s.get()));
  }
}

// Type and ring count take 4 + 4, then each ring of four points takes 4 + 4 * 25 = 104.
TEST(GeometryStream, PolygonOfTwoRingsIs216Bytes) {
  auto area = PolygonOf({{{0, 0}, {4, 0}, {4, 4}, {0, 0}}, {{1, 1}, {2, 1}, {2, 2}, {1, 1}}});
  Gis_ObjPtr<ITF_StreamX> s;
  EXPECT_EQ(Write(area.get(), s), 216u);
}

TEST(GeometryStream, ExactBytes) {
  Gis_ObjPtr<ITF_StreamX> s;
  Write(new Gis_Point({3.5, -2, 1}), s);
  EXPECT_EQ(Hex(s.get()), HexBytes().U32(1).F64(3.5).F64(-2).F64(1).Text());
  Gis_ObjPtr<Gis_Polyline> none(new Gis_Polyline());
  Write(none.get(), s);
  EXPECT_EQ(Hex(s.get()), "0500000000000000");
  auto flagged = PathOf({{1, 2, 0, 0x1FE}});  // the flag keeps its low byte
  Write(flagged.get(), s);
  EXPECT_EQ(Hex(s.get()), HexBytes().U32(3).U32(1).F64(1).F64(2).F64(0).U8(0xFE).Text());
  for (auto* empty :
       {static_cast<ITF_Geometry*>(new Gis_MultiPoint()),
        static_cast<ITF_Geometry*>(new Gis_Path()), static_cast<ITF_Geometry*>(new Gis_Ring())}) {
    Gis_ObjPtr<ITF_Geometry> hold(empty);
    Write(empty, s);
    // Skips the 8 digits of the type word, which differs per class, and leaves the zero count.
    EXPECT_EQ(Hex(s.get()).substr(8), "00000000");
  }
}

// An unknown type still counts its type word as read: the result is 4, the receiver ends up empty
// and the double that follows stays unread.
TEST(GeometryStream, UnknownTypesClearTheReceiver) {
  for (uint32_t type : {0u, 10u}) {
    auto s = StreamOf(HexBytes().U32(type).F64(1).Text());
    Gis_ObjPtr<ITF_Geometry> out(new Gis_Point());
    EXPECT_EQ(GeometryFromStream(s, out), 4u);
    EXPECT_FALSE(out);
    EXPECT_EQ(s->GetPosition(), 4u);
  }
}

TEST(GeometryStream, ReadingReplacesWhatTheReceiverHeld) {
  Gis_ObjPtr<Gis_Point> old(new Gis_Point());
  Gis_ObjPtr<ITF_Geometry> out(old.get());
  // One reference is held by old and one by out. The read must give up the second, as the later
  // count of 1 shows.
  EXPECT_EQ(old->GetRefCount(), 2u);
  auto s = StreamOf(HexBytes().U32(8).F64(1).F64(2).F64(3).F64(4).Text());
  EXPECT_EQ(GeometryFromStream(s, out), 36u);
  EXPECT_EQ(old->GetRefCount(), 1u);
  ASSERT_EQ(out->GetGeometryType(), kGeometryCircle);
  EXPECT_EQ(out->GetRefCount(), 1u);
}

struct DamagedCase {
  const char* what;
  std::string hex;
};

// A refused record gives 0 and leaves both the receiver's object and the stream position as they
// were, whereas an unknown type consumes 4 bytes and clears the receiver.
TEST(GeometryStream, RecordsTheBytesCannotHoldGiveZero) {
  // A body without a type word: a count and two points, 54 bytes. The same bytes serve as a ring,
  // a polyline part or a polygon ring.
  const std::string path2 =
      HexBytes().U32(2).F64(0).F64(0).F64(0).U8(0).F64(1).F64(1).F64(1).U8(0).Text();
  // Two of the counts overflow 32 bits: 0x0AAAAAAB * 24 wraps to 8, exactly the bytes that follow,
  // and 0x40000000 * 4 wraps to 0. A size check on the wrapped product would accept them.
  const DamagedCase cases[] = {
      {"type word cut short", "0100"},
      {"point cut short", HexBytes().U32(1).F64(1).U8(2).Text()},
      {"circle cut short", HexBytes().U32(8).F64(1).F64(2).F64(3).Text()},
      {"path count beyond the bytes", HexBytes().U32(3).U32(0xFFFFFFFF).F64(1).Text()},
      {"multipoint count beyond the bytes", HexBytes().U32(2).U32(0x0AAAAAAB).F64(1).Text()},
      {"ring count needs one more byte",
       HexBytes().U32(4).Text() + path2.substr(0, path2.size() - 2)},
      {"polyline part count beyond the bytes", HexBytes().U32(5).U32(0x40000000).Text() + path2},
      {"polygon second ring cut short", HexBytes().U32(6).U32(2).Text() + path2 + "0200"},
  };
  for (const DamagedCase& c : cases) {
    SCOPED_TRACE(c.what);
    auto s = StreamOf(c.hex);
    Gis_ObjPtr<Gis_Point> held(new Gis_Point());
    Gis_ObjPtr<ITF_Geometry> out(held.get());
    EXPECT_EQ(GeometryFromStream(s, out), 0u);
    EXPECT_EQ(out.get(), held.get());
    EXPECT_EQ(s->GetPosition(), 0u);
  }
}

TEST(GeometryStream, BodiesInsideObjectRecords) {
  auto area = PolygonOf({Square(0, 0, 10), Square(2, 2, 5, true)});
  auto back = test::Reloaded<ITF_Polygon>(area.get(), L"ITF_Polygon");
  ASSERT_TRUE(back);
  double a = 0;
  back->GetArea(&a);
  // The outer square's 100 less the inner one's 25.
  EXPECT_EQ(a, 75);

  // A point loaded from a body cut short keeps what it did not reach.
  Gis_ObjPtr<Gis_Point> p(new Gis_Point({7, 8, 9}));
  auto shortBody = StreamOf(HexBytes().F64(1).F64(2).Text());
  // Unlike a whole record, a body loads as far as its bytes go: two of the three doubles give 16,
  // not 0.
  EXPECT_EQ(p->Load(shortBody.get(), nullptr), 16u);
  EXPECT_EQ(p->Coords().x, 1);
  EXPECT_EQ(p->Coords().y, 2);
  EXPECT_EQ(p->Coords().z, 9);
}

}  // namespace
