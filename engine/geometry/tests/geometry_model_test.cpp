// The geometry model: type codes, rectangle helpers, and what the nine
// classes share (names, construction state, deep clones).

#include <gtest/gtest.h>

#include <cwctype>
#include <string>
#include <vector>

#include "carto_exports.h"
#include "core_test_util.h"
#include "geometry/envelope_rect.h"
#include "geometry/geometry_type.h"
#include "geometry_test_util.h"

using namespace korvath_map;
using namespace korvath_map::test;

namespace {

// The two directions are not inverses. Path (3) goes out as WKB 2 and ring (4) as WKB 3, yet 2 and
// 3 come back as 5 and 6, polyline and polygon. Types 7 to 9 have no WKB code and give 0, as do
// values outside the range.
TEST(GeometryType, WkbMapping) {
  const int32_t toWkb[][2] = {{1, 1}, {2, 4}, {3, 2}, {4, 3}, {5, 5}, {6, 6},
                              {7, 0}, {8, 0}, {9, 0}, {0, 0}, {10, 0}};
  for (const auto& c : toWkb) EXPECT_EQ(GeometryTypeToWkb(c[0]), c[1]) << c[0];
  // Unsigned, to hold codes with the top bit set. The mapping ignores that bit: 0x80000003 gives 6
  // just as 3 does.
  const uint32_t fromWkb[][2] = {
      {1, 1}, {2, 5}, {3, 6},           {4, 2},           {5, 5},           {6, 6},
      {7, 0}, {0, 0}, {0x80000001u, 1}, {0x80000003u, 6}, {0x80000004u, 2}, {0x80000007u, 0}};
  for (const auto& c : fromWkb)
    EXPECT_EQ(WkbToGeometryType(static_cast<int32_t>(c[0])), static_cast<int32_t>(c[1])) << c[0];
}

// Rect takes left, top, right, bottom, and top is the larger y. Bounds are closed: edge meets a
// only along x = 1 and corner only at the point (1, 1), yet both intersect.
TEST(EnvelopeRect, ContainsIntersectsAndNormalize) {
  const Gis_EnvelopeRect a = Rect(0, 1, 1, 0);
  const Gis_EnvelopeRect edge = Rect(1, 1, 2, 0);
  const Gis_EnvelopeRect corner = Rect(1, 2, 2, 1);
  const Gis_EnvelopeRect apart = Rect(1.5, 1, 2, 0);
  EXPECT_EQ(EnvelopeIntersects(&a, &edge), 1);
  EXPECT_EQ(EnvelopeIntersects(&a, &corner), 1);
  EXPECT_EQ(EnvelopeIntersects(&a, &apart), 0);
  EXPECT_EQ(EnvelopeContains(&a, &a), 1);
  EXPECT_EQ(EnvelopeContains(&a, &edge), 0);
  double x = 1, y = 0;
  EXPECT_EQ(EnvelopeContainsXY(&x, &y, &a), 1);

  Gis_EnvelopeRect r = Rect(5, 1, 2, 3);
  EnvelopeNormalize(&r);
  EXPECT_EQ(r.left, 2);
  EXPECT_EQ(r.top, 3);
  EXPECT_EQ(r.right, 5);
  EXPECT_EQ(r.bottom, 1);

  // The shared line x = 1 counts as an intersection of zero width. For apart the answer is 0 and
  // out is zeroed, not left holding the previous result.
  Gis_EnvelopeRect out = Rect(9, 9, 9, 9);
  EXPECT_EQ(EnvelopeIntersection(&out, &a, &edge), 1);
  EXPECT_EQ(out.left, 1);
  EXPECT_EQ(out.right, 1);
  EXPECT_EQ(out.top, 1);
  EXPECT_EQ(EnvelopeIntersection(&out, &a, &apart), 0);
  EXPECT_EQ(out.left, 0);
  EXPECT_EQ(out.top, 0);
  EXPECT_EQ(out.right, 0);
  EXPECT_EQ(out.bottom, 0);
}

// The answer is 1 when b lies inside a, and strips then tile a minus b in the order the list must
// have. Otherwise it is 0 and the list stays empty.
struct DifferenceCase {
  Gis_EnvelopeRect b;
  int answer;
  std::vector<Gis_EnvelopeRect> strips;
};

// For b = (2, 8, 7, 3) the left strip has a's full height, the top and bottom ones run from b's
// left edge to a's right edge, and the right one has b's height: 20 + 16 + 24 + 15 = 75, which is
// 100 less b's 25. Partial overlap, as with (5, 15, 15, 5), is answered like no overlap.
TEST(EnvelopeRect, DifferenceStrips) {
  const Gis_EnvelopeRect a = Rect(0, 10, 10, 0);
  const DifferenceCase cases[] = {
      {a, 1, {}},
      // b shares a's left and bottom edges: top and right strips only.
      {Rect(0, 6, 6, 0), 1, {Rect(0, 10, 10, 6), Rect(6, 6, 10, 0)}},
      {Rect(2, 8, 7, 3),
       1,
       {Rect(0, 10, 2, 0), Rect(2, 10, 10, 8), Rect(2, 3, 10, 0), Rect(7, 8, 10, 3)}},
      {Rect(20, 30, 30, 20), 0, {}},
      {Rect(5, 15, 15, 5), 0, {}},
  };
  for (const DifferenceCase& c : cases) {
    std::vector<Gis_EnvelopeRect> list;
    EXPECT_EQ(EnvelopeDifference(&list, &a, &c.b), c.answer);
    ASSERT_EQ(list.size(), c.strips.size());
    for (size_t i = 0; i < list.size(); ++i) {
      EXPECT_EQ(list[i].left, c.strips[i].left) << i;
      EXPECT_EQ(list[i].top, c.strips[i].top) << i;
      EXPECT_EQ(list[i].right, c.strips[i].right) << i;
      EXPECT_EQ(list[i].bottom, c.strips[i].bottom) << i;
    }
  }
}

struct ClassCase {
  int32_t type;
  const wchar_t* className;
  const wchar_t* interfaceName;
};

const ClassCase kClasses[] = {
    {1, L"Gis_Point", L"ITF_Point"},       {2, L"Gis_MultiPoint", L"ITF_MultiPoint"},
    {3, L"Gis_Path", L"ITF_Path"},         {4, L"Gis_Ring", L"ITF_Ring"},
    {5, L"Gis_Polyline", L"ITF_Polyline"}, {6, L"Gis_Polygon", L"ITF_Polygon"},
    {7, L"Gis_Envelope", L"ITF_Envelope"}, {8, L"Gis_Circle", L"ITF_Circle"},
    {9, L"Gis_Ellipse", L"ITF_Ellipse"},
};

TEST(GeometryClasses, RegisteredAndAnswerExactlyTheirSevenNames) {
  for (const ClassCase& c : kClasses) {
    SCOPED_TRACE(Narrow(c.className));
    Gis_ObjPtr<ITF_Geometry> g = Make<ITF_Geometry>(c.className, L"ITF_Geometry");
    ASSERT_TRUE(g);
    EXPECT_EQ(g->GetRefCount(), 1u);
    EXPECT_STREQ(g->GetClassName(), c.className);
    EXPECT_EQ(g->GetGeometryType(), c.type);
    EXPECT_EQ(g->GetDimension(), 2);
    EXPECT_EQ(g->ReservedQuery(), 0);
    const wchar_t* answers[] = {L"ITF_Obj",      L"ITF_Persist",  L"Gis_Persist", L"ITF_Geometry",
                                L"Gis_Geometry", c.interfaceName, c.className};
    for (const wchar_t* name : answers) {
      void* out = nullptr;
      EXPECT_EQ(g->QueryInterface(name, &out), 1) << Narrow(name);
      // All seven names lead to the same address. A successful query also adds a reference, which
      // the Release below gives back.
      EXPECT_EQ(out, g.get());
      if (out) g->Release();
    }
    std::wstring lower = c.interfaceName;
    for (wchar_t& ch : lower) ch = static_cast<wchar_t>(std::towlower(ch));
    // Names match by case, and the last one belongs to another class: a path is asked for ITF_Ring
    // because ITF_Path is its own. The pointer starts non-null to show that a failed query clears
    // it.
    for (const wchar_t* name :
         {L"Gis_Obj", lower.c_str(), c.type == 3 ? L"ITF_Ring" : L"ITF_Path"}) {
      void* out = reinterpret_cast<void*>(1);
      EXPECT_EQ(g->QueryInterface(name, &out), 0) << Narrow(name);
      EXPECT_EQ(out, nullptr);
    }
    EXPECT_EQ(g->QueryInterface(L"ITF_Obj", nullptr), 0);
  }
}

TEST(GeometryClasses, ConstructionState) {
  for (const ClassCase& c : kClasses) {
    SCOPED_TRACE(Narrow(c.className));
    ITF_Geometry* made = nullptr;
    ASSERT_EQ(create_geometry(c.type, &made), 1);
    Gis_ObjPtr<ITF_Geometry> g;
    g.Adopt(made);
    Gis_EnvelopeRect e = Rect(9, 9, 9, 9);
    // Lists start empty and have no extent; the others sit at the origin.
    bool list = c.type >= 2 && c.type <= 6;
    EXPECT_EQ(g->GetEnvelope(&e), list ? 0 : 1);
    EXPECT_EQ(e.left, list ? 9 : 0);
    EXPECT_EQ(e.top, list ? 9 : 0);
    auto stream = NewStream();
    // The body has no type word: a zero count of 4 bytes for the lists, three doubles for a point,
    // four for the rest. As hex that is 8, 48 and 64 digits.
    EXPECT_EQ(g->Save(stream.get(), nullptr), list ? 4u : c.type == 1 ? 24u : 32u);
    EXPECT_EQ(Hex(stream.get()), std::string(list ? 8 : c.type == 1 ? 48 : 64, '0'));
  }
  // Unlike a failed QueryInterface, a refused type leaves the caller's pointer as it was.
  ITF_Geometry* untouched = reinterpret_cast<ITF_Geometry*>(1);
  EXPECT_EQ(create_geometry(0, &untouched), 0);
  EXPECT_EQ(create_geometry(10, &untouched), 0);
  EXPECT_EQ(untouched, reinterpret_cast<ITF_Geometry*>(1));
  EXPECT_EQ(create_geometry(4, nullptr), 0);
}

TEST(GeometryClasses, ClonesAreDeep) {
  auto line = PolylineOf({{{0, 0}, {3, 0}}});
  Gis_ObjPtr<ITF_Path> part;
  // This is the polyline's own path, not a copy, so the flag and z set through it must turn up in
  // the clone.
  ASSERT_EQ(line->PartAt(0, &part), 1);
  Gis_PointXYZ flagged{3, 0, 7};
  part->SetPoint(1, &flagged, 5);

  ITF_Obj* raw = nullptr;
  ASSERT_EQ(line->Clone(&raw), 1);
  Gis_ObjPtr<ITF_Polyline> copy;
  // QueryFrom takes its own reference, so the one from Clone is released next, and the count of 1
  // shows that copy is then the sole holder.
  copy.QueryFrom(raw, L"ITF_Polyline");
  raw->Release();
  ASSERT_EQ(copy->GetRefCount(), 1u);
  ITF_Path* copyPart = nullptr;
  ASSERT_EQ(copy->GetPart(&copyPart, 0), 1);
  Gis_ObjPtr<ITF_Path> hold;
  hold.Adopt(copyPart);
  EXPECT_NE(copyPart, part.get());
  Gis_PointXYZ p;
  uint8_t flag = 0;
  ASSERT_EQ(copyPart->GetPoint(1, &p, &flag), 1);
  EXPECT_EQ(flag, 5);
  EXPECT_EQ(p.z, 7);

  const double dx = 10, dy = 0;
  copyPart->Move(&dx, &dy);
  double length = 0;
  line->GetLength(&length);
  EXPECT_EQ(length, 3);
  Gis_PointXYZ original;
  // Moving a whole part keeps its length, so this x is the telling value: it would be 10 if the
  // clone shared its points.
  part->GetPointCoords(0, &original);
  EXPECT_EQ(original.x, 0);
  EXPECT_EQ(line->Clone(nullptr), 0);
}

}  // namespace
