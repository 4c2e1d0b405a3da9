// Drawing geometry objects and records held in memory, and placing labels:
// each geometry against the plain drawing calls it stands for, the
// results of empty and unknown geometries, and records whose rings have
// no shape.

#include <gdi/select_guard.h>
#include <gtest/gtest.h>

#include <cwchar>
#include <functional>
#include <string>

#include "display/geometry_drawing.h"
#include "drawing_fixture.h"
#include "geometry/gis_circle.h"
#include "geometry/gis_ellipse.h"
#include "geometry/gis_envelope.h"

using namespace korvath_map;
using namespace korvath_map::test;

namespace {

using DrawCalls = std::function<void(HDC)>;

// Builds geometries from device positions, so that each case can list the same numbers for the
// geometry and for the plain calls expected of it. At gives the map point that the fixture's
// transformation puts on a device position.
class GeometryDrawing : public DrawingTest {
 protected:
  Gis_ObjPtr<ITF_Geometry> Area(std::vector<std::vector<XY>> rings) {
    // The polygon is handed on as an ITF_Geometry pointer; the returned pointer is built from it
    // before the temporary holder goes at the end of the statement.
    return PolygonOf(rings).get();
  }
  // An envelope or ellipse over the device rectangle.
  template <class Shape>
  Gis_ObjPtr<ITF_Geometry> RectShape(double l, double t, double r, double b) {
    Gis_ObjPtr<Shape> shape(new Shape());
    // Map y grows upwards and device y downwards, so the top edge gives the maximum y and the
    // bottom edge the minimum. Exchanging them would turn the shape upside down.
    const Gis_PointXYZ lt = At(l, t), rb = At(r, b);
    shape->SetMinX(&lt.x);
    shape->SetMaxY(&lt.y);
    shape->SetMaxX(&rb.x);
    shape->SetMinY(&rb.y);
    return shape.get();
  }
  Gis_ObjPtr<ITF_Geometry> Envelope(double l, double t, double r, double b) {
    return RectShape<Gis_Envelope>(l, t, r, b);
  }
  Gis_ObjPtr<ITF_Geometry> Oval(double l, double t, double r, double b) {
    return RectShape<Gis_Ellipse>(l, t, r, b);
  }
  // The bytes of the geometry's record.
  std::vector<unsigned char> Record(Gis_ObjPtr<ITF_Geometry> g) {
    return BytesOf(RecordsOf({g}).get());
  }
};

// A box of two by two around the point: for (20, 30) it runs from (19, 29) to (21, 31).
void Dot(HDC dc, int x, int y) { Ellipse(dc, x - 1, y - 1, x + 1, y + 1); }

// The device rectangle (20, 10, 70, 40) filled with the brush, then
// outlined from its top left corner down, right, up and back.
void OutlinedBox(HDC dc) {
  const RECT r{20, 10, 70, 40};
  // FillRect takes its brush as an argument and ignores the selected one, so the selected brush is
  // fetched first. It leaves out the right and bottom edges, x = 70 and y = 40, which the pen's
  // lines then cover.
  FillRect(dc, &r, static_cast<HBRUSH>(GetCurrentObject(dc, OBJ_BRUSH)));
  MoveToEx(dc, 20, 10, nullptr);
  LineTo(dc, 20, 40);
  LineTo(dc, 70, 40);
  LineTo(dc, 70, 10);
  // LineTo leaves out its end point, but this one ends at (20, 10), where the first line began, so
  // the corner is painted.
  LineTo(dc, 20, 10);
}

// Taking the array by reference lets the compiler count a braced list, so a case can write its
// points in place without passing a number that could disagree with them.
template <size_t N>
void Poly(HDC dc, const POINT (&points)[N]) {
  Polygon(dc, points, N);
}

// The result and the pixels are separate expectations. A path of one vertex gives 0, while a
// polyline without parts and a polygon whose ring has two vertices give 1 and still paint nothing.
TEST_F(GeometryDrawing, ObjectsDrawAsTheirPlainCalls) {
  Gis_ObjPtr<Gis_MultiPoint> dots(new Gis_MultiPoint());
  for (auto [x, y] : {std::pair{10, 10}, {30, 40}}) {
    const Gis_PointXYZ p = At(x, y);
    dots->AddPoint(&p);
  }
  Gis_ObjPtr<ITF_Geometry> empty_line(new Gis_Polyline());
  // Both squares repeat their first vertex at the end. As objects they are drawn with all five
  // points; the record reader treats a single closed ring differently, as
  // RecordsDrawAsTheirPlainCalls shows.
  const std::vector<XY> outer = Vertices({{10, 10}, {90, 10}, {90, 90}, {10, 90}, {10, 10}});
  const std::vector<XY> inner = Vertices({{30, 30}, {60, 30}, {60, 60}, {30, 60}, {30, 30}});
  struct Case {
    std::string name;
    Gis_ObjPtr<ITF_Geometry> geometry;
    int32_t result;
    DrawCalls expected;
  } cases[] = {
      {"point", new Gis_Point(At(20, 30)), 1, [](HDC dc) { Dot(dc, 20, 30); }},
      {"multipoint", dots.get(), 1,
       [](HDC dc) {
         Dot(dc, 10, 10);
         Dot(dc, 30, 40);
       }},
      {"path", Path({{5, 5}, {50, 5}, {50, 50}}), 1,
       [](HDC dc) {
         const POINT p[] = {{5, 5}, {50, 5}, {50, 50}};
         Polyline(dc, p, 3);
       }},
      {"path of one vertex", Path({{5, 5}}), 0, [](HDC) {}},
      {"ring", Ring({{10, 10}, {80, 20}, {40, 70}, {10, 10}}), 1,
       [](HDC dc) {
         Poly(dc, {{10, 10}, {80, 20}, {40, 70}, {10, 10}});
       }},
      {"ring of two vertices", Ring({{10, 10}, {80, 20}}), 0, [](HDC) {}},
      {"polyline without parts", empty_line, 1, [](HDC) {}},
      {"polyline", PolylineOf({Vertices({{5, 5}, {40, 5}}), Vertices({{5, 60}, {40, 90}})}).get(),
       1,
       [](HDC dc) {
         const POINT a[] = {{5, 5}, {40, 5}}, b[] = {{5, 60}, {40, 90}};
         Polyline(dc, a, 2);
         Polyline(dc, b, 2);
       }},
      {"polygon without rings", Area({}), 0, [](HDC) {}},
      {"polygon of a ring of two vertices", Area({Vertices({{10, 10}, {80, 20}})}), 1, [](HDC) {}},
      {"polygon of one ring", Area({outer}), 1,
       [](HDC dc) {
         Poly(dc, {{10, 10}, {90, 10}, {90, 90}, {10, 90}, {10, 10}});
       }},
      // Each ring filled and outlined on its own: the inner one is painted
      // over, not left open.
      {"polygon with a hole", Area({outer, inner}), 1,
       [](HDC dc) {
         const POINT o[] = {{10, 10}, {90, 10}, {90, 90}, {10, 90}, {10, 10}};
         const POINT i[] = {{30, 30}, {60, 30}, {60, 60}, {30, 60}, {30, 30}};
         Polygon(dc, o, 5);
         Polyline(dc, o, 5);
         Polygon(dc, i, 5);
         Polyline(dc, i, 5);
       }},
      {"envelope", Envelope(20, 10, 70, 40), 1, OutlinedBox},
      {"circle", new Gis_Circle(At(50, 50), 20.0), 1, [](HDC dc) { Ellipse(dc, 30, 30, 70, 70); }},
      {"ellipse", Oval(10, 20, 90, 60), 1, [](HDC dc) { Ellipse(dc, 10, 20, 90, 60); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // All cases share one canvas, so it is wiped first; otherwise the pixels of the case before
    // would be counted as well.
    m_canvas.image.fill(Qt::white);
    EXPECT_EQ(DrawGeometry(c.geometry, m_trans, m_canvas.dc), c.result);
    // The expected calls are drawn through Reference and compared as sets of pixels, so the cases
    // need no stored pictures and stay readable as drawing calls.
    EXPECT_EQ(PaintedPixels(), Reference(c.expected));
  }
  // The hole's inside carries the brush.
  EXPECT_EQ(m_canvas.At(45, 45), PixelOf(kBrush));
}

// Fractions are dropped before neighbouring points are compared: (5.4, 5.2) falls on (5, 5) and
// (50.7, 5.9) on (50, 5), so a path of five vertices is drawn with three. A single ring loses its
// last vertex, whether or not it repeats the first, while in a polygon of several rings the last
// vertex is passed even if it equals the one before, as with (30, 60).
TEST_F(GeometryDrawing, RecordsDrawAsTheirPlainCalls) {
  struct Case {
    std::string name;
    Gis_ObjPtr<ITF_Geometry> geometry;
    DrawCalls expected;
  } cases[] = {
      {"point", new Gis_Point(At(20, 30)), [](HDC dc) { Dot(dc, 20, 30); }},
      // Consecutive vertices on one device point are passed once.
      {"path", Path({{5, 5}, {5.4, 5.2}, {50, 5}, {50.7, 5.9}, {50, 50}}),
       [](HDC dc) {
         const POINT p[] = {{5, 5}, {50, 5}, {50, 50}};
         Polyline(dc, p, 3);
       }},
      {"closed ring", Ring({{10, 10}, {80, 20}, {40, 70}, {10, 10}}),
       [](HDC dc) {
         Poly(dc, {{10, 10}, {80, 20}, {40, 70}});
       }},
      // Read as closed: its last point is not passed.
      {"unclosed ring", Ring({{10, 10}, {80, 20}, {40, 70}}),
       [](HDC dc) {
         Poly(dc, {{10, 10}, {80, 20}});
       }},
      {"polygon of one ring", Area({Vertices({{10, 10}, {80, 20}, {40, 70}, {10, 10}})}),
       [](HDC dc) {
         Poly(dc, {{10, 10}, {80, 20}, {40, 70}});
       }},
      // Several rings: each ring's first and last vertex always, the
      // distinct ones between, each ring filled apart.
      {"polygon of two rings",
       Area({Vertices({{10, 10}, {90, 10}, {90.5, 10.5}, {90, 90}, {10, 90}, {10, 10}}),
             Vertices({{30, 30}, {60, 30}, {30, 60}, {30, 60}})}),
       [](HDC dc) {
         Poly(dc, {{10, 10}, {90, 10}, {90, 90}, {10, 90}, {10, 10}});
         Poly(dc, {{30, 30}, {60, 30}, {30, 60}, {30, 60}});
       }},
      {"envelope", Envelope(20, 10, 70, 40), OutlinedBox},
      {"circle", new Gis_Circle(At(50, 50), 20.0), [](HDC dc) { Ellipse(dc, 30, 30, 70, 70); }},
      {"ellipse", Oval(10, 20, 90, 60), [](HDC dc) { Ellipse(dc, 10, 20, 90, 60); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    m_canvas.image.fill(Qt::white);
    // DrawGeometryBytes gets a bare pointer and no length. The record therefore has to be
    // complete, and its vector has to outlive the call.
    const std::vector<unsigned char> record = Record(c.geometry);
    EXPECT_EQ(DrawGeometryBytes(record.data(), m_trans, m_canvas.dc), 1);
    EXPECT_EQ(PaintedPixels(), Reference(c.expected));
  }
}

// The result tells two kinds of nothing apart: unknown types and polylines or polygons without
// members give 0, while a multipoint or path without points gives 1, as does a path that shrinks
// to one pixel.
TEST_F(GeometryDrawing, RecordsThatDrawNothing) {
  const Gis_PointXYZ p = At(20, 20);
  struct Case {
    std::string name;
    // Built field by field, since several of these records, such as one of type 10 or with part
    // count 0x80000000 (-2147483648 as a signed number), do not come from a geometry object.
    RecordBytes record;
    int32_t result;
  } cases[] = {
      {"type 0", RecordBytes().U32(0).Point(p), 0},
      {"type 10", RecordBytes().U32(10).Point(p), 0},
      {"polyline without parts", RecordBytes().U32(kGeometryPolyline).U32(0), 0},
      {"polyline of a negative part count", RecordBytes().U32(kGeometryPolyline).U32(0x80000000),
       0},
      {"polygon without rings", RecordBytes().U32(kGeometryPolygon).U32(0), 0},
      {"multipoint of no points", RecordBytes().U32(kGeometryMultiPoint).U32(0), 1},
      {"path of no vertices", RecordBytes().U32(kGeometryPath).U32(0), 1},
      // All on one device point: a Polyline of one point, which shows nothing.
      {"path on one pixel", RecordBytes().U32(kGeometryPath).Member({p, At(20.3, 20.6), p}), 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(DrawGeometryBytes(c.record.Bytes().data(), m_trans, m_canvas.dc), c.result);
    // The canvas is not wiped between cases, because none may paint. Once one does, the cases
    // after it fail too, so the first failure is the one to look at.
    EXPECT_EQ(PaintedPixels(), PixelSet());
  }
}

// A ring of 0 or 1 vertices in a polygon of several rings has no first and
// last vertex to pass: it is passed over, and the rings after it are read
// where they begin. The record ends with an empty ring, so a read of its
// "first vertex" would run off the record.
TEST_F(GeometryDrawing, PolygonRingsOfFewerThanTwoVerticesArePassedOver) {
  // Four rings of 1, 4, 1 and 0 vertices. A count of one vertex still has its point in the record,
  // so passing over such a ring means stepping across that point to reach the next ring's count.
  const RecordBytes record = RecordBytes()
                                 .U32(kGeometryPolygon)
                                 .U32(4)
                                 .Member({At(5, 5)})
                                 .Member({At(10, 10), At(80, 20), At(40, 70), At(10, 10)})
                                 .Member({At(95, 95)})
                                 .Member({});
  const std::vector<unsigned char> exact = record.Bytes();  // nothing after it
  EXPECT_EQ(DrawGeometryBytes(exact.data(), m_trans, m_canvas.dc), 1);
  // The first vertex appears again at the end because the polygon counts as one of several rings,
  // even though just one of them has a shape.
  EXPECT_EQ(PaintedPixels(), Reference([](HDC dc) {
              Poly(dc, {{10, 10}, {80, 20}, {40, 70}, {10, 10}});
            }));
}

TEST_F(GeometryDrawing, NullsDrawNothing) {
  Gis_ObjPtr<ITF_Geometry> point(new Gis_Point(At(20, 20)));
  // A real geometry and a real record, so that the one missing argument in each call is the reason
  // for the 0.
  const std::vector<unsigned char> record = Record(point);
  EXPECT_EQ(DrawGeometry({}, m_trans, m_canvas.dc), 0);
  EXPECT_EQ(DrawGeometry(point, {}, m_canvas.dc), 0);
  EXPECT_EQ(DrawGeometry(point, m_trans, nullptr), 0);
  EXPECT_EQ(DrawGeometryBytes(nullptr, m_trans, m_canvas.dc), 0);
  EXPECT_EQ(DrawGeometryBytes(record.data(), {}, m_canvas.dc), 0);
  EXPECT_EQ(DrawGeometryBytes(record.data(), m_trans, nullptr), 0);
  // These three return nothing, so the empty set of pixels below is the check on them.
  DrawPointDot(At(20, 20), {}, m_canvas.dc);
  DrawEnvelopeRect({0, 100, 100, 0}, {}, m_canvas.dc);
  DrawEllipseRect({0, 100, 100, 0}, {}, m_canvas.dc);
  EXPECT_EQ(PaintedPixels(), PixelSet());
  // Back to the one reference held here: a call that gave up early without releasing what it had
  // taken would leave a higher count.
  EXPECT_EQ(point->GetRefCount(), 1u);
  EXPECT_EQ(m_trans->GetRefCount(), 1u);
}

// Geometries far outside the view saturate on the device side instead of
// wrapping around, and shapes reaching far beyond it on every side still
// cover it (the sanitizers check the arithmetic).
TEST_F(GeometryDrawing, FarGeometriesStayInRange) {
  // Given in map units, not through At. The x lies far to the right and the negative y far below
  // the view, so both device values stop at INT32_MAX.
  Gis_ObjPtr<ITF_Geometry> far(new Gis_Point(Gis_PointXYZ{1e300, -1e300, 0}));
  EXPECT_EQ(DrawGeometry(far, m_trans, m_canvas.dc), 1);
  RECT box{};
  EXPECT_EQ(DrawLabel(far, L"far", m_trans, m_canvas.dc, &box), 1);
  EXPECT_EQ(box.left, INT32_MAX);
  EXPECT_EQ(box.top, INT32_MAX);
  // The left edge is already the largest value, so adding the text's width must stop there too; a
  // wrapped sum would turn negative.
  EXPECT_EQ(box.right, INT32_MAX);
  EXPECT_EQ(PaintedPixels(), PixelSet());

  const PixelSet all = Box(0, 0, kSize, kSize);
  Gis_ObjPtr<ITF_Geometry> shapes[] = {
      RectShape<Gis_Envelope>(-1e300, -1e300, 1e300, 1e300),
      new Gis_Circle(At(50, 50), 1e12),
  };
  for (const auto& shape : shapes) {
    m_canvas.image.fill(Qt::white);
    EXPECT_EQ(DrawGeometry(shape, m_trans, m_canvas.dc), 1);
    // Looks for the brush's colour rather than for painted pixels of either colour: the outlines
    // lie far outside, so each pixel of the canvas must be filling. An edge wrapped back into view
    // would leave a gap.
    EXPECT_EQ(OfColour(m_canvas.image, PixelOf(kBrush)), all);
  }
}

// A path is labelled halfway between two middle vertices: for three vertices, (20, 10) and (40,
// 30) give (30, 20). Among equals the first wins: the second and third parts are both 80 long and
// the label goes to (40, 50) on the second. The second and third rings both have an envelope of 60
// by 40, and the centre of the second, (50, 40), is taken.
TEST_F(GeometryDrawing, LabelAnchorByType) {
  Gis_ObjPtr<Gis_MultiPoint> two(new Gis_MultiPoint());
  for (auto p : {At(12, 14), At(50, 50)}) two->AddPoint(&p);
  Gis_ObjPtr<ITF_Geometry> none(new Gis_MultiPoint());
  struct Case {
    std::string name;
    Gis_ObjPtr<ITF_Geometry> geometry;
    int32_t result;
    POINT at;
  } cases[] = {
      {"point", new Gis_Point(At(20, 30)), 1, {20, 30}},
      {"multipoint: the first", two.get(), 1, {12, 14}},
      {"multipoint without points", none, 0, {-1, -1}},
      {"path of 3: vertices 1 and 2", Path({{0, 0}, {20, 10}, {40, 30}}), 1, {30, 20}},
      {"path of 2: vertices 0 and 1", Path({{0, 0}, {20, 10}}), 1, {10, 5}},
      {"path of 5: vertices 2 and 3",
       Path({{0, 0}, {2, 2}, {20, 10}, {40, 30}, {0, 90}}),
       1,
       {30, 20}},
      {"path of 1", Path({{4, 4}}), 0, {-1, -1}},
      {"ring: its envelope's centre", Ring({{10, 10}, {50, 10}, {10, 70}, {10, 10}}), 1, {30, 40}},
      {"polyline: the longest part",
       PolylineOf({Vertices({{0, 0}, {10, 0}}), Vertices({{0, 50}, {80, 50}}),
                   Vertices({{0, 90}, {80, 90}})})
           .get(),
       1,
       {40, 50}},
      {"polyline without parts", new Gis_Polyline(), 0, {-1, -1}},
      {"polygon: the ring of the largest envelope",
       Area({Vertices({{0, 0}, {10, 0}, {0, 10}, {0, 0}}),
             Vertices({{20, 20}, {80, 20}, {20, 60}, {20, 20}}),
             Vertices({{0, 0}, {60, 0}, {0, 40}, {0, 0}})}),
       1,
       {50, 40}},
      {"envelope: its lower left corner", Envelope(20, 10, 70, 40), 1, {20, 40}},
      {"circle", new Gis_Circle(At(50, 50), 5.0), 0, {-1, -1}},
      {"ellipse", Oval(10, 20, 90, 60), 0, {-1, -1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Neither value is an anchor expected of a geometry that has one, so the cases with result 0
    // also prove that the outputs were left untouched.
    int32_t x = -1, y = -1;
    EXPECT_EQ(LabelAnchor(c.geometry, m_trans, &x, &y), c.result);
    EXPECT_EQ(x, c.at.x);
    EXPECT_EQ(y, c.at.y);
  }
  int32_t x = 0;
  EXPECT_EQ(LabelAnchor(cases[0].geometry, m_trans, &x, nullptr), 0);
  // One variable serves for both outputs because just the result is looked at.
  EXPECT_EQ(LabelAnchor(cases[0].geometry, {}, &x, &x), 0);
}

// The text's upper left corner lies at the anchor, and the box is the
// measured text there.
TEST_F(GeometryDrawing, LabelBoxIsTheTextAtTheAnchor) {
  LOGFONTW request{};
  request.lfHeight = 12;
  std::wcscpy(request.lfFaceName, L"Liberation Sans");
  HFONT font = CreateFontIndirectW(&request);
  {
    // Puts the previous font back at the end of the block. That has to happen before DeleteObject
    // below, since a font still selected into a device context must not be deleted.
    SelectGuard selected(m_canvas.dc, font);
    // In opaque mode the text would also paint its background; here the glyphs alone are to be
    // compared with the box.
    SetBkMode(m_canvas.dc, TRANSPARENT);
    const wchar_t* text = L"Label";
    SIZE size{};
    // Measured with the font already selected, so that the size belongs to the text as DrawLabel
    // will draw it. The 5 is the length of "Label".
    ASSERT_TRUE(GetTextExtentPoint32(m_canvas.dc, text, 5, &size));
    Gis_ObjPtr<ITF_Geometry> point(new Gis_Point(At(10, 20)));
    RECT box{};
    EXPECT_EQ(DrawLabel(point, text, m_trans, m_canvas.dc, &box), 1);
    EXPECT_EQ(box.left, 10);
    EXPECT_EQ(box.top, 20);
    EXPECT_EQ(box.right, 10 + size.cx);
    EXPECT_EQ(box.bottom, 20 + size.cy);
    const PixelSet painted = PaintedPixels();
    // Needed for the next check to mean anything: with no pixels painted, the difference would be
    // empty as well.
    EXPECT_FALSE(painted.empty());
    EXPECT_EQ(Minus(painted, Box(box.left, box.top, box.right, box.bottom)), PixelSet());

    EXPECT_EQ(DrawLabel(point, nullptr, m_trans, m_canvas.dc, &box), 0);
    Gis_ObjPtr<ITF_Geometry> circle(new Gis_Circle(At(50, 50), 5.0));
    // A circle has no anchor, so the call must return 0 and leave the box as it was; the 3 still
    // in place shows it.
    RECT untouched{1, 2, 3, 4};
    EXPECT_EQ(DrawLabel(circle, text, m_trans, m_canvas.dc, &untouched), 0);
    EXPECT_EQ(untouched.right, 3);
  }
  DeleteObject(font);
}

}  // namespace
