// Drawing geometry records read from a stream: the bytes each record
// takes, records the stream does not hold whole (drawn not at all, the
// stream left where it was), and lines and rings cut to the visible
// extent.

#include <gtest/gtest.h>

#include <string>

#include "display/stream_drawing.h"
#include "drawing_fixture.h"

using namespace korvath_map;
using namespace korvath_map::test;

namespace {

// Feeds hand-built byte records to DrawGeometryStream and checks three things: the count it
// returns, where it leaves the stream and which pixels it paints. Draw supplies the fixture's
// transform and canvas, so a test only has to give a stream. A return of 0 means nothing was taken
// and the position did not move; otherwise it is the full length of the record, even if clipping
// removed part or all of the shape, so the next call starts at the next record. Paint stays on the
// canvas between draws, so a test comparing separate pictures fills it white in between.
class StreamDrawing : public DrawingTest {
 protected:
  uint32_t Draw(Gis_ObjPtr<ITF_StreamX> stream) {
    return DrawGeometryStream(stream, m_trans, m_canvas.dc);
  }
};

// The sums follow the layout: a type word of 4 bytes, a count word of 4, then 24 bytes for a bare
// point or 25 for a vertex of a path or ring. A path of 2 takes 4 + 4 + 2 * 25 = 58. A polyline or
// polygon counts its parts first, and each part then has its own count word.
TEST_F(StreamDrawing, BytesTakenByType) {
  const Gis_PointXYZ a = At(10, 10), b = At(20, 30), c = At(40, 15);
  const Gis_PointXYZ d = At(45, 45);
  struct Case {
    std::string name;
    RecordBytes record;
    uint32_t taken;
  } cases[] = {
      {"point", RecordBytes().U32(kGeometryPoint).Point(a), 28},
      {"envelope", RecordBytes().U32(kGeometryEnvelope).Point(a).F64(5), 36},
      {"circle", RecordBytes().U32(kGeometryCircle).Point(a).F64(5), 36},
      {"ellipse", RecordBytes().U32(kGeometryEllipse).Point(a).F64(5), 36},
      {"multipoint of 3", RecordBytes().U32(kGeometryMultiPoint).U32(3).Point(a).Point(b).Point(c),
       4 + 4 + 72},
      {"path of 2", RecordBytes().U32(kGeometryPath).Member({a, b}), 4 + 4 + 50},
      {"path of 0", RecordBytes().U32(kGeometryPath).U32(0), 8},
      {"ring of 4", RecordBytes().U32(kGeometryRing).Member({a, b, c, a}), 4 + 4 + 100},
      {"polyline of 2 parts",
       RecordBytes().U32(kGeometryPolyline).U32(2).Member({a, b}).Member({a, c, d}),
       4 + 4 + (4 + 50) + (4 + 75)},
      {"polygon of an empty ring", RecordBytes().U32(kGeometryPolygon).U32(1).U32(0), 12},
      // An unknown body cannot be passed over: only its type word is taken.
      {"type 0", RecordBytes().U32(0).Point(a), 4},
      {"type 10", RecordBytes().U32(10).Point(a), 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Three bytes stand before the record, so reading has to start from the current position and
    // not from the beginning of the stream.
    auto stream = c.record.Stream(3);
    EXPECT_EQ(Draw(stream), c.taken);
    EXPECT_EQ(stream->GetPosition(), 3 + c.taken);
  }
}

// The record is checked whole before any of it is drawn: a count the
// stream cannot hold is refused at once, however large.
TEST_F(StreamDrawing, RecordNotWholeDrawsNothingAndStaysPut) {
  const Gis_PointXYZ a = At(10, 10), b = At(50, 40), c = At(20, 45);
  // One whole record of each kind, with points that would leave paint on the canvas if any part
  // were drawn.
  const RecordBytes whole[] = {
      RecordBytes().U32(kGeometryPoint).Point(a),
      RecordBytes().U32(kGeometryMultiPoint).U32(2).Point(a).Point(b),
      RecordBytes().U32(kGeometryPath).Member({a, b}),
      RecordBytes().U32(kGeometryRing).Member({a, b, c, a}),
      RecordBytes().U32(kGeometryPolyline).U32(2).Member({a, b}).Member({b, c}),
      RecordBytes().U32(kGeometryPolygon).U32(2).Member({a, b, c, a}).Member({a, c, b, a}),
      RecordBytes().U32(kGeometryEnvelope).Point(a).F64(1),
      RecordBytes().U32(kGeometryCircle).Point(a).F64(1),
      RecordBytes().U32(kGeometryEllipse).Point(a).F64(1),
  };
  std::vector<std::pair<std::string, RecordBytes>> cases;
  for (const RecordBytes& r : whole) {
    // Cut works on a copy because the records in the array are const. One missing byte is the
    // smallest shortage, so a length check that is off by one shows here.
    RecordBytes cut = r;
    cases.emplace_back("type " + std::to_string(r.Bytes()[0]) + " one byte short",
                       cut.Cut(r.Bytes().size() - 1));
  }
  // Only two vertices follow a count whose byte size does not even fit in 32 bits. For the
  // polyline and polygon the count is one of parts, so the vertex bytes stand where the first
  // part's own count is expected.
  for (uint32_t type :
       {kGeometryMultiPoint, kGeometryPath, kGeometryRing, kGeometryPolyline, kGeometryPolygon})
    cases.emplace_back("type " + std::to_string(type) + " counting 0xFFFFFFFF",
                       RecordBytes().U32(type).U32(0xFFFFFFFF).Vertex(a).Vertex(b));
  // The first part is whole and could be drawn by itself. Checking part by part while drawing
  // would paint the line from a to b before reaching the bad count.
  cases.emplace_back("a polyline's second part counting 0xFFFFFFFF",
                     RecordBytes().U32(kGeometryPolyline).U32(2).Member({a, b}).U32(0xFFFFFFFF));
  // The cut keeps the type word (4), the ring count (4), the first ring (4 + 4 * 25 = 104) and 2
  // of the 4 bytes of the second ring's count.
  cases.emplace_back(
      "a polygon's second ring without its count",
      RecordBytes().U32(kGeometryPolygon).U32(2).Member({a, b, c, a}).U32(4).Cut(4 + 4 + 104 + 2));
  cases.emplace_back("a type word cut short", RecordBytes().U32(kGeometryPath).Cut(2));
  cases.emplace_back("nothing", RecordBytes());
  for (const auto& [name, record] : cases) {
    SCOPED_TRACE(name);
    auto stream = record.Stream(3);
    EXPECT_EQ(Draw(stream), 0u);
    EXPECT_EQ(stream->GetPosition(), 3u);
  }
  // One look at the end covers every case, since they all share a canvas that is not cleared
  // between them.
  EXPECT_EQ(PaintedPixels(), PixelSet());
}

// A path that leaves the visible extent and comes back is drawn as the two
// runs inside it, each ending where it meets the border: nothing of it
// shows beyond the frame, which here is smaller than the canvas.
TEST_F(StreamDrawing, PathLeavingAndReenteringTheViewIsTwoRuns) {
  SetFrame(60, 60);
  // The path crosses x = 60 going out at y = 30 and coming back at y = 50; the segment from (80,
  // 30) to (80, 50) lies wholly outside and leaves nothing.
  auto stream = RecordsOf({Path({{10, 30}, {80, 30}, {80, 50}, {10, 50}})});
  EXPECT_EQ(Draw(stream), 4u + 4 + 100);
  EXPECT_EQ(PaintedPixels(), Reference([](HDC dc) {
              const POINT out[] = {{10, 30}, {60, 30}}, back[] = {{60, 50}, {10, 50}};
              Polyline(dc, out, 2);
              Polyline(dc, back, 2);
            }));
  // GDI does not paint the last point of a polyline. The run out covers x = 10 to 59, and the run
  // back, starting at the border, covers x = 60 down to 11. Joining both into one line along the
  // border would add pixels at x = 60 between the rows.
  EXPECT_EQ(PaintedPixels(), Unite(Box(10, 30, 60, 31), Box(11, 50, 61, 51)));
}

TEST_F(StreamDrawing, RingsInsideAreDrawnWholeAndAcrossTheBorderClipped) {
  SetFrame(60, 60);
  auto inside = RecordsOf({Ring({{10, 10}, {50, 10}, {30, 40}, {10, 10}})});
  EXPECT_EQ(Draw(inside), 4u + 4 + 100);
  EXPECT_EQ(PaintedPixels(), Reference([](HDC dc) {
              const POINT p[] = {{10, 10}, {50, 10}, {30, 40}, {10, 10}};
              Polygon(dc, p, 4);
            }));

  m_canvas.image.fill(Qt::white);
  // A square from x = 40 to 80 is cut at x = 60, so the new right side runs along the border from
  // (60, 10) to (60, 50).
  auto across = RecordsOf({Ring({{40, 10}, {80, 10}, {80, 50}, {40, 50}, {40, 10}})});
  EXPECT_EQ(Draw(across), 4u + 4 + 125);
  // Four corners are enough here, because Polygon closes the figure itself.
  EXPECT_EQ(PaintedPixels(), Reference([](HDC dc) {
              const POINT p[] = {{40, 10}, {60, 10}, {60, 50}, {40, 50}};
              Polygon(dc, p, 4);
            }));

  // Wholly outside: nothing remains of it.
  m_canvas.image.fill(Qt::white);
  // All x values are 70 or more, beyond the frame's 60. The record still counts as taken: a 0
  // would mean it was refused and would stop a caller's loop.
  auto outside = RecordsOf({Ring({{70, 10}, {90, 10}, {90, 50}, {70, 10}})});
  EXPECT_EQ(Draw(outside), 4u + 4 + 100);
  EXPECT_EQ(PaintedPixels(), PixelSet());
}

TEST_F(StreamDrawing, RecordsDrawOneAfterAnother) {
  Gis_ObjPtr<ITF_Geometry> point(new Gis_Point(At(20, 20)));
  Gis_ObjPtr<ITF_Geometry> area = PolygonOf({Vertices({{50, 50}, {90, 50}, {70, 90}, {50, 50}}),
                                             Vertices({{5, 60}, {30, 60}, {5, 90}, {5, 60}})})
                                      .get();
  auto stream = RecordsOf({point, Path({{5, 5}, {90, 5}}), area});
  uint32_t total = 0;
  // The loop ends when no further type word can be read. A record refused halfway would also end
  // it, and the comparison of the total with the stream's size tells the two apart.
  for (uint32_t taken; (taken = Draw(stream)) != 0;) total += taken;
  EXPECT_EQ(total, stream->GetSize());
  // The shapes lie apart from each other, so none hides another and a missing one changes the
  // pixel set.
  EXPECT_EQ(PaintedPixels(), Reference([](HDC dc) {
              Ellipse(dc, 19, 19, 21, 21);
              const POINT line[] = {{5, 5}, {90, 5}};
              Polyline(dc, line, 2);
              const POINT a[] = {{50, 50}, {90, 50}, {70, 90}, {50, 50}};
              const POINT b[] = {{5, 60}, {30, 60}, {5, 90}, {5, 60}};
              Polygon(dc, a, 4);
              Polygon(dc, b, 4);
            }));
}

TEST_F(StreamDrawing, NullsAndShortCountsTakeNothing) {
  auto stream = RecordBytes().U32(kGeometryPath).Member({At(5, 5), At(50, 50)}).Stream();
  EXPECT_EQ(DrawGeometryStream({}, m_trans, m_canvas.dc), 0u);
  EXPECT_EQ(DrawGeometryStream(stream, {}, m_canvas.dc), 0u);
  EXPECT_EQ(DrawGeometryStream(stream, m_trans, nullptr), 0u);
  EXPECT_EQ(stream->GetPosition(), 0u);

  // Skips the type word and the count, 4 bytes each, because the two clipping functions get the
  // count as an argument and read vertices only.
  stream->Seek(8, kSeekBegin);  // at the vertices
  // Two vertices, 50 bytes, are left, while a count of 3 needs 75.
  EXPECT_EQ(DrawClippedPath(stream.get(), 3, m_trans.get(), m_canvas.dc), 0u);
  EXPECT_EQ(DrawClippedRing(stream.get(), 0xFFFFFFFF, m_trans.get(), m_canvas.dc), 0u);
  EXPECT_EQ(DrawClippedPath(stream.get(), 2, nullptr, m_canvas.dc), 0u);
  EXPECT_EQ(stream->GetPosition(), 8u);
  EXPECT_EQ(PaintedPixels(), PixelSet());
  // The same call with the right count takes 2 * 25 bytes and paints, which shows that the empty
  // canvas above came from the refusals and not from a setup that cannot draw.
  EXPECT_EQ(DrawClippedPath(stream.get(), 2, m_trans.get(), m_canvas.dc), 50u);
  EXPECT_NE(PaintedPixels(), PixelSet());
  // Neither the refused calls nor the successful one may keep a reference to the stream or the
  // transform.
  EXPECT_EQ(stream->GetRefCount(), 1u);
  EXPECT_EQ(m_trans->GetRefCount(), 1u);
}

}  // namespace
