// The composite symbols' draws: every member draws the same geometry in
// list order, whatever form it comes in, and the device context comes back
// as it was (symbol_scene.h). Point composites of circles serve as the
// family's example; the pixels are compared with circles drawn straight
// through the drawing layer.

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "core_test_util.h"
#include "display/gis_multi_point_symbol.h"
#include "display/gis_simple_point_symbol.h"
#include "geometry/geometry_stream.h"
#include "symbol_scene.h"
#include "symbol_test_util.h"

using namespace korvath_map;
using korvath_map::test::Circle;
using korvath_map::test::DrawPointAt;
using korvath_map::test::kMid;
using korvath_map::test::NewStream;
using korvath_map::test::Restoring;
using korvath_map::test::Scene;
using korvath_map::test::StreamOf;

namespace {

// Circles of the default 0.5 mm (1-pixel) outline: 4 mm is a radius of 7
// pixels, 2 mm one of 3.
constexpr COLORREF kRed = 0x0000C8, kBlue = 0xC80000;

Gis_ObjPtr<Gis_MultiPointSymbol> Composite(std::vector<Gis_ObjPtr<ITF_PointSymbol>> members) {
  Gis_ObjPtr<Gis_MultiPointSymbol> multi(new Gis_MultiPointSymbol());
  for (const auto& member : members) multi->AddSymbol(member.get());
  return multi;
}

// Filled circles with 1-pixel outlines around the middle, drawn in order
// on one surface.
QImage ExpectedCircles(std::vector<std::pair<int, COLORREF>> circles) {
  Canvas c(test::kSide, test::kSide);
  for (const auto& [r, colour] : circles) {
    HGDIOBJ pen = CreatePen(PS_SOLID, 1, colour), brush = CreateSolidBrush(colour);
    {
      SelectGuard usePen(c.dc, pen), useBrush(c.dc, brush);
      Ellipse(c.dc, kMid - r, kMid - r, kMid + r, kMid + r);
    }
    DeleteObject(pen);
    DeleteObject(brush);
  }
  return c.image.copy();
}

TEST(MultiSymbolPixels, LaterMembersPaintOverEarlierOnes) {
  const auto large = Circle(4, kRed), small = Circle(2, kBlue);
  struct {
    const char* what;
    std::vector<Gis_ObjPtr<ITF_PointSymbol>> members;
    QImage expected;
  } cases[] = {
      {"small over large", {large, small}, ExpectedCircles({{7, kRed}, {3, kBlue}})},
      {"large over small", {small, large}, ExpectedCircles({{7, kRed}})},
      {"empty", {}, ExpectedCircles({})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Scene scene;
    auto multi = Composite(c.members);
    scene.Prepare(multi.get());
    EXPECT_EQ(DrawPointAt(scene, multi.get()), 1);
    EXPECT_TRUE(scene.canvas.image == c.expected);
  }
}

// A geometry, its stream record and its record in memory give the same
// pixels; each member reads the record from its start, and the stream ends
// past it.
TEST(MultiSymbolPixels, ObjectsStreamRecordsAndMemoryRecordsAgree) {
  const QImage expected = ExpectedCircles({{7, kRed}, {3, kBlue}});
  auto multi = Composite({Circle(4, kRed), Circle(2, kBlue)});
  Gis_ObjPtr<ITF_Geometry> point(new Gis_Point());
  auto records = NewStream();
  GeometryToStream(point, records);
  const uint32_t length = GeometryToStream(point, records);
  ASSERT_EQ(length, 28u);

  Scene byObject, byStream, byRecord;
  byObject.Prepare(multi.get());
  EXPECT_EQ(Restoring(byObject.canvas.dc, [&] { return multi->Draw(point); }), 1);
  byStream.Prepare(multi.get());
  records->Seek(0, kSeekBegin);
  for (uint32_t end : {28u, 56u}) {
    EXPECT_EQ(Restoring(byStream.canvas.dc, [&] { return multi->DrawStream(records); }), length);
    EXPECT_EQ(records->GetPosition(), end);
  }
  byRecord.Prepare(multi.get());
  const auto* bytes = static_cast<const uint8_t*>(records->GetBuffer());
  EXPECT_EQ(Restoring(byRecord.canvas.dc, [&] { return multi->DrawRecord(bytes); }), 1);
  for (const Scene* s : {&byObject, &byStream, &byRecord}) EXPECT_TRUE(s->canvas.image == expected);
}

// A member added since the last Prepare reads nothing; the stream still
// ends past the record the others read.
TEST(MultiSymbolPixels, StreamEndsPastTheRecordWhenTheLastMemberIsNotPrepared) {
  Scene scene;
  auto multi = Composite({Circle(4, kRed)});
  scene.Prepare(multi.get());
  multi->AddSymbol(Circle(2, kBlue).get());
  auto record = StreamOf("01000000 0000000000000000 0000000000000000 0000000000000000");
  EXPECT_EQ(Restoring(scene.canvas.dc, [&] { return multi->DrawStream(record); }), 28u);
  EXPECT_EQ(record->GetPosition(), 28u);
  EXPECT_TRUE(scene.canvas.image == ExpectedCircles({{7, kRed}}));
}

TEST(MultiSymbolPixels, EmptyCompositeReadsOneRecordAndDrawsNothing) {
  Scene scene;
  Gis_MultiPointSymbol empty;
  auto records = StreamOf(
      "02000000 02000000"
      "0000000000000000 0000000000000000 0000000000000000"
      "0000000000002440 0000000000000000 0000000000000000"
      "01000000");
  EXPECT_EQ(empty.DrawStream(records), 0u);  // not prepared
  EXPECT_EQ(records->GetPosition(), 0u);
  scene.Prepare(&empty);
  HDC dc = scene.canvas.dc;
  EXPECT_EQ(Restoring(dc, [&] { return empty.DrawStream(records); }), 56u);
  EXPECT_EQ(records->GetPosition(), 56u);
  // A record cut short is not read.
  EXPECT_EQ(Restoring(dc, [&] { return empty.DrawStream(records); }), 0u);
  EXPECT_EQ(records->GetPosition(), 56u);
  EXPECT_EQ(empty.DrawStream(Gis_ObjPtr<ITF_StreamX>()), 0u);
  EXPECT_TRUE(Painted(scene.canvas.image).empty());
}

TEST(MultiSymbolPixels, RefusedAndUnpreparedDraws) {
  Scene scene;
  auto circle = Circle(4, kRed);
  auto multi = Composite({circle});
  const uint8_t record[28] = {1};
  // Unprepared: Draw passes on (the member is not prepared either and draws
  // nothing); the record forms are refused.
  EXPECT_EQ(DrawPointAt(scene, multi.get()), 1);
  EXPECT_EQ(multi->DrawRecord(record), 0);
  scene.Prepare(multi.get());
  HDC dc = scene.canvas.dc;
  EXPECT_EQ(Restoring(dc, [&] { return multi->Draw(Gis_ObjPtr<ITF_Geometry>()); }), 0);
  EXPECT_EQ(Restoring(dc, [&] { return multi->DrawRecord(nullptr); }), 0);
  EXPECT_TRUE(Painted(scene.canvas.image).empty());
}

// Whatever the context holds when a draw starts (a font, a text colour, a
// background mode, an XOR mode) comes back; the members draw in the mode
// the composite was prepared with.
TEST(MultiSymbolPixels, EveryDrawGivesTheContextBack) {
  Scene scene;
  HDC dc = scene.canvas.dc;
  LOGFONTW face{};
  face.lfHeight = 12;
  HFONT font = CreateFontIndirectW(&face);
  HGDIOBJ oldFont = SelectObject(dc, font);
  SetTextColor(dc, 0x123456);
  SetBkMode(dc, TRANSPARENT);
  SetROP2(dc, R2_NOT);
  auto multi = Composite({Circle(4, kRed), Circle(2, kBlue)});
  scene.Prepare(multi.get(), R2_XORPEN);
  Gis_ObjPtr<ITF_Geometry> point(new Gis_Point());
  auto record = NewStream();
  GeometryToStream(point, record);
  record->Seek(0, kSeekBegin);
  const auto* bytes = static_cast<const uint8_t*>(record->GetBuffer());

  EXPECT_EQ(Restoring(dc, [&] { return multi->Draw(point); }), 1);
  EXPECT_FALSE(Painted(scene.canvas.image).empty());
  EXPECT_EQ(Restoring(dc, [&] { return multi->DrawStream(record); }), 28u);
  EXPECT_EQ(Restoring(dc, [&] { return multi->DrawRecord(bytes); }), 1);
  EXPECT_EQ(GetROP2(dc), R2_NOT);
  SelectObject(dc, oldFont);
  DeleteObject(font);
}

TEST(MultiSymbolPixels, CloneDrawsLikeItsSourceAndOwnsItsMembers) {
  auto multi = Composite({Circle(4, kRed), Circle(2, kBlue)});
  const double angle = 90, x = 1, y = 1, scale = 1.5;
  multi->SetAngle(&angle);
  multi->SetOffset(&x, &y);
  multi->SetScale(&scale);
  ITF_Obj* raw = nullptr;
  ASSERT_EQ(multi->Clone(&raw), 1);
  Gis_ObjPtr<ITF_MultiPointSymbol> copy;
  copy.QueryFrom(raw, L"ITF_MultiPointSymbol");
  raw->Release();

  Scene source, cloned;
  source.Prepare(multi.get());
  cloned.Prepare(copy.get());
  EXPECT_EQ(DrawPointAt(source, multi.get()), 1);
  EXPECT_EQ(DrawPointAt(cloned, copy.get()), 1);
  EXPECT_FALSE(Painted(source.canvas.image).empty());
  EXPECT_TRUE(cloned.canvas.image == source.canvas.image);

  // Recolouring the clone's members leaves the source's drawing alone.
  copy->SetColor(0x00FF00);
  Scene again;
  again.Prepare(multi.get());
  DrawPointAt(again, multi.get());
  EXPECT_TRUE(again.canvas.image == source.canvas.image);
}

}  // namespace
