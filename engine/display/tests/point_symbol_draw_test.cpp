// The point symbols' pixels on RGB32 surfaces. Each case is compared with
// the same shape drawn straight through the drawing layer at hand-computed
// device coordinates (symbol_scene.h); every draw must leave the context
// as it found it and no drawing object behind.

#include <gtest/gtest.h>

#include <vector>

#include "core_test_util.h"
#include "display/gis_display_trans.h"
#include "display/gis_envelope_point_symbol.h"
#include "display/gis_poly_point_symbol.h"
#include "display/gis_simple_point_symbol.h"
#include "geometry/geometry_stream.h"
#include "geometry/gis_path.h"
#include "geometry_test_util.h"
#include "pixels.h"
#include "symbol_scene.h"
#include "symbol_test_util.h"

using namespace korvath_map;
using korvath_map::test::DrawPointAt;
using korvath_map::test::Expected;
using korvath_map::test::ExpectedCircle;
using korvath_map::test::kMid;
using korvath_map::test::NewStream;
using korvath_map::test::Restoring;
using korvath_map::test::Scene;
using korvath_map::test::StreamOf;

namespace {

// Device points as the shapes hand them over.
QImage ExpectedOutline(int pen, bool filled, std::vector<POINT> points) {
  // Polygon closes the shape and fills it, while Polyline draws just the segments listed. An
  // unfilled outline that must close therefore repeats its first point at the end.
  return Expected(pen, filled, [&](HDC dc) {
    if (filled)
      Polygon(dc, points.data(), int(points.size()));
    else
      Polyline(dc, points.data(), int(points.size()));
  });
}

// One circle and the pixels it should give. The rows fit about 3.78 pixels per millimetre, cut to
// whole pixels: a 4 mm circle has a radius of 2 mm, 7.56 pixels, drawn as 7. The pen is cut before
// the placement multiplies it, so 1 mm is 3 pixels, and at 2.5 it becomes 6.
struct CircleCase {
  const char* what;
  double size, outline;
  uint8_t filled;
  PlanePoint offset;
  PointPlacement placement;
  double referenceScale, scale;
  int radius, pen;  // pixels
  // Device y grows downwards, so a negative dy is above the point. In the turned row, (2, 0)
  // turned by 90 is (0, 2), and the origin moves it to (1, 2) mm: 3 pixels right and 7 up.
  int dx, dy;       // centre from the point, pixels
};

TEST(PointSymbolPixels, CircleSizesPensAndPlacement) {
  const PointPlacement none;
  const CircleCase cases[] = {
      {"size 0: radius 1, outline 0: pen 1", 0, 0, 1, {0, 0}, none, 0, 0, 1, 1, 0, 0},
      {"defaults", 1, 0.5, 1, {0, 0}, none, 0, 0, 1, 1, 0, 0},
      {"4 mm, 1 mm outline", 4, 1, 1, {0, 0}, none, 0, 0, 7, 3, 0, 0},
      {"unfilled", 4, 1, 0, {0, 0}, none, 0, 0, 7, 3, 0, 0},
      {"placement 2.5: radius x2.5, pen x2", 4, 1, 1, {0, 0}, {{0, 0}, 0, 2.5}, 0, 0, 18, 6, 0, 0},
      {"placement 0.5: pen 1", 4, 1, 1, {0, 0}, {{0, 0}, 0, 0.5}, 0, 0, 3, 1, 0, 0},
      {"reference 10000 at 5000: twice the factor",
       4,
       1,
       1,
       {0, 0},
       none,
       10000,
       5000,
       15,
       7,
       0,
       0},
      {"no reference: the scale has no effect", 4, 1, 1, {0, 0}, none, 0, 5000, 7, 3, 0, 0},
      {"offset turned by 90 and moved", 4, 1, 1, {2, 0}, {{1, 0}, 90, 1}, 0, 0, 7, 3, 3, -7},
      {"offset scaled by the placement", 4, 1, 1, {1, 1}, {{0, 0}, 0, 2}, 0, 0, 15, 6, 7, -7},
  };
  for (const CircleCase& c : cases) {
    SCOPED_TRACE(c.what);
    // With a reference scale the factor grows by reference / scale, here 10000 / 5000 = 2. The 2
    // mm radius becomes 15.1 pixels, drawn as 15, and the pen 7. A reference of 0 turns this off.
    Scene scene(c.referenceScale, c.scale);
    Gis_SimplePointSymbol circle;
    circle.SetSize(&c.size);
    circle.SetOutlineWidth(&c.outline);
    circle.SetFilled(c.filled);
    circle.SetOffset(&c.offset.x, &c.offset.y);
    const double origin[2] = {c.placement.origin.x, c.placement.origin.y};
    circle.SetPlacement(origin, &c.placement.angle, &c.placement.scale);
    scene.Prepare(&circle);
    EXPECT_EQ(DrawPointAt(scene, &circle), 1);
    const int x = kMid + c.dx, y = kMid + c.dy;
    EXPECT_TRUE(scene.canvas.image == ExpectedCircle(c.pen, c.filled, x, y, c.radius));
    // The image comparison already covers the inside; this check states directly that an unfilled
    // circle leaves its centre white.
    if (!c.filled) {
      EXPECT_EQ(scene.canvas.At(x, y), 0xFFFFFFu);
    }
  }
}

TEST(PointSymbolPixels, CloneDrawsWithoutThePlacement) {
  Scene scene;
  Gis_SimplePointSymbol circle;
  const double size = 4, outline = 1, origin[2] = {2, 2}, angle = 90, scale = 2.5;
  circle.SetSize(&size);
  circle.SetOutlineWidth(&outline);
  // Had the clone kept this placement, it would draw with radius 18 and pen 6, away from the
  // point. The picture expected below is the plain one, radius 7 and pen 3 at the centre.
  circle.SetPlacement(origin, &angle, &scale);
  scene.Prepare(&circle);
  ITF_Obj* raw = nullptr;
  ASSERT_EQ(circle.Clone(&raw), 1);
  Gis_ObjPtr<ITF_Symbol> copy;
  copy.QueryFrom(raw, L"ITF_Symbol");
  raw->Release();
  // The binding is not cloned either. This refused draw and the original, which never draws, leave
  // the canvas blank for the comparison at the end.
  EXPECT_EQ(DrawPointAt(scene, copy.get()), 0);  // unbound
  scene.Prepare(copy.get());
  EXPECT_EQ(DrawPointAt(scene, copy.get()), 1);
  EXPECT_TRUE(scene.canvas.image == ExpectedCircle(3, true, kMid, kMid, 7));
}

TEST(PointSymbolPixels, RectangleTurnedBy90CoversHeightAcrossAndWidthDown) {
  Scene scene;
  // Filled, with its default size of 6 mm across and 4 mm down; the turn by 90 swaps the two.
  Gis_EnvelopePointSymbol rect(1);
  const double angle = 90;
  rect.SetAngle(&angle);
  scene.Prepare(&rect);
  EXPECT_EQ(DrawPointAt(scene, &rect), 1);
  // 4 mm across (2 x 7 pixels), 6 mm down (2 x 11).
  EXPECT_TRUE(scene.canvas.image ==
              ExpectedOutline(1, true, {{39, 43}, {25, 43}, {25, 21}, {39, 21}, {39, 43}}));
  // The set is ordered by x first, so its first and last entries give the leftmost and rightmost
  // painted columns.
  const PixelSet painted = Painted(scene.canvas.image);
  EXPECT_EQ(painted.begin()->first, 25);
  EXPECT_EQ(painted.rbegin()->first, 39);
  // The box excludes its right and bottom limits, so 40 and 44 stand one past the last painted
  // column and row.
  EXPECT_TRUE(Minus(painted, Box(25, 21, 40, 44)).empty());
  EXPECT_TRUE(painted.count({32, 21}) && painted.count({32, 43}));
}

// The placement scales the rectangle but not its offset. At scale 2 the half width is 6 mm, so
// with the 2 mm offset the sides lie at 8 and -4 mm: 30 pixels right and 15 left of the centre 32,
// which gives 62 and 17.
TEST(PointSymbolPixels, RectangleOutlineAndUnscaledOffset) {
  struct {
    const char* what;
    uint8_t filled;
    double dx, scale;
    int pen;
    std::vector<POINT> points;
  } cases[] = {
      {"unfilled: a closed outline of five points",
       0,
       0,
       1,
       1,
       {{21, 39}, {21, 25}, {43, 25}, {43, 39}, {21, 39}}},
      // 12 x 8 mm from the scale, the 2 mm offset not scaled.
      {"placement 2 with offset", 1, 2, 2, 2, {{17, 47}, {17, 17}, {62, 17}, {62, 47}, {17, 47}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Scene scene;
    Gis_EnvelopePointSymbol rect(c.filled);
    // A zero origin and angle leave the placement's scale as its only effect.
    const double zero = 0, origin[2] = {0, 0};
    rect.SetOffset(&c.dx, &zero);
    rect.SetPlacement(origin, &zero, &c.scale);
    scene.Prepare(&rect);
    EXPECT_EQ(DrawPointAt(scene, &rect), 1);
    EXPECT_TRUE(scene.canvas.image == ExpectedOutline(c.pen, c.filled, c.points));
    if (!c.filled) {
      EXPECT_EQ(scene.canvas.At(kMid, kMid), 0xFFFFFFu);
    }
  }
}

// Unlike the rectangle, a polygon shape has its offset scaled by the placement. In the last row
// (1, 0) turns to (0, 1), the offset makes it (1, 1) and the scale (2, 2): 7 pixels right of and
// above the centre, at (39, 25).
TEST(PointSymbolPixels, PolygonShapes) {
  struct {
    const char* what;
    uint8_t filled;
    std::vector<PlanePoint> vertices;
    double angle;
    PlanePoint offset;
    double scale;
    int pen;
    std::vector<POINT> points;
  } cases[] = {
      {"unfilled: open, 2 segments",
       0,
       {{0, 0}, {2, 0}, {2, 2}},
       0,
       {0, 0},
       1,
       1,
       {{32, 32}, {39, 32}, {39, 25}}},
      {"filled", 1, {{0, 0}, {2, 0}, {2, 2}}, 0, {0, 0}, 1, 1, {{32, 32}, {39, 32}, {39, 25}}},
      // (1, 0) turned to (0, 1), moved by the (1, 0) offset, times 2.
      {"turned, offset, scaled", 0, {{0, 0}, {1, 0}}, 90, {1, 0}, 2, 2, {{39, 32}, {39, 25}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Scene scene;
    Gis_PolyPointSymbol poly(c.filled);
    test::AddVertices(&poly, c.vertices);
    const double zero = 0, origin[2] = {0, 0};
    // The turn comes from the symbol's own angle; the placement's angle stays 0.
    poly.SetAngle(&c.angle);
    poly.SetOffset(&c.offset.x, &c.offset.y);
    poly.SetPlacement(origin, &zero, &c.scale);
    scene.Prepare(&poly);
    EXPECT_EQ(DrawPointAt(scene, &poly), 1);
    EXPECT_TRUE(scene.canvas.image == ExpectedOutline(c.pen, c.filled, c.points));
  }
  // The unfilled triangle does not come back along the diagonal.
  Scene scene;
  // A filled shape would paint this diagonal, so only the unfilled one can show that no closing
  // segment is drawn.
  Gis_PolyPointSymbol open(0);
  test::AddVertices(&open, {{0, 0}, {2, 0}, {2, 2}});
  scene.Prepare(&open);
  DrawPointAt(scene, &open);
  // Both pixels lie on the straight line from the last vertex (39, 25) back to the first (32, 32),
  // where x + y is 64.
  EXPECT_EQ(scene.canvas.At(35, 29), 0xFFFFFFu);
  EXPECT_EQ(scene.canvas.At(36, 28), 0xFFFFFFu);
}

// Vertices past the first 1000 are accepted but not drawn. The only visible segment within the
// limit ends at vertex 999, and the next one would start a line upwards, so drawing even one
// vertex too many changes the picture.
TEST(PointSymbolPixels, PolygonShapeDrawsItsFirstThousandVertices) {
  Scene scene;
  Gis_PolyPointSymbol poly(0);
  std::vector<POINT> drawn;
  for (int i = 0; i < 1200; ++i) {
    // (0, 0) up to vertex 998, (2, 0) at 999, then (2, 3).
    const double xy[2] = {i < 999 ? 0.0 : 2.0, i < 1000 ? 0.0 : 3.0};
    poly.AddVertex(xy);
    // The expected list stops at 1000 points. All of them have y = 0 on the map, so their row is
    // kMid throughout.
    if (i < 1000) drawn.push_back(POINT{i < 999 ? kMid : kMid + 7, kMid});
  }
  scene.Prepare(&poly);
  EXPECT_EQ(DrawPointAt(scene, &poly), 1);
  EXPECT_TRUE(scene.canvas.image == ExpectedOutline(1, false, drawn));
  // The segment to (2, 3) would run up column 39 from row 32 to row 21, crossing this pixel.
  EXPECT_EQ(scene.canvas.At(39, 26), 0xFFFFFFu);  // on the way to (2, 3)
}

// A point and a multipoint drawn as objects, as stream records and as
// records in memory give the same pixels.
TEST(PointSymbolPixels, ObjectsStreamRecordsAndMemoryRecordsAgree) {
  Gis_ObjPtr<Gis_MultiPoint> two(new Gis_MultiPoint());
  // In this scene one map unit is one pixel and y is flipped, so (-10, 0) falls on (22, 32) and
  // (10, 5) on (42, 27).
  const Gis_PointXYZ left{-10, 0, 0}, right{10, 5, 0};
  two->AddPoint(&left);
  two->AddPoint(&right);
  Gis_ObjPtr<ITF_Geometry> one(new Gis_Point(left));
  struct {
    const char* what;
    Gis_ObjPtr<ITF_Geometry> geometry;
    std::vector<POINT> centres;
  } cases[] = {
      {"point", one, {{22, 32}}},
      {"multipoint", Gis_ObjPtr<ITF_Geometry>(two.get()), {{22, 32}, {42, 27}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A circle with default settings has radius 1 and pen 1, hence the boxes reaching one pixel to
    // each side of the centre.
    const QImage expected = Expected(1, true, [&](HDC dc) {
      for (POINT p : c.centres) Ellipse(dc, p.x - 1, p.y - 1, p.x + 1, p.y + 1);
    });
    auto record = NewStream();
    const uint32_t length = GeometryToStream(c.geometry, record);

    // Each form paints its own canvas, so one that drew nothing cannot hide behind the pixels of
    // another.
    Scene byObject, byStream, byRecord;
    Gis_SimplePointSymbol circle;
    // The same circle serves all three scenes, and each Prepare binds it to a new one. Every draw
    // must therefore come right after the Prepare for its scene.
    byObject.Prepare(&circle);
    EXPECT_EQ(Restoring(byObject.canvas.dc, [&] { return circle.Draw(c.geometry); }), 1);
    byStream.Prepare(&circle);
    record->Seek(0, kSeekBegin);
    // DrawStream answers with the bytes it read, while Draw and DrawRecord answer 1 for success.
    // Stopping exactly at the record's end lets a caller go on to the next one.
    EXPECT_EQ(Restoring(byStream.canvas.dc, [&] { return circle.DrawStream(record); }), length);
    EXPECT_EQ(record->GetPosition(), length);
    byRecord.Prepare(&circle);
    const auto* bytes = static_cast<const uint8_t*>(record->GetBuffer());
    EXPECT_EQ(Restoring(byRecord.canvas.dc, [&] { return circle.DrawRecord(bytes); }), 1);
    for (const Scene* s : {&byObject, &byStream, &byRecord})
      EXPECT_TRUE(s->canvas.image == expected);
  }
}

// Drawing the same shape twice in XOR mode cancels out, since a ^ b ^ b = a. The white canvas
// coming back shows that both draws used the mode, and the check in between that the first one
// painted something.
TEST(PointSymbolPixels, XorModeIsAppliedAndTheContextsModeRestored) {
  Scene scene;
  Gis_EnvelopePointSymbol rect(1);
  scene.Prepare(&rect, R2_XORPEN);
  const QImage white = scene.canvas.image.copy();
  DrawPointAt(scene, &rect);
  EXPECT_FALSE(scene.canvas.image == white);
  // The mode given to Prepare holds only during the draw; afterwards the context is back in its
  // own.
  EXPECT_EQ(GetROP2(scene.canvas.dc), R2_COPYPEN);
  DrawPointAt(scene, &rect);
  EXPECT_TRUE(scene.canvas.image == white);
}

// What point symbols do not draw, and draws refused: nothing is painted.
TEST(PointSymbolPixels, OtherGeometriesAndRefusedDrawsPaintNothing) {
  Scene scene;
  Gis_SimplePointSymbol circle;
  Gis_ObjPtr<ITF_Geometry> point(new Gis_Point());
  Gis_ObjPtr<ITF_Geometry> path(test::PathOf({{0, 0}, {5, 5}}).get());
  auto pathRecord = NewStream();
  const uint32_t pathLength = GeometryToStream(path, pathRecord);
  // The type word is followed by three doubles, 4 + 24 = 28 bytes. The initializer leaves the rest
  // zero, which puts the point at (0, 0).
  const uint8_t pointRecord[28] = {1};  // type 1 at (0, 0)

  // Unbound: every form answers 0 and reads nothing.
  EXPECT_EQ(circle.Draw(point), 0);
  pathRecord->Seek(0, kSeekBegin);
  EXPECT_EQ(circle.DrawStream(pathRecord), 0u);
  // An unbound symbol must not use up the record, so that it can still be read once the symbol is
  // prepared.
  EXPECT_EQ(pathRecord->GetPosition(), 0u);
  EXPECT_EQ(circle.DrawRecord(pointRecord), 0);

  scene.Prepare(&circle);
  HDC dc = scene.canvas.dc;
  EXPECT_EQ(Restoring(dc, [&] { return circle.Draw(Gis_ObjPtr<ITF_Geometry>()); }), 0);
  EXPECT_EQ(Restoring(dc, [&] { return circle.Draw(path); }), 0);
  EXPECT_EQ(Restoring(dc, [&] { return circle.DrawStream(Gis_ObjPtr<ITF_StreamX>()); }), 0u);
  EXPECT_EQ(Restoring(dc, [&] { return circle.DrawRecord(nullptr); }), 0);
  // A path record is read and skipped.
  pathRecord->Seek(0, kSeekBegin);
  // The path is not drawn, yet its full length is returned: the stream has to end up behind it for
  // the next record. The forms that work on an object or on memory have nothing to skip and answer
  // 0.
  EXPECT_EQ(Restoring(dc, [&] { return circle.DrawStream(pathRecord); }), pathLength);
  const auto* pathBytes = static_cast<const uint8_t*>(pathRecord->GetBuffer());
  EXPECT_EQ(Restoring(dc, [&] { return circle.DrawRecord(pathBytes); }), 0);
  // An unknown type: its type word is read; a cut point record is not.
  auto unknown = StreamOf("63000000 0000000000000000");
  // The length of a record of unknown type cannot be known, so reading stops after the 4 bytes of
  // the type word.
  EXPECT_EQ(Restoring(dc, [&] { return circle.DrawStream(unknown); }), 4u);
  const uint8_t unknownRecord[8] = {0x63};
  EXPECT_EQ(Restoring(dc, [&] { return circle.DrawRecord(unknownRecord); }), 0);
  auto cut = StreamOf("01000000 0000000000000000");
  // The type is known but only 8 of the 24 coordinate bytes follow. The read is undone and the
  // stream goes back to where the record began.
  EXPECT_EQ(Restoring(dc, [&] { return circle.DrawStream(cut); }), 0u);
  EXPECT_EQ(cut->GetPosition(), 0u);
  // Multipoints of no points, or a count of 0 or below, draw nothing and succeed.
  Gis_ObjPtr<ITF_Geometry> empty(new Gis_MultiPoint());
  EXPECT_EQ(Restoring(dc, [&] { return circle.Draw(empty); }), 1);
  // Type 2 with a count of -1. Taken as unsigned, the count would be 4294967295 and the draw would
  // run far past these 8 bytes.
  const uint8_t negative[8] = {2, 0, 0, 0, 0xff, 0xff, 0xff, 0xff};
  EXPECT_EQ(Restoring(dc, [&] { return circle.DrawRecord(negative); }), 1);

  // All draws above share this one canvas, so a single check at the end covers them together.
  EXPECT_TRUE(Painted(scene.canvas.image).empty());
}

}  // namespace
