// The point symbols apart from their pixels: the names they answer, their
// records byte for byte, the records Load refuses, binding, cloning, the
// vertex list and the calls refused for missing arguments.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core_test_util.h"
#include "display/gis_display_trans.h"
#include "display/gis_envelope_point_symbol.h"
#include "display/gis_poly_point_symbol.h"
#include "display/gis_simple_point_symbol.h"
#include "geometry_test_util.h"
#include "symbol_test_util.h"

using namespace korvath_map;
using korvath_map::test::Clean;
using korvath_map::test::Hex;
using korvath_map::test::SavedBody;
using korvath_map::test::StreamOf;

namespace {

// The rectangle and the polygon shape factory-made: unfilled.
using test::kHead;
using test::kPointPart;
using test::kSimpleRecord;
// Doubles are stored low byte first, so 0000000000001840 reads as 0x4018000000000000, which is
// 6.0. This record is written without spaces, because the tests use it as it stands.
const std::string kEnvelopeRecord = kHead + kPointPart + "00" +
                                    "0000000000001840"   // width 6.0
                                    "0000000000001040";  // height 4.0
// The spaces between coordinates are there for the reader only. The text has to go through Clean
// before its length is measured, it is compared, or a position in it is computed.
const std::string kPolyRecord = kHead + kPointPart + "00" +
                                "03000000"                            // three vertices
                                "0000000000000000 0000000000000000"   // (0, 0)
                                "0000000000000040 0000000000000000"   // (2, 0)
                                "0000000000000040 0000000000000040";  // (2, 2)

Gis_ObjPtr<Gis_PolyPointSymbol> Triangle() {
  Gis_ObjPtr<Gis_PolyPointSymbol> poly(new Gis_PolyPointSymbol());
  test::AddVertices(poly.get(), {{0, 0}, {2, 0}, {2, 2}});
  return poly;
}

// One row per point symbol class, so that a test can run the same checks over each of them. The
// order in answers matters: the first entry is the class's own interface name, the last its class
// name, and AnswersExactlyItsNames relies on both ends.
struct Kind {
  const char* name;
  // Builds a new symbol at each call, so a test can change the one it gets without affecting the
  // next.
  std::function<Gis_ObjPtr<ITF_PointSymbol>()> make;
  std::string record;
  std::vector<const wchar_t*> answers;
};

// The polygon's maker wraps Triangle().get() while the temporary that owns the object is still
// alive. The returned pointer therefore has to hold a reference of its own, or the symbol would be
// gone once that statement ends.
std::vector<Kind> Kinds() {
  return {
      {"circle",
       [] { return Gis_ObjPtr<ITF_PointSymbol>(new Gis_SimplePointSymbol()); },
       kSimpleRecord,
       {L"ITF_SimplePointSymbol", L"Gis_SimplePointSymbol"}},
      {"rectangle",
       [] { return Gis_ObjPtr<ITF_PointSymbol>(new Gis_EnvelopePointSymbol()); },
       kEnvelopeRecord,
       {L"ITF_EnvelopePointSymbol", L"Gis_EnvelopePointSymbol"}},
      {"polygon shape",
       [] { return Gis_ObjPtr<ITF_PointSymbol>(Triangle().get()); },
       Clean(kPolyRecord),
       {L"ITF_PolyPointSymbol", L"Gis_PolyPointSymbol"}},
  };
}

TEST(PointSymbolRecord, DefaultRecordsByteForByte) {
  // In the order of Kinds(). The two shared parts take 66 bytes. The rectangle adds one byte and
  // two doubles, 66 + 1 + 16 = 83; the triangle adds one byte, a four-byte count and three
  // vertices of 16 bytes, 66 + 1 + 4 + 48 = 119.
  const uint32_t sizes[] = {67, 83, 119};
  size_t i = 0;
  for (const Kind& kind : Kinds()) {
    SCOPED_TRACE(kind.name);
    // Two hex digits make one byte.
    EXPECT_EQ(kind.record.size() / 2, sizes[i++]);
    test::ExpectDefaultRecord(kind.make, kind.record);
  }
}

TEST(PointSymbolRecord, ObjectRecordNamesTheClass) {
  Gis_ObjPtr<Gis_SimplePointSymbol> symbol(new Gis_SimplePointSymbol());
  Gis_ObjPtr<ITF_StreamX> saved;
  auto back = test::Reloaded<ITF_SimplePointSymbol>(symbol.get(), L"ITF_SimplePointSymbol", &saved);
  ASSERT_TRUE(back);
  // The object is asked for by its interface name, but the stream carries the concrete class name,
  // placed between a four-byte prefix and the symbol's own record.
  EXPECT_EQ(Hex(saved.get()), "01000000" + test::NameHex(L"Gis_SimplePointSymbol") + kSimpleRecord);
}

TEST(PointSymbolRecord, AnswersExactlyItsNames) {
  const wchar_t* common[] = {L"ITF_Obj", L"ITF_Persist", L"Gis_Persist", L"ITF_Symbol",
                             L"ITF_PointSymbol"};
  // The last two names are refused by every kind; the first three are each the interface of one
  // kind.
  const wchar_t* others[] = {L"ITF_SimplePointSymbol", L"ITF_EnvelopePointSymbol",
                             L"ITF_PolyPointSymbol", L"ITF_LineSymbol", L"Gis_Symbol"};
  for (const Kind& kind : Kinds()) {
    SCOPED_TRACE(kind.name);
    auto symbol = kind.make();
    EXPECT_EQ(symbol->GetKind(), kSymbolPoint);
    EXPECT_STREQ(symbol->GetClassName(), kind.answers.back());
    std::vector<const wchar_t*> answers(std::begin(common), std::end(common));
    answers.insert(answers.end(), kind.answers.begin(), kind.answers.end());
    std::vector<const wchar_t*> refused;
    // Leaves out the kind's own interface, so each symbol is tested against the four remaining
    // names.
    for (const wchar_t* name : others)
      if (std::wstring(name) != kind.answers.front()) refused.push_back(name);
    test::ExpectAnswers(symbol.get(), answers, refused);
  }
}

TEST(PointSymbolRecord, RefusesRecordsThatDoNotFitAndChangesNothing) {
  for (const Kind& kind : Kinds()) {
    SCOPED_TRACE(kind.name);
    // A symbol unlike the defaults, so that a partial load would show.
    auto symbol = kind.make();
    const int32_t id = 42;
    const double angle = 30;
    symbol->SetId(&id);
    symbol->SetName(L"kept");
    symbol->SetColor(0x123456);
    symbol->SetAngle(&angle);
    test::ExpectRefused(symbol.get(), test::CutSymbolRecords(kind.record));
  }
}

TEST(PointSymbolRecord, PolygonVertexCountBeyondTheBytesIsRefused) {
  auto poly = Triangle();
  std::vector<std::string> refused;
  // Counts are stored low byte first: 04000000 is four, one vertex more than the 48 bytes that
  // follow can supply, and ffffffff is the largest bit pattern the field can hold.
  for (const char* count : {"ffffffff", "04000000"}) {
    std::string record = Clean(kPolyRecord);
    // The count follows the shared parts and a one-byte field, hence the 2 extra digits; its four
    // bytes are 8 digits.
    record.replace(kHead.size() + kPointPart.size() + 2, 8, count);
    refused.push_back(record);
  }
  test::ExpectRefused(poly.get(), refused);
}

TEST(PointSymbolRecord, LoadReplacesTheVerticesAndKeepsTheBinding) {
  Gis_ObjPtr<Gis_DisplayTrans> trans(new Gis_DisplayTrans());
  Gis_PolyPointSymbol poly;
  const double far[2] = {9, 9};
  // Five vertices against the record's three: appending would give eight and overwriting in place
  // would leave five, so a count of 3 proves replacement.
  for (int i = 0; i < 5; ++i) poly.AddVertex(far);
  // The 7 differs from the 13 in the record, which shows below that the ROP comes from Load while
  // the transformation stays bound.
  poly.Prepare(nullptr, trans.get(), 7);

  auto s = StreamOf(Clean(kPolyRecord));
  ASSERT_EQ(poly.Load(s.get(), nullptr), 119u);
  EXPECT_EQ(poly.GetVertexCount(), 3);
  int32_t rop = 0;
  poly.GetROP2(&rop);
  EXPECT_EQ(rop, 13);  // the record's
  ITF_DisplayTrans* bound = nullptr;
  ASSERT_EQ(poly.GetDisplayTrans(&bound), 1);
  EXPECT_EQ(bound, trans.get());
  // GetDisplayTrans hands out a counted reference, which the caller has to give back.
  bound->Release();
}

TEST(PointSymbolBinding, PrepareHoldsOneTransformationAtATime) {
  Gis_ObjPtr<Gis_DisplayTrans> first(new Gis_DisplayTrans()), second(new Gis_DisplayTrans());
  Gis_SimplePointSymbol symbol;
  ITF_DisplayTrans* out = nullptr;
  EXPECT_EQ(symbol.GetDisplayTrans(&out), 0);  // unbound
  EXPECT_EQ(symbol.Prepare(nullptr, first.get(), 7), 1);
  // One reference belongs to the local pointer and one to the symbol. Binding the second
  // transformation must release the symbol's hold on the first.
  EXPECT_EQ(first->GetRefCount(), 2u);
  EXPECT_EQ(symbol.Prepare(nullptr, second.get(), 9), 1);
  EXPECT_EQ(first->GetRefCount(), 1u);
  EXPECT_EQ(second->GetRefCount(), 2u);

  // A null transformation is refused and changes nothing.
  HDC dc = reinterpret_cast<HDC>(0x10);
  EXPECT_EQ(symbol.Prepare(dc, nullptr, 13), 0);
  // Starts out non-null, so reading back null shows that GetDC wrote the earlier context and that
  // the refused call stored nothing.
  HDC bound = dc;
  symbol.GetDC(&bound);
  EXPECT_EQ(bound, nullptr);
  int32_t rop = 0;
  symbol.GetROP2(&rop);
  EXPECT_EQ(rop, 9);
  EXPECT_EQ(symbol.GetDisplayTrans(nullptr), 0);
  ASSERT_EQ(symbol.GetDisplayTrans(&out), 1);
  EXPECT_EQ(out, second.get());
  out->Release();
}

TEST(PointSymbolClone, CopiesThePersistedStateOnly) {
  Gis_ObjPtr<Gis_DisplayTrans> trans(new Gis_DisplayTrans());
  for (const Kind& kind : Kinds()) {
    SCOPED_TRACE(kind.name);
    auto symbol = kind.make();
    const int32_t id = 5;
    const double size = 3, angle = 45, dx = 1, dy = -2;
    symbol->SetId(&id);
    symbol->SetName(L"\x70b9");  // a name of the ANSI code page
    symbol->SetColor(0x0000ff);
    symbol->SetFlag(1);
    symbol->SetAngle(&angle);
    symbol->SetOffset(&dx, &dy);
    Gis_ObjPtr<ITF_SimplePointSymbol> circle;
    // The query succeeds for the circle alone; the other kinds have no size to set.
    if (circle.QueryFrom(symbol.get(), L"ITF_SimplePointSymbol")) circle->SetSize(&size);
    // The binding is not part of the record, so the copy must come out unbound.
    symbol->Prepare(nullptr, trans.get(), 6);
    const double origin[2] = {1, 1}, placementAngle = 90, scale = 2.5;
    symbol->SetPlacement(origin, &placementAngle, &scale);

    ITF_Obj* raw = nullptr;
    ASSERT_EQ(symbol->Clone(&raw), 1);
    Gis_ObjPtr<ITF_PointSymbol> copy;
    ASSERT_TRUE(copy.QueryFrom(raw, L"ITF_PointSymbol"));
    // The query took its own reference, so dropping Clone's leaves copy as the only owner.
    raw->Release();
    EXPECT_STREQ(copy->GetClassName(), symbol->GetClassName());
    // Comparing saved bytes covers the persisted fields of each class at once, the vertex list
    // included.
    EXPECT_EQ(SavedBody(copy.get()), SavedBody(symbol.get()));
    ITF_DisplayTrans* bound = nullptr;
    EXPECT_EQ(copy->GetDisplayTrans(&bound), 0);
    EXPECT_EQ(symbol->Clone(nullptr), 0);
  }
}

TEST(PolyPointSymbol, MovesAndEditsVertices) {
  struct {
    int32_t from, to;
    int result;
    // The moved vertex ends up at index to and the others close up: 0 -> 2 turns A B C into B C A.
    std::vector<double> xs;  // A = 0, B = 1, C = 2
  } cases[] = {
      {0, 2, 1, {1, 2, 0}}, {2, 0, 1, {2, 0, 1}}, {1, 1, 1, {0, 1, 2}},  {0, 1, 1, {1, 0, 2}},
      {3, 0, 0, {0, 1, 2}}, {0, 3, 0, {0, 1, 2}}, {-1, 0, 0, {0, 1, 2}}, {0, -1, 0, {0, 1, 2}},
  };
  for (const auto& c : cases) {
    Gis_PolyPointSymbol poly;
    for (double x : {0.0, 1.0, 2.0}) {
      // With y tied to x, a move that separated the two coordinates would show.
      const double xy[2] = {x, 10 * x};
      poly.AddVertex(xy);
    }
    EXPECT_EQ(poly.MoveVertex(c.from, c.to), c.result) << c.from << " -> " << c.to;
    std::vector<double> xs;
    double xy[2];
    // GetVertex returns 0 past the last index, which ends the loop, so a lost or extra vertex also
    // changes xs.
    for (int32_t i = 0; poly.GetVertex(i, xy); ++i) {
      xs.push_back(xy[0]);
      EXPECT_EQ(xy[1], 10 * xy[0]);
    }
    EXPECT_EQ(xs, c.xs) << c.from << " -> " << c.to;
  }

  auto poly = Triangle();
  const double xy[2] = {7, 8};
  double got[2] = {0, 0};
  // Valid indexes are 0 to 2 here. ReplaceVertex takes the point first, SetVertex the index first.
  EXPECT_EQ(poly->ReplaceVertex(xy, 3), 0);
  EXPECT_EQ(poly->SetVertex(-1, xy), 0);
  EXPECT_EQ(poly->RemoveVertex(3), 0);
  EXPECT_EQ(poly->GetVertex(3, got), 0);
  EXPECT_EQ(poly->SetVertex(1, xy), 1);
  EXPECT_EQ(poly->GetVertex(1, got), 1);
  EXPECT_EQ(got[0], 7);
  EXPECT_EQ(poly->RemoveVertex(0), 1);
  EXPECT_EQ(poly->GetVertexCount(), 2);
  EXPECT_EQ(poly->ClearVertices(), 1);
  EXPECT_EQ(poly->GetVertexCount(), 0);
}

TEST(PointSymbol, NullArgumentsAreRefused) {
  Gis_PolyPointSymbol poly;
  Gis_EnvelopePointSymbol rect;
  Gis_SimplePointSymbol circle;
  const double one = 1;
  EXPECT_EQ(poly.AddVertex(nullptr), 0);
  EXPECT_EQ(poly.ReplaceVertex(nullptr, 0), 0);
  EXPECT_EQ(poly.GetVertexCount(), 0);
  EXPECT_EQ(circle.SetId(nullptr), 0);
  EXPECT_EQ(circle.SetName(nullptr), 0);
  EXPECT_STREQ(circle.GetName(), L"undefined");
  EXPECT_EQ(circle.SetSize(nullptr), 0);
  EXPECT_EQ(circle.GetSize(nullptr), 0);
  // One missing coordinate is enough to refuse the pair.
  EXPECT_EQ(circle.SetOffset(&one, nullptr), 0);
  EXPECT_EQ(circle.SetPlacement(nullptr, &one, &one), 0);
  EXPECT_EQ(circle.GetColor(nullptr), 0);
  EXPECT_EQ(circle.GetDC(nullptr), 0);
  EXPECT_EQ(circle.GetROP2(nullptr), 0);
  EXPECT_EQ(rect.SetWidth(nullptr), 0);
  EXPECT_EQ(rect.GetHeight(nullptr), 0);
  // Save and Load return a byte count, so refusal is zero bytes.
  EXPECT_EQ(rect.Save(nullptr, nullptr), 0u);
  EXPECT_EQ(rect.Load(nullptr, nullptr), 0u);
  // These two calls only have to return; their results are not examined.
  circle.GetFlag(nullptr);
  circle.GetFilled(nullptr);
  // The record still equals the default one, so none of the refused setters left a trace.
  EXPECT_EQ(SavedBody(&circle), kSimpleRecord);
}

}  // namespace
