// The line and fill composites with real members: the simple symbols they
// add, their draws (members in list order, every form of a geometry), the
// placement the line composite hands down, and their records. Members are
// made by class name, as the composites make them.

#include <gtest/gtest.h>

#include <vector>

#include "core_test_util.h"
#include "display/gis_line_template.h"
#include "display/gis_multi_fill_symbol.h"
#include "display/gis_multi_line_symbol.h"
#include "display/gis_simple_point_symbol.h"
#include "drawing_fixture.h"
#include "geometry/geometry_stream.h"
#include "geometry_test_util.h"
#include "itf_area_text_symbols.h"
#include "itf_line_symbols.h"
#include "symbol_scene.h"
#include "symbol_test_util.h"

using namespace korvath_map;
using korvath_map::test::ColourOf;
using korvath_map::test::Make;
using korvath_map::test::MemberAt;
using korvath_map::test::NewStream;
using korvath_map::test::Record;
using korvath_map::test::Restoring;
using korvath_map::test::SavedBody;
using korvath_map::test::Scene;

namespace {

constexpr COLORREF kRed = 0x0000C8, kBlue = 0xC80000;

Gis_ObjPtr<ITF_SimpleLineSymbol> Line(double width, COLORREF colour) {
  auto line = Make<ITF_SimpleLineSymbol>(L"Gis_SimpleLineSymbol", L"ITF_SimpleLineSymbol");
  line->SetWidth(&width);
  line->SetColor(colour);
  return line;
}

Gis_ObjPtr<ITF_SimpleFillSymbol> Fill(int32_t style, COLORREF colour) {
  auto fill = Make<ITF_SimpleFillSymbol>(L"Gis_SimpleFillSymbol", L"ITF_SimpleFillSymbol");
  fill->SetFillStyle(style);
  fill->SetColor(colour);
  return fill;
}

// A horizontal line through the middle of the scene (device y 32, x 12 to
// 52) and a square around it.
Gis_ObjPtr<ITF_Geometry> Across() { return test::PathOf({{-20, 0}, {20, 0}}).get(); }
Gis_ObjPtr<ITF_Geometry> Square() { return test::PolygonOf({test::Square(-20, -20, 40)}).get(); }

// What `symbols` paint, each prepared on the same scene and drawing
// `geometry` in turn.
QImage EachInTurn(std::vector<ITF_Symbol*> symbols, const Gis_ObjPtr<ITF_Geometry>& geometry) {
  Scene scene;
  for (ITF_Symbol* symbol : symbols) {
    scene.Prepare(symbol);
    symbol->Draw(geometry);
  }
  return scene.canvas.image.copy();
}

QImage Alone(ITF_Symbol* symbol, const Gis_ObjPtr<ITF_Geometry>& geometry) {
  return EachInTurn({symbol}, geometry);
}

TEST(MultiLineSymbol, AddSimpleSymbolAddsANamedSolidLine) {
  Gis_MultiLineSymbol multi;
  ASSERT_EQ(multi.AddSimpleSymbol(0x0000FF, 0.5), 1);
  EXPECT_EQ(ColourOf(&multi), 0x0000FFu);
  Gis_ObjPtr<ITF_SimpleLineSymbol> line;
  ASSERT_TRUE(line.QueryFrom(MemberAt<ITF_LineSymbol>(&multi, 0).get(), L"ITF_SimpleLineSymbol"));
  EXPECT_STREQ(line->GetClassName(), L"Gis_SimpleLineSymbol");
  EXPECT_EQ(line->GetId(), -1);
  EXPECT_STREQ(line->GetName(), L"普通线");
  EXPECT_EQ(ColourOf(line.get()), 0x0000FFu);
  double width = 0;
  line->GetWidth(&width);
  EXPECT_EQ(width, 0.5);
  ITF_LineSimpleTemplate* dashes = nullptr;
  EXPECT_EQ(line->GetTemplate(&dashes), 0);  // solid
  // A second one leaves the composite's colour.
  ASSERT_EQ(multi.AddSimpleSymbol(0x00FF00, 1), 1);
  EXPECT_EQ(ColourOf(&multi), 0x0000FFu);
  EXPECT_EQ(multi.GetSymbolCount(), 2u);
}

TEST(MultiFillSymbol, AddSimpleSymbolAddsANamedFill) {
  Gis_MultiFillSymbol multi;
  ASSERT_EQ(multi.AddSimpleSymbol(0x00FF00), 1);
  EXPECT_EQ(ColourOf(&multi), 0x00FF00u);
  Gis_ObjPtr<ITF_SimpleFillSymbol> fill;
  ASSERT_TRUE(fill.QueryFrom(MemberAt<ITF_FillSymbol>(&multi, 0).get(), L"ITF_SimpleFillSymbol"));
  EXPECT_STREQ(fill->GetClassName(), L"Gis_SimpleFillSymbol");
  EXPECT_EQ(fill->GetId(), -1);
  EXPECT_STREQ(fill->GetName(), L"简单面");
  EXPECT_EQ(ColourOf(fill.get()), 0x00FF00u);
  int32_t style = -1;
  fill->GetFillStyle(&style);
  EXPECT_EQ(style, kFillSolid);
}

// A narrow blue line over a wide red one: 1 mm is a 3-pixel pen, 0.3 mm a
// 1-pixel one; the other order hides the narrow line.
TEST(MultiLineSymbolPixels, LaterMembersPaintOverEarlierOnes) {
  auto wide = Line(1, kRed), narrow = Line(0.3, kBlue);
  struct {
    const char* what;
    std::vector<ITF_LineSymbol*> members;
    QRgb middle;
  } cases[] = {
      {"narrow over wide", {wide.get(), narrow.get()}, test::PixelOf(kBlue)},
      {"wide over narrow", {narrow.get(), wide.get()}, test::PixelOf(kRed)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Gis_MultiLineSymbol multi;
    for (ITF_LineSymbol* member : c.members) multi.AddSymbol(member);
    Scene scene;
    scene.Prepare(&multi);
    EXPECT_EQ(Restoring(scene.canvas.dc, [&] { return multi.Draw(Across()); }), 1);
    EXPECT_EQ(scene.canvas.At(32, 32), c.middle);
    EXPECT_EQ(scene.canvas.At(32, 31), test::PixelOf(kRed));
    EXPECT_EQ(scene.canvas.At(32, 33), test::PixelOf(kRed));
    EXPECT_TRUE(scene.canvas.image == EachInTurn({c.members[0], c.members[1]}, Across()));
  }
}

// What a member draws after the composite set its offset and scale is what
// it draws when given that placement directly.
TEST(MultiLineSymbol, OffsetAndScaleReachEveryMemberPlacementOnlyTheComposite) {
  Gis_MultiLineSymbol multi;
  auto first = Line(1, kRed), second = Line(0.3, kBlue);
  const double own = 1;
  first->SetOffset(&own);
  multi.AddSymbol(first.get());
  multi.AddSymbol(second.get());
  const QImage unplaced = Alone(first.get(), Across());
  const double offset = 2, scale = 2;
  EXPECT_EQ(multi.SetOffset(&offset), 1);
  EXPECT_EQ(multi.SetScale(&scale), 1);
  EXPECT_FALSE(Alone(first.get(), Across()) == unplaced);
  for (const auto& [member, width] : {std::pair{first, 1.0}, std::pair{second, 0.3}}) {
    auto reference = Line(width, kRed);
    if (member.get() == first.get()) reference->SetOffset(&own);
    reference->SetColor(ColourOf(member.get()));
    reference->SetPlacement(&offset, &scale);
    EXPECT_TRUE(Alone(member.get(), Across()) == Alone(reference.get(), Across()));
  }
  const QImage placed = Alone(second.get(), Across());
  const double ownOffset = -3, ownScale = 5;
  EXPECT_EQ(multi.SetPlacement(&ownOffset, &ownScale), 1);
  EXPECT_TRUE(Alone(second.get(), Across()) == placed);
  double got = 0;
  multi.GetOffset(&got);
  EXPECT_EQ(got, -3.0);
  multi.GetScale(&got);
  EXPECT_EQ(got, 5.0);
}

TEST(MultiLineSymbol, SetColorSkipsMembersWhoseFlagIsSet) {
  Gis_MultiLineSymbol multi;
  auto kept = Line(1, kRed);
  kept->SetFlag(1);
  multi.AddSymbol(Line(1, kBlue).get());
  multi.AddSymbol(kept.get());
  EXPECT_EQ(multi.SetColor(0x00FF00), 1);
  EXPECT_EQ(ColourOf(MemberAt<ITF_LineSymbol>(&multi, 0).get()), 0x00FF00u);
  EXPECT_EQ(ColourOf(kept.get()), kRed);
}

// Every member reads the same path record; the forms of the geometry give
// the same pixels.
TEST(MultiLineSymbolPixels, ObjectsStreamRecordsAndMemoryRecordsAgree) {
  Gis_MultiLineSymbol multi;
  multi.AddSymbol(Line(1, kRed).get());
  multi.AddSymbol(Line(0.3, kBlue).get());
  auto record = NewStream();
  const uint32_t length = GeometryToStream(Across(), record);
  record->Seek(0, kSeekBegin);

  Scene byObject, byStream, byRecord;
  byObject.Prepare(&multi);
  EXPECT_EQ(Restoring(byObject.canvas.dc, [&] { return multi.Draw(Across()); }), 1);
  byStream.Prepare(&multi);
  EXPECT_EQ(Restoring(byStream.canvas.dc, [&] { return multi.DrawStream(record); }), length);
  EXPECT_EQ(record->GetPosition(), length);
  byRecord.Prepare(&multi);
  const auto* bytes = static_cast<const uint8_t*>(record->GetBuffer());
  EXPECT_EQ(Restoring(byRecord.canvas.dc, [&] { return multi.DrawRecord(bytes); }), 1);
  EXPECT_FALSE(Painted(byObject.canvas.image).empty());
  for (const Scene* s : {&byStream, &byRecord})
    EXPECT_TRUE(s->canvas.image == byObject.canvas.image);

  Gis_MultiLineSymbol empty;
  Scene scene;
  scene.Prepare(&empty);
  record->Seek(0, kSeekBegin);
  EXPECT_EQ(Restoring(scene.canvas.dc, [&] { return empty.DrawStream(record); }), length);
  EXPECT_TRUE(Painted(scene.canvas.image).empty());
}

TEST(MultiLineSymbolPixels, CloneDrawsLikeItsSourceAndOwnsItsMembers) {
  Gis_MultiLineSymbol multi;
  multi.AddSymbol(Line(1, kRed).get());
  multi.AddSymbol(Line(0.3, kBlue).get());
  const double offset = 1;
  multi.SetOffset(&offset);
  ITF_Obj* raw = nullptr;
  ASSERT_EQ(multi.Clone(&raw), 1);
  Gis_ObjPtr<ITF_MultiLineSymbol> copy;
  ASSERT_TRUE(copy.QueryFrom(raw, L"ITF_MultiLineSymbol"));
  raw->Release();
  const QImage source = Alone(&multi, Across());
  EXPECT_TRUE(Alone(copy.get(), Across()) == source);
  copy->SetColor(0x00FF00);
  EXPECT_TRUE(Alone(&multi, Across()) == source);
  EXPECT_NE(MemberAt<ITF_LineSymbol>(copy.get(), 0).get(),
            MemberAt<ITF_LineSymbol>(&multi, 0).get());
}

// A member shared within the record (standing twice, its template shared
// with another member) is written once and comes back as one object.
TEST(MultiLineSymbolRecord, RoundTripsWithSharedMembers) {
  Gis_ObjPtr<Gis_MultiLineSymbol> multi(new Gis_MultiLineSymbol());
  Gis_ObjPtr<ITF_LineSimpleTemplate> dashes(new Gis_LineSimpleTemplate());
  dashes->AddDash(2);
  dashes->AddDash(1);
  auto dashed = Line(0.5, kRed), plain = Line(1, kBlue);
  dashed->SetTemplate(dashes.get());
  multi->AddSymbol(dashed.get());
  multi->AddSymbol(plain.get());
  multi->AddSymbol(dashed.get());
  test::ExpectRecordRoundTrips({multi.get()});
  auto back = test::Reloaded<ITF_MultiLineSymbol>(multi.get(), L"ITF_MultiLineSymbol");
  ASSERT_TRUE(back);
  ASSERT_EQ(back->GetSymbolCount(), 3u);
  EXPECT_EQ(MemberAt<ITF_LineSymbol>(back.get(), 0).get(),
            MemberAt<ITF_LineSymbol>(back.get(), 2).get());
  EXPECT_EQ(SavedBody(back.get()), SavedBody(multi.get()));
}

// A point symbol in a line composite's record is not a line symbol: left out.
TEST(MultiLineSymbolRecord, MembersOfAnotherKindAreLeftOut) {
  Gis_MultiLineSymbol source;
  source.AddSymbol(Line(1, kRed).get());
  const std::string line = SavedBody(MemberAt<ITF_LineSymbol>(&source, 0).get());
  Gis_SimplePointSymbol circle;
  const std::string empty = SavedBody(Gis_ObjPtr<ITF_Symbol>(new Gis_MultiLineSymbol()).get());
  const std::string body = empty.substr(0, empty.size() - 8) + "02000000" +
                           Record(0, L"Gis_SimplePointSymbol", SavedBody(&circle)) +
                           Record(0, L"Gis_SimpleLineSymbol", line);
  Gis_MultiLineSymbol multi;
  auto s = test::StreamOf(body);
  EXPECT_EQ(multi.Load(s.get(), nullptr), body.size() / 2);
  ASSERT_EQ(multi.GetSymbolCount(), 1u);
  EXPECT_STREQ(MemberAt<ITF_LineSymbol>(&multi, 0)->GetClassName(), L"Gis_SimpleLineSymbol");
}

// A hatched fill over a solid one: the members paint in list order, as
// each would alone on the same surface.
TEST(MultiFillSymbolPixels, MembersPaintInListOrder) {
  auto solid = Fill(kFillSolid, kRed), hatched = Fill(kFillHatched, kBlue);
  Gis_MultiFillSymbol multi;
  multi.AddSymbol(solid.get());
  multi.AddSymbol(hatched.get());
  Scene scene;
  scene.Prepare(&multi);
  EXPECT_EQ(Restoring(scene.canvas.dc, [&] { return multi.Draw(Square()); }), 1);
  const QImage expected = EachInTurn({solid.get(), hatched.get()}, Square());
  EXPECT_TRUE(scene.canvas.image == expected);
  // The hatch is opaque, white between its lines: the later member hides
  // the solid fill under it.
  EXPECT_FALSE(scene.canvas.image == Alone(solid.get(), Square()));
  EXPECT_TRUE(scene.canvas.image == Alone(hatched.get(), Square()));

  auto record = NewStream();
  const uint32_t length = GeometryToStream(Square(), record);
  record->Seek(0, kSeekBegin);
  Scene byStream;
  byStream.Prepare(&multi);
  EXPECT_EQ(Restoring(byStream.canvas.dc, [&] { return multi.DrawStream(record); }), length);
  EXPECT_TRUE(byStream.canvas.image == expected);

  // The composite's colour reaches both members.
  multi.SetColor(0x00FF00);
  EXPECT_EQ(ColourOf(solid.get()), 0x00FF00u);
  EXPECT_EQ(ColourOf(hatched.get()), 0x00FF00u);
}

TEST(MultiFillSymbol, CloneAndRecordKeepTheMembers) {
  Gis_ObjPtr<Gis_MultiFillSymbol> multi(new Gis_MultiFillSymbol());
  multi->AddSimpleSymbol(kRed);
  auto hatched = Fill(kFillHatched, kBlue);
  hatched->SetHatchStyle(kHatchCross);
  multi->AddSymbol(hatched.get());
  test::ExpectRecordRoundTrips({multi.get()});
  ITF_Obj* raw = nullptr;
  ASSERT_EQ(multi->Clone(&raw), 1);
  Gis_ObjPtr<ITF_MultiFillSymbol> copy;
  ASSERT_TRUE(copy.QueryFrom(raw, L"ITF_MultiFillSymbol"));
  raw->Release();
  EXPECT_EQ(SavedBody(copy.get()), SavedBody(multi.get()));
  EXPECT_TRUE(Alone(copy.get(), Square()) == Alone(multi.get(), Square()));
}

}  // namespace
