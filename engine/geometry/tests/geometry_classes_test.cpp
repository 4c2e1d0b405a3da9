// The nine geometry classes on the edge cases of their rules: too short
// lists, borders, signed areas, shared members and the envelope tests.

#include <gtest/gtest.h>

#include <cmath>

#include "core_test_util.h"
#include "geometry_test_util.h"

using namespace korvath_map;
using namespace korvath_map::test;

namespace {

// A new point lies at the origin. Its envelope has no extent but is still given with 1, and lying
// on the box's left border counts as inside in both modes.
TEST(Point, EnvelopeAndBorders) {
  Gis_ObjPtr<Gis_Point> p(new Gis_Point());
  Gis_EnvelopeRect e = Rect(9, 9, 9, 9);
  EXPECT_EQ(p->GetEnvelope(&e), 1);
  EXPECT_EQ(e.left, 0);
  EXPECT_EQ(e.top, 0);
  const Gis_EnvelopeRect box = Rect(0, 1, 1, -1);
  EXPECT_EQ(p->IntersectsEnvelope(&box, 0), 1);
  EXPECT_EQ(p->IntersectsEnvelope(&box, 1), 1);
  const double x = 1.5, y = 2.5, z = 3.5;
  p->SetXYZ(&x, &y, &z);
  EXPECT_EQ(p->IntersectsEnvelope(&box, 1), 0);
  Gis_PointXYZ c;
  p->GetCoords(&c);
  EXPECT_EQ(c.z, 3.5);
}

// Mode 0 asks for all the points to lie in the box, mode 1 for at least one: adding (11, 5) turns
// only the first answer to 0. With no points both answers are 0, and there is no envelope either,
// yet Move still succeeds.
TEST(MultiPoint, ModesAndIndexes) {
  Gis_ObjPtr<Gis_MultiPoint> m(new Gis_MultiPoint());
  const Gis_EnvelopeRect box = Rect(0, 10, 10, 0);
  Gis_EnvelopeRect e = Rect(9, 9, 9, 9);
  EXPECT_EQ(m->GetEnvelope(&e), 0);
  EXPECT_EQ(m->IntersectsEnvelope(&box, 0), 0);
  EXPECT_EQ(m->IntersectsEnvelope(&box, 1), 0);
  const double d = 1;
  EXPECT_EQ(m->Move(&d, &d), 1);

  for (Gis_PointXYZ p : {Gis_PointXYZ{1, 1, 0}, Gis_PointXYZ{10, 5, 0}}) m->AddPoint(&p);
  EXPECT_EQ(m->IntersectsEnvelope(&box, 0), 1);
  EXPECT_EQ(m->IntersectsEnvelope(&box, 1), 1);
  Gis_PointXYZ outside{11, 5, 0};
  m->AddPoint(&outside);
  EXPECT_EQ(m->IntersectsEnvelope(&box, 0), 0);
  EXPECT_EQ(m->IntersectsEnvelope(&box, 1), 1);
  EXPECT_EQ(m->GetEnvelope(&e), 1);
  EXPECT_EQ(e.left, 1);
  EXPECT_EQ(e.right, 11);
  EXPECT_EQ(e.top, 5);
  EXPECT_EQ(e.bottom, 1);

  Gis_PointXYZ out{};
  // Index 3 equals the count and is already out of range, for reading as for removing.
  EXPECT_EQ(m->GetPoint(&out, 3), 0);
  EXPECT_EQ(m->RemovePoint(3), 0);
  EXPECT_EQ(m->RemovePoint(0), 1);
  EXPECT_EQ(m->GetPoint(&out, 0), 1);
  // Removing the first point moves the later ones down, so index 0 now holds (10, 5).
  EXPECT_EQ(out.x, 10);

  // Three points save as 76 bytes and load over what a multipoint held.
  m->AddPoint(&outside);
  auto s = NewStream();
  EXPECT_EQ(m->Save(s.get(), nullptr), 76u);
  Gis_ObjPtr<Gis_MultiPoint> other(new Gis_MultiPoint());
  other->AddPoint(&outside);
  s->Seek(0, kSeekBegin);
  // The 76 bytes are three points of 24 bytes plus 4 more. The count of 3 rather than 4 afterwards
  // shows that loading replaces the point held before.
  EXPECT_EQ(other->Load(s.get(), nullptr), 76u);
  EXPECT_EQ(other->GetPointCount(), 3u);
}

// A path of one vertex is invalid: envelope and length answer 0, the length variable keeps its 9,
// and the vertex is not listed although it lies inside the box.
TEST(Path, ShortPathsAndEdits) {
  auto one = PathOf({{0.5, 0.5}});
  const Gis_EnvelopeRect box = Rect(0, 1, 1, 0);
  Gis_EnvelopeRect e{};
  double length = 9;
  EXPECT_EQ(one->IsValid(), 0);
  EXPECT_EQ(one->GetEnvelope(&e), 0);
  EXPECT_EQ(one->GetLength(&length), 0);
  EXPECT_EQ(length, 9);
  EXPECT_EQ(one->IntersectsEnvelope(&box, 1), 0);
  EXPECT_TRUE(one->GetPointsInEnvelope(&box).empty());

  auto three = PathOf({{0, 0}, {1, 0}, {2, 0}});
  Gis_PointXYZ first{-1, 0, 0};
  // Inserting at the index equal to the count is refused, so InsertPoint cannot append; index 0 is
  // allowed.
  EXPECT_EQ(three->InsertPoint(3, &first, 0), 0);
  EXPECT_EQ(three->GetPointCount(), 3u);
  EXPECT_EQ(three->InsertPoint(0, &first, 2), 1);
  Gis_PointXYZ p{};
  uint8_t flag = 0;
  three->GetPoint(0, &p, &flag);
  EXPECT_EQ(p.x, -1);
  EXPECT_EQ(flag, 2);
  EXPECT_EQ(three->GetLength(&length), 1);
  EXPECT_EQ(length, 3);
  // The vertices are now x = -1, 0, 1, 2. Those at 0 and 1 lie on the border, which counts as
  // inside, and the result gives their indexes in path order.
  EXPECT_EQ(three->GetPointsInEnvelope(&box), (std::vector<uint32_t>{1, 2}));

  const double dx = 1, dy = 1;
  // Moving shifts the coordinates only; the flag set at insertion must survive it.
  three->Move(&dx, &dy);
  three->GetPoint(0, &p, &flag);
  EXPECT_EQ(flag, 2);
  EXPECT_EQ(p.y, 1);
}

// The segment from x = -1 to 2 passes through the box with both ends outside, so testing vertices
// alone would miss it. Unlike for a multipoint, mode 0 does not ask for containment here.
TEST(Path, EnvelopeCrossingWithoutVertexInside) {
  auto path = PathOf({{-1, 0.5}, {2, 0.5}});
  const Gis_EnvelopeRect box = Rect(0, 1, 1, 0);
  EXPECT_EQ(path->IntersectsEnvelope(&box, 0), 1);
  auto away = PathOf({{-1, 2}, {2, 2}});
  EXPECT_EQ(away->IntersectsEnvelope(&box, 1), 0);
  auto s = NewStream();
  // Two vertices of 25 bytes, three doubles and a flag each, plus 4 more bytes.
  EXPECT_EQ(path->Save(s.get(), nullptr), 54u);
}

struct RingCase {
  std::vector<XY> vertices;
  int valid;
  // The expected return value of both the area and the perimeter call; when it is 0, neither may
  // touch its output.
  int hasArea;
  // Signed: positive for a counter-clockwise ring, negative for a clockwise one.
  double area;
  double perimeter;
  // Three points on one line have the area 0 and are still expected to answer 1; only a negative
  // area or too few points give 0 in these cases.
  int counterClockwise;
};

TEST(Ring, AreaPerimeterAndOrientation) {
  const RingCase cases[] = {
      {{{0, 0}, {1, 0}}, 0, 0, 0, 0, 0},
      // The unit square has the area 1 whether it is stored open or closed.
      {{{0, 0}, {1, 0}, {1, 1}, {0, 1}}, 1, 1, 1, 4, 1},
      {UnitSquare(), 1, 1, 1, 4, 1},
      {{{0, 0}, {0, 1}, {1, 1}, {1, 0}}, 1, 1, -1, 4, 0},
      {{{0, 0}, {2, 0}, {0, 1}, {0, 0}}, 1, 1, 1, 3 + std::sqrt(5.0), 1},
      {{{0, 0}, {1, 1}, {2, 2}}, 1, 1, 0, 2 * std::sqrt(8.0), 1},
  };
  for (const RingCase& c : cases) {
    auto ring = RingOf(c.vertices);
    // Preset to 99 so that a refused call can be seen to leave both variables alone.
    double area = 99, perimeter = 99;
    EXPECT_EQ(ring->IsValid(), c.valid);
    EXPECT_EQ(ring->GetSignedArea(&area), c.hasArea);
    EXPECT_EQ(ring->GetPerimeter(&perimeter), c.hasArea);
    EXPECT_DOUBLE_EQ(area, c.hasArea ? c.area : 99);
    EXPECT_DOUBLE_EQ(perimeter, c.hasArea ? c.perimeter : 99);
    EXPECT_EQ(ring->IsCounterClockwise(), c.counterClockwise);
  }
  auto two = RingOf({{0.5, 0.5}, {3, 3}});
  const Gis_EnvelopeRect box = Rect(0, 1, 1, 0);
  Gis_EnvelopeRect e{};
  EXPECT_EQ(two->GetEnvelope(&e), 0);
  // Two vertices are too few for an envelope, yet the vertices in the box are still listed: (0.5,
  // 0.5) at index 0 and not (3, 3).
  EXPECT_EQ(two->GetPointsInEnvelope(&box), std::vector<uint32_t>{0});
}

struct RingEnvelopeCase {
  const char* what;
  std::vector<XY> ring;
  Gis_EnvelopeRect envelope;
  int answer;
};

// A ring is tested as an area: an envelope deep inside a large ring meets it although no edge or
// vertex is near. Touching at a border is enough, and a ring with no vertices or a lone one
// outside meets nothing.
TEST(Ring, EnvelopeTest) {
  const RingEnvelopeCase cases[] = {
      {"envelope inside a large ring", Square(0, 0, 100), Rect(40, 60, 60, 40), 1},
      {"ring inside the envelope", Square(2, 2, 1), Rect(0, 10, 10, 0), 1},
      {"one edge crosses from side to side",
       {{0, 0}, {10, 0}, {10, 0.1}, {0, 0}},
       Rect(4, 1, 5, -1),
       1},
      {"touching at a vertex on the border", Square(1, 1, 1), Rect(0, 1, 1, 0), 1},
      {"apart", Square(5, 5, 1), Rect(0, 1, 1, 0), 0},
      {"one vertex outside", {{5, 5}}, Rect(0, 1, 1, 0), 0},
      {"no vertices", {}, Rect(0, 1, 1, 0), 0},
  };
  for (const RingEnvelopeCase& c : cases) {
    auto ring = RingOf(c.ring);
    // Both modes must give the same answer for a ring, unlike for a multipoint.
    EXPECT_EQ(ring->IntersectsEnvelope(&c.envelope, 0), c.answer) << c.what;
    EXPECT_EQ(ring->IntersectsEnvelope(&c.envelope, 1), c.answer) << c.what;
  }
}

// An empty polyline has no envelope but does have a length, 0, and counts as valid; a single path
// without segments instead refuses its length.
TEST(Polyline, MembersAndSums) {
  Gis_ObjPtr<Gis_Polyline> empty(new Gis_Polyline());
  const Gis_EnvelopeRect box = Rect(0, 10, 10, 0);
  Gis_EnvelopeRect e{};
  double length = 9;
  const double d = 1;
  EXPECT_EQ(empty->GetEnvelope(&e), 0);
  EXPECT_EQ(empty->IntersectsEnvelope(&box, 0), 0);
  EXPECT_EQ(empty->IntersectsEnvelope(&box, 1), 0);
  EXPECT_EQ(empty->GetLength(&length), 1);
  EXPECT_EQ(length, 0);
  EXPECT_EQ(empty->Move(&d, &d), 1);
  EXPECT_EQ(empty->IsValid(), 1);

  auto single = PolylineOf({{{1, 1}}});
  EXPECT_EQ(single->GetEnvelope(&e), 0);
  EXPECT_EQ(single->GetLength(&length), 1);
  EXPECT_EQ(length, 0);

  // The lengths are 3, 0 and 4, together 7. The part with a single vertex adds nothing to the
  // envelope either: with (5, 5) counted, the right side would be 5 and not 3.
  auto line = PolylineOf({{{0, 0}, {3, 0}}, {{5, 5}}, {{0, 10}, {0, 14}}});
  EXPECT_EQ(line->GetLength(&length), 1);
  EXPECT_EQ(length, 7);
  EXPECT_EQ(line->GetEnvelope(&e), 1);
  EXPECT_EQ(e.left, 0);
  EXPECT_EQ(e.top, 14);
  EXPECT_EQ(e.right, 3);
  EXPECT_EQ(e.bottom, 0);

  Gis_ObjPtr<ITF_Path> part;
  line->PartAt(0, &part);
  // A path that is already a member is refused, as is null, so the count stays at 3.
  EXPECT_EQ(line->AddPart(part.get()), 0);
  EXPECT_EQ(line->AddPart(nullptr), 0);
  EXPECT_EQ(line->GetPartCount(), 3u);
  EXPECT_EQ(line->GetPart(nullptr, 0), 0);
  EXPECT_EQ(line->RemovePart(3), 0);
  EXPECT_EQ(line->RemovePart(0), 1);
  EXPECT_EQ(line->GetPartCount(), 2u);
  EXPECT_EQ(part->GetLength(&length), 1);  // the caller's reference keeps it
  EXPECT_EQ(length, 3);
  // Only the caller's reference is left, which shows that RemovePart gave up the polyline's own.
  EXPECT_EQ(part->GetRefCount(), 1u);
}

// The rings' signed areas are summed, so direction alone makes a hole: 100 - 25 = 75 with the
// inner square reversed, 100 + 25 = 125 without. Perimeters add up either way, 40 + 20 = 60.
TEST(Polygon, HolesSubtract) {
  auto withHole = PolygonOf({Square(0, 0, 10), Square(2, 2, 5, true)});
  auto bothCounterClockwise = PolygonOf({Square(0, 0, 10), Square(2, 2, 5)});
  double area = 0, perimeter = 0;
  EXPECT_EQ(withHole->GetArea(&area), 1);
  EXPECT_EQ(area, 75);
  EXPECT_EQ(bothCounterClockwise->GetArea(&area), 1);
  EXPECT_EQ(area, 125);
  EXPECT_EQ(withHole->GetPerimeter(&perimeter), 1);
  EXPECT_EQ(perimeter, 60);
  const Gis_EnvelopeRect insideHole = Rect(3, 4, 4, 3);
  EXPECT_EQ(withHole->IntersectsEnvelope(&insideHole, 1), 1);  // rings are tested as areas each
}

// The setters store the sides as given, even with the minimum x of 5 above the maximum of 2.
// GetEnvelope puts them in order, and area and perimeter follow the ordered sides: 3 * 2 = 6 and 2
// * (3 + 2) = 10.
TEST(Envelope, KeepsInvertedSides) {
  Gis_ObjPtr<Gis_Envelope> env(new Gis_Envelope());
  const double left = 5, bottom = 1, right = 2, top = 3;
  env->SetMinX(&left);
  env->SetMinY(&bottom);
  env->SetMaxX(&right);
  env->SetMaxY(&top);
  double v = 0;
  env->GetMinX(&v);
  EXPECT_EQ(v, 5);
  env->GetMaxY(&v);
  EXPECT_EQ(v, 3);
  Gis_EnvelopeRect e{};
  EXPECT_EQ(env->GetEnvelope(&e), 1);
  EXPECT_EQ(e.left, 2);
  EXPECT_EQ(e.top, 3);
  EXPECT_EQ(e.right, 5);
  EXPECT_EQ(e.bottom, 1);
  env->GetArea(&v);
  EXPECT_EQ(v, 6);
  env->GetPerimeter(&v);
  EXPECT_EQ(v, 10);
}

TEST(Ellipse, TestedByItsRectangle) {
  Gis_ObjPtr<Gis_Ellipse> ellipse(new Gis_Ellipse());
  const double zero = 0, two = 2, four = 4;
  ellipse->SetMinX(&zero);
  ellipse->SetMinY(&zero);
  ellipse->SetMaxX(&four);
  ellipse->SetMaxY(&two);
  double v = 9;
  // An ellipse reports 0 for both measures; the preset 9 proves that the 0 is written.
  ellipse->GetArea(&v);
  EXPECT_EQ(v, 0);
  ellipse->GetPerimeter(&v);
  EXPECT_EQ(v, 0);
  // Overlaps only the corner of the bounding rectangle, which the curve does not reach: at (3.9,
  // 1.9) the ellipse sum is 0.95^2 + 0.9^2, about 1.71, above 1. The expected answer is still 1.
  const Gis_EnvelopeRect corner = Rect(3.9, 2, 5, 1.9);
  EXPECT_EQ(ellipse->IntersectsEnvelope(&corner, 1), 1);
  const Gis_EnvelopeRect same = Rect(0, 2, 4, 0);
  EXPECT_EQ(ellipse->IntersectsEnvelope(&same, 0), 1);
  // The distance from 4 to the next larger double, about 8.9e-16. Moving by it puts the right side
  // just past the box, so mode 0 fails while mode 1 holds: the comparison has no tolerance.
  const double step = std::nextafter(4.0, 5.0) - 4.0, none = 0;
  ellipse->Move(&step, &none);
  EXPECT_EQ(ellipse->IntersectsEnvelope(&same, 0), 0);
  EXPECT_EQ(ellipse->IntersectsEnvelope(&same, 1), 1);
}

struct CircleCase {
  Gis_EnvelopeRect envelope;
  int answer;
};

// For the unit circle at the origin, the corner (0.5, 0.5) is inside, as 0.25 + 0.25 < 1, while
// (0.9, 0.9) gives 1.62 and is not. A corner exactly on the circle does not count. The last case
// has all its corners outside and is met through the centre.
TEST(Circle, CentreOrCornerStrictlyInside) {
  Gis_ObjPtr<Gis_Circle> circle(new Gis_Circle({0, 0, 0}, 1));
  const CircleCase cases[] = {
      {Rect(0.9, 0.9, 2, -0.9), 0},  // reaches x = 1 inside, yet no corner is covered
      {Rect(0.5, 0.5, 2, -0.5), 1},
      {Rect(1, 2, 2, 0), 0},  // the corner (1, 0) lies on the circle
      {Rect(-1, 1, 1, -1), 1},
  };
  for (const CircleCase& c : cases) EXPECT_EQ(circle->IntersectsEnvelope(&c.envelope, 0), c.answer);
  double v = 0;
  circle->GetArea(&v);
  // Exact equality with pi cut to seven decimals: the class computes with that constant, so a more
  // precise pi would fail here.
  EXPECT_EQ(v, 3.1415927);
  circle->GetPerimeter(&v);
  EXPECT_EQ(v, 6.2831854);

  // A negative radius is kept as it is: the envelope comes out with its sides swapped, squaring
  // makes the area positive, and the perimeter stays negative.
  const double negative = -2;
  circle->SetRadius(&negative);
  Gis_EnvelopeRect e{};
  EXPECT_EQ(circle->GetEnvelope(&e), 1);
  EXPECT_GT(e.left, e.right);
  EXPECT_GT(e.bottom, e.top);
  circle->GetArea(&v);
  EXPECT_GT(v, 0);
  circle->GetPerimeter(&v);
  EXPECT_LT(v, 0);
}

}  // namespace
