// The composite symbols apart from their records: their defaults and
// names, the member list, the colour rules and the placement they hand
// down. The family's behaviour is shown on point composites whose members
// are circles; what a member was given shows in what it draws alone.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "core_test_util.h"
#include "display/gis_multi_fill_symbol.h"
#include "display/gis_multi_line_symbol.h"
#include "display/gis_multi_point_symbol.h"
#include "display/gis_simple_point_symbol.h"
#include "symbol_scene.h"
#include "symbol_test_util.h"

using namespace korvath_map;
using korvath_map::test::Circle;
using korvath_map::test::ColourOf;
using korvath_map::test::DrawPointAt;
using korvath_map::test::MemberAt;
using korvath_map::test::SavedBody;
using korvath_map::test::Scene;

namespace {

// What `symbol` paints alone at map (0, 0), bound to a fresh scene.
QImage Alone(ITF_Symbol* symbol) {
  // Binding the symbol to a new scene on each call keeps what it was prepared for earlier out of
  // the picture, so images from different calls can be compared pixel by pixel.
  Scene scene;
  scene.Prepare(symbol);
  DrawPointAt(scene, symbol);
  // The copy is needed because the scene and its canvas end with this function.
  return scene.canvas.image.copy();
}

// A circle of `size` with the offset (1, 0) mm, so that an angle shows,
// given the placement directly.
Gis_ObjPtr<ITF_PointSymbol> OffsetCircle(double size) {
  auto circle = Circle(size);
  // Without an offset the circle would sit on the point itself and look the same at any angle; 1
  // mm to the side, a turn moves it.
  const double x = 1, y = 0;
  circle->SetOffset(&x, &y);
  return circle;
}
// The reference picture for what a composite hands down. No composite takes part here, so a member
// that draws the same pixels alone was given the same origin, angle and scale.
QImage PlacedCircle(double size, PlanePoint origin, double angle, double scale) {
  auto circle = OffsetCircle(size);
  const double at[2] = {origin.x, origin.y};
  circle->SetPlacement(at, &angle, &scale);
  return Alone(circle.get());
}

// One row per kind of composite. `answers` holds the names that belong to that kind alone; the
// test tries them on the other two kinds as well.
struct Defaults {
  const char* what;
  Gis_ObjPtr<ITF_Symbol> symbol;
  const wchar_t* className;
  int32_t kind;
  const wchar_t* name;
  COLORREF colour;
  std::vector<const wchar_t*> answers;
};

TEST(MultiSymbols, DefaultsAndTheNamesTheyAnswer) {
  const Defaults cases[] = {
      {"point",
       new Gis_MultiPointSymbol(),
       L"Gis_MultiPointSymbol",
       kSymbolPoint,
       L"undefined",
       0xC80000,
       {L"ITF_PointSymbol", L"ITF_MultiPointSymbol", L"Gis_MultiPointSymbol"}},
      {"line",
       new Gis_MultiLineSymbol(),
       L"Gis_MultiLineSymbol",
       kSymbolLine,
       L"undefined",
       0x0AC814,
       {L"ITF_LineSymbol", L"ITF_MultiLineSymbol", L"Gis_MultiLineSymbol"}},
      {"fill",
       new Gis_MultiFillSymbol(),
       L"Gis_MultiFillSymbol",
       kSymbolFill,
       L"undefined multifillsymbol",
       0x0AC814,
       {L"ITF_FillSymbol", L"ITF_MultiFillSymbol", L"Gis_MultiFillSymbol"}},
  };
  // These names are shared, so each of the three kinds has to answer all four.
  const wchar_t* common[] = {L"ITF_Obj", L"ITF_Persist", L"Gis_Persist", L"ITF_Symbol"};
  for (const Defaults& c : cases) {
    SCOPED_TRACE(c.what);
    ITF_Symbol* symbol = c.symbol.get();
    EXPECT_STREQ(symbol->GetClassName(), c.className);
    EXPECT_EQ(symbol->GetKind(), c.kind);
    EXPECT_EQ(symbol->GetId(), -1);
    EXPECT_STREQ(symbol->GetName(), c.name);
    EXPECT_EQ(ColourOf(symbol), c.colour);
    // The getters report through a pointer, so the variable starts at a value that differs from
    // the default. A getter that wrote nothing would leave the 9 behind.
    uint8_t flag = 9;
    symbol->GetFlag(&flag);
    EXPECT_EQ(flag, 0);
    int32_t rop = 0;
    symbol->GetROP2(&rop);
    EXPECT_EQ(rop, R2_COPYPEN);
    ITF_DisplayTrans* trans = nullptr;
    // A new composite is bound to nothing, and the answer 0 means no reference was handed out that
    // would need a Release.
    EXPECT_EQ(symbol->GetDisplayTrans(&trans), 0);
    for (const wchar_t* name : common) {
      Gis_ObjPtr<ITF_Obj> got;
      EXPECT_TRUE(got.QueryFrom(symbol, name)) << test::Narrow(name);
    }
    // Its own three names, and none of the other kinds'.
    for (const Defaults& other : cases) {
      for (const wchar_t* name : other.answers) {
        Gis_ObjPtr<ITF_Obj> got;
        // Rows are told apart by address: the query has to succeed for the three names in the
        // symbol's own row and fail for the six in the other rows.
        EXPECT_EQ(static_cast<bool>(got.QueryFrom(symbol, name)), &other == &c)
            << test::Narrow(name);
      }
    }
    // This name is answered by the circles that AddSimpleSymbol makes, so a composite, even the
    // point one, must not pass for one of them.
    Gis_ObjPtr<ITF_Obj> none;
    EXPECT_FALSE(none.QueryFrom(symbol, L"ITF_SimplePointSymbol"));
  }
  Gis_MultiPointSymbol point;
  Gis_MultiLineSymbol line;
  double angle = 9, x = 9, y = 9, scale = 9, offset = 9;
  // Each getter answers 1 on success, so a sum of 3 says that all three succeeded. The variables
  // start at 9 so that a value left unwritten shows in the checks below.
  EXPECT_EQ(point.GetAngle(&angle) + point.GetOffset(&x, &y) + point.GetScale(&scale), 3);
  EXPECT_EQ(angle + x + y, 0.0);
  EXPECT_EQ(scale, 1.0);
  EXPECT_EQ(line.GetOffset(&offset) + line.GetScale(&scale), 2);
  EXPECT_EQ(offset, 0.0);
  EXPECT_EQ(scale, 1.0);
}

// The composite takes a member's colour only when that member ends up alone in the list, whether
// it was added or put in place of another. With more entries the composite's colour stays as it
// was.
TEST(MultiPointSymbol, FirstMemberGivesItsColourLaterOnesDoNot) {
  Gis_MultiPointSymbol multi;
  // The circle is a temporary whose own reference goes at the end of this statement. The member
  // stays alive only because the composite takes a reference of its own.
  ASSERT_EQ(multi.AddSymbol(Circle(1, 0x111111).get()), 1);
  EXPECT_EQ(ColourOf(&multi), 0x111111u);
  ASSERT_EQ(multi.AddSymbol(Circle(1, 0x222222).get()), 1);
  EXPECT_EQ(ColourOf(&multi), 0x111111u);
  // Replacing on a list of two leaves the colour; on a list of one takes it.
  ASSERT_EQ(multi.SetSymbolAt(Circle(1, 0x333333).get(), 0), 1);
  EXPECT_EQ(ColourOf(&multi), 0x111111u);
  // Taking the second entry out brings the list down to one, so the next SetSymbolAt falls under
  // the other half of the rule and changes the colour to 0x444444.
  ASSERT_EQ(multi.RemoveSymbolAt(1), 1);
  ASSERT_EQ(multi.SetSymbolAt(Circle(1, 0x444444).get(), 0), 1);
  EXPECT_EQ(ColourOf(&multi), 0x444444u);
  EXPECT_EQ(ColourOf(MemberAt<ITF_PointSymbol>(&multi, 0).get()), 0x444444u);
}

TEST(MultiPointSymbol, AddSimpleSymbolAddsADefaultCircleOfTheColourAndSize) {
  Gis_MultiPointSymbol multi;
  // The composite creates the circle itself. As the first member it also passes its colour on, so
  // 0x123456 is expected from the composite as well as from the circle.
  ASSERT_EQ(multi.AddSimpleSymbol(0x123456, 2.5), 1);
  EXPECT_EQ(ColourOf(&multi), 0x123456u);
  // The size can be read only through the simple symbol's interface, so the member is queried for
  // it; that also shows which kind of symbol was made.
  Gis_ObjPtr<ITF_SimplePointSymbol> circle;
  ASSERT_TRUE(
      circle.QueryFrom(MemberAt<ITF_PointSymbol>(&multi, 0).get(), L"ITF_SimplePointSymbol"));
  EXPECT_STREQ(circle->GetClassName(), L"Gis_SimplePointSymbol");
  EXPECT_EQ(circle->GetId(), -1);
  EXPECT_STREQ(circle->GetName(), L"undefined");
  EXPECT_EQ(ColourOf(circle.get()), 0x123456u);
  double size = 0;
  circle->GetSize(&size);
  EXPECT_EQ(size, 2.5);
}

// SetColor changes the composite's own colour and that of each member whose flag is 0. A flagged
// member keeps its colour but does not stop the call from reaching the members after it.
TEST(MultiPointSymbol, SetColorSkipsMembersWhoseFlagIsSet) {
  Gis_MultiPointSymbol multi;
  auto kept = Circle(1, 0x00FF00);
  kept->SetFlag(1);
  multi.AddSymbol(Circle(1, 0x111111).get());
  multi.AddSymbol(kept.get());
  multi.AddSymbol(Circle(1, 0x222222).get());
  EXPECT_EQ(multi.SetColor(0x0000FF), 1);
  EXPECT_EQ(ColourOf(&multi), 0x0000FFu);
  // The flagged circle stands in the middle, so a loop that ended at the first flagged member
  // would leave the third one at 0x222222.
  const COLORREF expected[] = {0x0000FF, 0x00FF00, 0x0000FF};
  for (uint32_t i = 0; i < 3; ++i)
    EXPECT_EQ(ColourOf(MemberAt<ITF_PointSymbol>(&multi, i).get()), expected[i]) << i;
}

TEST(MultiPointSymbol, AngleOffsetAndScaleReachEveryMemberPlacementOnlyTheComposite) {
  Gis_MultiPointSymbol multi;
  auto small = OffsetCircle(2), large = OffsetCircle(4);
  multi.AddSymbol(small.get());
  multi.AddSymbol(large.get());
  // Taken before any setter runs, to prove below that the placement changes the pixels at all;
  // otherwise the equal pictures would say little.
  const QImage unplaced = Alone(small.get());
  const double angle = 90, x = 1, y = 2, scale = 1.5;
  EXPECT_EQ(multi.SetAngle(&angle), 1);
  EXPECT_EQ(multi.SetOffset(&x, &y), 1);
  EXPECT_EQ(multi.SetScale(&scale), 1);
  EXPECT_FALSE(Alone(small.get()) == unplaced);
  // The composite's offset (1, 2) reaches a member as the origin of its placement, next to the
  // member's own offset of (1, 0), which stays in force. Angle 90 and scale 1.5 arrive as the
  // placement's angle and scale.
  EXPECT_TRUE(Alone(small.get()) == PlacedCircle(2, {x, y}, angle, scale));
  EXPECT_TRUE(Alone(large.get()) == PlacedCircle(4, {x, y}, angle, scale));
  // A member added later is given the placement as it joins.
  auto later = OffsetCircle(3);
  // AddSymbol has to hand down the current values, because no setter runs after it here.
  multi.AddSymbol(later.get());
  EXPECT_TRUE(Alone(later.get()) == PlacedCircle(3, {x, y}, angle, scale));

  const double origin[2] = {5, -5}, ownAngle = 45, ownScale = 3;
  // SetPlacement writes the same three values that the getters return, with the origin standing as
  // the offset, but does not pass them on. The member still draws with angle 90 and scale 1.5
  // while the composite reports 45 and 3.
  EXPECT_EQ(multi.SetPlacement(origin, &ownAngle, &ownScale), 1);
  EXPECT_TRUE(Alone(small.get()) == PlacedCircle(2, {x, y}, angle, scale));
  double gotAngle = 0, gotX = 0, gotY = 0, gotScale = 0;
  multi.GetAngle(&gotAngle);
  multi.GetOffset(&gotX, &gotY);
  multi.GetScale(&gotScale);
  EXPECT_EQ(gotAngle, 45.0);
  EXPECT_EQ(gotX, 5.0);
  EXPECT_EQ(gotY, -5.0);
  EXPECT_EQ(gotScale, 3.0);
}

TEST(MultiPointSymbol, NegativeScaleIsRefusedZeroIsTakenAndPushed) {
  Gis_MultiPointSymbol multi;
  auto circle = OffsetCircle(4);
  multi.AddSymbol(circle.get());
  // NaN needs its own case: each ordered comparison with it is false, so a test for `scale < 0`
  // alone would let it through.
  const double two = 2, zero = 0, negative = -1, notANumber = std::nan("");
  ASSERT_EQ(multi.SetScale(&two), 1);
  // The cast gives the null the same type as the other two entries, which the braced list needs to
  // have its type deduced.
  for (const double* refused : {&negative, &notANumber, static_cast<const double*>(nullptr)}) {
    EXPECT_EQ(multi.SetScale(refused), 0);
    double scale = 0;
    multi.GetScale(&scale);
    EXPECT_EQ(scale, 2.0);
    // A refused scale must not reach the member either, so its picture is still the one for scale
    // 2.
    EXPECT_TRUE(Alone(circle.get()) == PlacedCircle(4, {0, 0}, 0, 2));
  }
  EXPECT_EQ(multi.SetScale(&zero), 1);
  double scale = 9;
  multi.GetScale(&scale);
  EXPECT_EQ(scale, 0.0);
  // Zero is a valid scale and is handed down like any other value; the member must draw as a
  // circle placed directly with scale 0.
  EXPECT_TRUE(Alone(circle.get()) == PlacedCircle(4, {0, 0}, 0, 0));

  Gis_MultiLineSymbol line;
  EXPECT_EQ(line.SetScale(&negative), 0);
  EXPECT_EQ(line.SetScale(&zero), 1);
  line.GetScale(&scale);
  EXPECT_EQ(scale, 0.0);
}

// For a line the offset is a single distance, not a point. SetPlacement overwrites the same offset
// and scale that the plain setters write, so 1.5 gives way to -2.
TEST(MultiLineSymbol, OffsetAndPlacementAreKept) {
  Gis_MultiLineSymbol line;
  const double offset = 1.5, placed = -2, scale = 3;
  EXPECT_EQ(line.SetOffset(&offset), 1);
  double got = 0;
  line.GetOffset(&got);
  EXPECT_EQ(got, 1.5);
  EXPECT_EQ(line.SetPlacement(&placed, &scale), 1);
  line.GetOffset(&got);
  EXPECT_EQ(got, -2.0);
  line.GetScale(&got);
  EXPECT_EQ(got, 3.0);
  // With a null offset the whole placement is refused, although the scale beside it is valid.
  EXPECT_EQ(line.SetPlacement(nullptr, &scale), 0);
  EXPECT_EQ(line.SetOffset(nullptr), 0);
  EXPECT_EQ(line.GetOffset(nullptr), 0);
}

// A composite never takes a composite of its own class, whichever way it
// is offered, so it can never reach itself: preparing, drawing and saving
// it still end.
TEST(MultiPointSymbol, RefusesCompositesOfItsOwnClassAsMembers) {
  // Both composites are held by pointer because the test offers them as members and then reads a
  // reference count.
  Gis_ObjPtr<Gis_MultiPointSymbol> multi(new Gis_MultiPointSymbol());
  Gis_ObjPtr<Gis_MultiPointSymbol> other(new Gis_MultiPointSymbol());
  auto circle = Circle(2);
  EXPECT_EQ(multi->AddSymbol(nullptr), 0);
  EXPECT_EQ(multi->AddSymbol(multi.get()), 0);
  EXPECT_EQ(multi->AddSymbol(other.get()), 0);
  EXPECT_EQ(multi->GetSymbolCount(), 0u);
  ASSERT_EQ(multi->AddSymbol(circle.get()), 1);
  // SetSymbolAt has to apply the same refusals as AddSymbol, or a composite could get in by
  // replacing a valid member.
  EXPECT_EQ(multi->SetSymbolAt(multi.get(), 0), 0);
  EXPECT_EQ(multi->SetSymbolAt(other.get(), 0), 0);
  EXPECT_EQ(multi->SetSymbolAt(nullptr, 0), 0);
  EXPECT_EQ(multi->SetSymbolAt(Circle(3).get(), 1), 0);  // index at the count
  ASSERT_EQ(multi->GetSymbolCount(), 1u);
  // After the refused replacements the entry is still the same object, not merely an equal one.
  EXPECT_EQ(MemberAt<ITF_PointSymbol>(multi.get(), 0).get(), circle.get());
  // The one reference is the test's own: the refused offers of the composite to itself left none
  // behind, which would have kept it alive for good.
  EXPECT_EQ(multi->GetRefCount(), 1u);

  Scene scene;
  scene.Prepare(multi.get());
  EXPECT_EQ(DrawPointAt(scene, multi.get()), 1);
  // The empty body and one circle's object record, written without a context.
  EXPECT_EQ(SavedBody(multi.get()).size() / 2, 62u + 4 + 4 + 2 * 21 + 67);
}

// The count is the test's own reference plus one per entry, not one per distinct member. Added
// twice, the circle stands at 1 + 2 = 3, and removing one entry brings it to 2.
TEST(MultiPointSymbol, HoldsOneReferencePerEntry) {
  auto circle = Circle();
  {
    Gis_ObjPtr<Gis_MultiPointSymbol> multi(new Gis_MultiPointSymbol());
    multi->AddSymbol(circle.get());
    multi->AddSymbol(circle.get());
    EXPECT_EQ(circle->GetRefCount(), 3u);
    multi->RemoveSymbolAt(0);
    EXPECT_EQ(circle->GetRefCount(), 2u);
  }
  // The composite ended with the block above and gave back the reference of the entry still in its
  // list.
  EXPECT_EQ(circle->GetRefCount(), 1u);
}

TEST(MultiPointSymbol, GetSymbolAtGivesAReferenceOrNull) {
  Gis_MultiPointSymbol multi;
  auto circle = Circle();
  multi.AddSymbol(circle.get());
  EXPECT_EQ(multi.GetSymbolAt(nullptr, 0), 0);
  // This pointer starts out set, without a reference of its own, so that the null written for an
  // index out of range can be seen.
  ITF_PointSymbol* out = circle.get();
  EXPECT_EQ(multi.GetSymbolAt(&out, 1), 0);
  EXPECT_EQ(out, nullptr);
  // The largest index, 4294967295, is refused like any other beyond the count.
  EXPECT_EQ(multi.GetSymbolAt(&out, static_cast<uint32_t>(-1)), 0);
  ASSERT_EQ(multi.GetSymbolAt(&out, 0), 1);
  EXPECT_EQ(out, circle.get());
  // Three holders: the test's pointer, the list entry and the reference just handed out, which the
  // Release below gives back.
  EXPECT_EQ(circle->GetRefCount(), 3u);
  out->Release();
}

// The symbol's first entry is taken out and put back at `index` in the list that remains. For
// "ABA" and index 2, removing the first A leaves "BA", and inserting it at 2 gives "BAA". The
// index must be below the count before the move, so 3 is refused for three entries.
TEST(MultiPointSymbol, MoveSymbol) {
  struct Case {
    const char* what;
    std::string start;
    char moved;  // '-' a symbol not in the list, '0' null
    uint32_t index;
    int result;
    std::string after;
  } cases[] = {
      {"to its own index: no change", "ABC", 'A', 0, 1, "ABC"},
      {"first of three to 2", "ABC", 'A', 2, 1, "BCA"},
      {"last to 0", "ABC", 'C', 0, 1, "CAB"},
      {"middle to 2", "ABC", 'B', 2, 1, "ACB"},
      {"index at the count", "ABC", 'A', 3, 0, "ABC"},
      {"not a member", "ABC", '-', 0, 0, "ABC"},
      {"null", "ABC", '0', 0, 0, "ABC"},
      {"standing twice: its first entry moves", "ABA", 'A', 2, 1, "BAA"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::map<char, Gis_ObjPtr<ITF_PointSymbol>> symbols;
    // Each letter gets a circle of its own, so the order can be read back by address. The one for
    // '-' is never added to the list.
    for (char name : std::string("ABC-")) symbols[name] = Circle();
    Gis_MultiPointSymbol multi;
    for (char name : c.start) multi.AddSymbol(symbols[name].get());
    EXPECT_EQ(multi.MoveSymbol(c.moved == '0' ? nullptr : symbols[c.moved].get(), c.index),
              c.result);
    std::string after;
    for (uint32_t i = 0; i < multi.GetSymbolCount(); ++i) {
      // Turns an entry back into its letter by finding which circle it is.
      for (const auto& [name, symbol] : symbols)
        if (symbol.get() == MemberAt<ITF_PointSymbol>(&multi, i).get()) after += name;
    }
    EXPECT_EQ(after, c.after);
  }
}

TEST(MultiPointSymbol, PrepareBindsEveryCurrentMember) {
  Gis_ObjPtr<Gis_DisplayTrans> trans(new Gis_DisplayTrans());
  Gis_MultiPointSymbol multi;
  auto first = Circle(), second = Circle(), later = Circle();
  multi.AddSymbol(first.get());
  multi.AddSymbol(second.get());
  // This test draws nothing; the handle is only compared with what GetDC returns.
  HDC dc = reinterpret_cast<HDC>(0x10);
  // Without a display transformation Prepare is refused as a whole, and neither the composite nor
  // its member is bound.
  EXPECT_EQ(multi.Prepare(dc, nullptr, 7), 0);
  ITF_DisplayTrans* bound = nullptr;
  EXPECT_EQ(multi.GetDisplayTrans(&bound), 0);
  EXPECT_EQ(first->GetDisplayTrans(&bound), 0);

  ASSERT_EQ(multi.Prepare(dc, trans.get(), 7), 1);
  // Joining after Prepare gives a member the placement but not the binding, as the check on
  // `later` shows. The composite has to be prepared again before such a member can draw.
  multi.AddSymbol(later.get());
  for (ITF_Symbol* symbol :
       {static_cast<ITF_Symbol*>(&multi), static_cast<ITF_Symbol*>(first.get()),
        static_cast<ITF_Symbol*>(second.get())}) {
    HDC gotDc = nullptr;
    int32_t rop = 0;
    symbol->GetDC(&gotDc);
    symbol->GetROP2(&rop);
    EXPECT_EQ(gotDc, dc);
    EXPECT_EQ(rop, 7);
    // A successful GetDisplayTrans hands out a reference, so each pass of the loop has to release
    // it.
    ASSERT_EQ(symbol->GetDisplayTrans(&bound), 1);
    EXPECT_EQ(bound, trans.get());
    bound->Release();
  }
  EXPECT_EQ(later->GetDisplayTrans(&bound), 0);
  // Emptying the list leaves the composite bound.
  EXPECT_EQ(multi.RemoveSymbolAt(3), 0);
  multi.RemoveAllSymbols();
  EXPECT_EQ(multi.GetSymbolCount(), 0u);
  ASSERT_EQ(multi.GetDisplayTrans(&bound), 1);
  bound->Release();
}

TEST(MultiPointSymbol, CloneCopiesTheFieldsAndEveryMemberApart) {
  Gis_ObjPtr<Gis_DisplayTrans> trans(new Gis_DisplayTrans());
  Gis_MultiPointSymbol multi;
  auto first = OffsetCircle(2), second = OffsetCircle(4);
  first->SetColor(0x0000FF);
  multi.AddSymbol(first.get());
  multi.AddSymbol(second.get());
  const int32_t id = 5;
  const double angle = 30, x = 1, y = -1, scale = 2;
  multi.SetId(&id);
  multi.SetName(L"\x70b9");
  multi.SetFlag(1);
  multi.SetAngle(&angle);
  multi.SetOffset(&x, &y);
  multi.SetScale(&scale);
  // The original is bound so that the copy's missing binding below means something.
  multi.Prepare(nullptr, trans.get(), 6);

  ITF_Obj* raw = nullptr;
  EXPECT_EQ(multi.Clone(nullptr), 0);
  ASSERT_EQ(multi.Clone(&raw), 1);
  Gis_ObjPtr<ITF_MultiPointSymbol> copy;
  ASSERT_TRUE(copy.QueryFrom(raw, L"ITF_MultiPointSymbol"));
  // Clone hands over one reference and QueryFrom took another. Releasing the raw one leaves `copy`
  // as the sole holder, hence the count of 1.
  raw->Release();
  EXPECT_EQ(copy->GetRefCount(), 1u);
  // Equal bodies cover the saved fields and the members' own records, but not the binding, which
  // is checked next.
  EXPECT_EQ(SavedBody(copy.get()), SavedBody(&multi));
  ITF_DisplayTrans* bound = nullptr;
  EXPECT_EQ(copy->GetDisplayTrans(&bound), 0);
  ASSERT_EQ(copy->GetSymbolCount(), 2u);
  for (uint32_t i = 0; i < 2; ++i) {
    auto theirs = MemberAt<ITF_PointSymbol>(copy.get(), i),
         ours = MemberAt<ITF_PointSymbol>(&multi, i);
    // Members are cloned, not shared, so changing one in the copy leaves the original alone.
    EXPECT_NE(theirs.get(), ours.get());
    EXPECT_TRUE(Alone(theirs.get()) == Alone(ours.get())) << i;  // the placement too
  }
  // The copy's colour is its first member's, as AddSymbol gives it.
  multi.SetColor(0x00FF00);
  ASSERT_EQ(multi.Clone(&raw), 1);
  Gis_ObjPtr<ITF_Symbol> recoloured;
  recoloured.QueryFrom(raw, L"ITF_Symbol");
  raw->Release();
  EXPECT_EQ(ColourOf(recoloured.get()), 0x00FF00u);
  // With its flag set, the first member stays at 0x00FF00 while the composite and the second
  // member turn to 0xFF0000. The copy then comes out as 0x00FF00, which differs from the composite
  // it was cloned from.
  first->SetFlag(1);
  multi.SetColor(0xFF0000);
  ASSERT_EQ(multi.Clone(&raw), 1);
  recoloured.QueryFrom(raw, L"ITF_Symbol");
  raw->Release();
  EXPECT_EQ(ColourOf(recoloured.get()), 0x00FF00u);

  // The first copy is changed here, and the original's second member keeps the 0xFF0000 it was
  // given last.
  MemberAt<ITF_PointSymbol>(copy.get(), 1)->SetColor(0x123456);
  EXPECT_EQ(ColourOf(second.get()), 0xFF0000u);
}

}  // namespace
