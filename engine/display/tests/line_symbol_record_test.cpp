// The line symbols apart from their pixels: the names they answer, their
// records byte for byte with their member records (shared within one save),
// the records Load refuses and the members it leaves empty, binding,
// cloning, and the calls refused for missing arguments.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/gis_persist_context.h"
#include "core_test_util.h"
#include "display/gis_display_trans.h"
#include "display/gis_line_template.h"
#include "display/gis_point_line_symbol.h"
#include "display/gis_simple_line_symbol.h"
#include "display/gis_simple_point_symbol.h"
#include "symbol_test_util.h"

using namespace korvath_map;
using korvath_map::test::Hex;
using korvath_map::test::NameHex;
using korvath_map::test::NewStream;
using korvath_map::test::SavedBody;
using korvath_map::test::StreamOf;

namespace {

using test::kHead;

const std::string kLineRecord = kHead +
                                "14c80a00"          // colour 0x0AC814
                                "00"                // flag
                                "333333333333d33f"  // width 0.3
                                "0000000000000000"  // offset
                                "00";               // no template
// The dash template 1, 1 of 1 mm units, starting with a drawn interval.
const std::string kEveryOtherMm =
    "02000000"
    "01000000"
    "01000000"
    "01"
    "000000000000f03f";
// Made when first asked for: the class names are written through a stream
// made by name, which the registry knows only once static set-up is done.
const std::string& PointLineRecord() {
  static const std::string record =
      "ffffffff"
      "0d000000"
      "04000000"
      "b5e3cfdf"          // the default name in the ANSI code page
      "00"                // flag
      "0000000000000000"  // offset
      "00000000" +
      NameHex(L"Gis_SimplePointSymbol") + test::kSimpleRecord + "01" + "00000000" +
      NameHex(L"Gis_LineSimpleTemplate") + kEveryOtherMm;
  return record;
}

Gis_ObjPtr<ITF_LineSimpleTemplate> Template(std::vector<int32_t> dashes, uint8_t mark,
                                            double unitMm) {
  Gis_ObjPtr<ITF_LineSimpleTemplate> made(new Gis_LineSimpleTemplate());
  for (int32_t dash : dashes) made->AddDash(dash);
  made->SetStartsWithMark(mark);
  made->SetDashScale(unitMm);
  return made;
}

Gis_ObjPtr<ITF_SimpleLineSymbol> DashedLine() {
  Gis_ObjPtr<ITF_SimpleLineSymbol> line(new Gis_SimpleLineSymbol(7));
  const double width = 1.5, offset = -2;
  line->SetWidth(&width);
  line->SetOffset(&offset);
  line->SetColor(0x123456);
  line->SetFlag(1);
  line->SetName(L"\x70b9");
  line->SetTemplate(Template({3, 2}, 0, 0.5).get());
  return line;
}

struct Kind {
  const char* name;
  std::function<Gis_ObjPtr<ITF_LineSymbol>()> make;
  std::string record;  // of the default symbol
  const wchar_t* itf;
  const wchar_t* className;
};

std::vector<Kind> Kinds() {
  return {
      {"pen line", [] { return Gis_ObjPtr<ITF_LineSymbol>(new Gis_SimpleLineSymbol()); },
       kLineRecord, L"ITF_SimpleLineSymbol", L"Gis_SimpleLineSymbol"},
      {"point line", [] { return Gis_ObjPtr<ITF_LineSymbol>(new Gis_PointLineSymbol()); },
       PointLineRecord(), L"ITF_PointLineSymbol", L"Gis_PointLineSymbol"},
  };
}

TEST(LineSymbolRecord, DefaultRecordsByteForByte) {
  const uint32_t sizes[] = {43, 25 + (4 + 46 + 67) + 1 + (4 + 48 + 21)};
  size_t i = 0;
  for (const Kind& kind : Kinds()) {
    SCOPED_TRACE(kind.name);
    EXPECT_EQ(kind.record.size() / 2, sizes[i++]);
    test::ExpectDefaultRecord(kind.make, kind.record);
  }
}

TEST(LineSymbolRecord, TemplateIsAMemberRecord) {
  auto line = DashedLine();
  const std::string body =
      "07000000"          // id 7
      "0d000000"          // R2_COPYPEN
      "02000000b5e3"      // the name
      "56341200"          // colour 0x123456
      "01"                // flag
      "000000000000f83f"  // width 1.5
      "00000000000000c0"  // offset -2
      "01";               // has-template
  const std::string dashes =
      "02000000"           // two intervals
      "03000000"           // 3 units on
      "02000000"           // 2 units off
      "00"                 // ... after starting with a gap
      "000000000000e03f";  // 0.5 mm a unit
  EXPECT_EQ(SavedBody(line.get()), body + "00000000" + NameHex(L"Gis_LineSimpleTemplate") + dashes);
  test::ExpectRecordRoundTrips({line.get()});
}

// Saving without a template writes the byte 0 and nothing after it; loading
// such a record takes away the template a symbol had.
TEST(LineSymbolRecord, HasTemplateZeroLoadsWithoutTemplate) {
  auto line = DashedLine();
  auto s = StreamOf(kLineRecord);
  ASSERT_EQ(line->Load(s.get(), nullptr), 43u);
  ITF_LineSimpleTemplate* dashes = reinterpret_cast<ITF_LineSimpleTemplate*>(8);
  EXPECT_EQ(line->GetTemplate(&dashes), 0);
  EXPECT_EQ(dashes, nullptr);

  Gis_PointLineSymbol points;
  std::string withoutTemplate = PointLineRecord().substr(0, PointLineRecord().size() - 2 * 73);
  withoutTemplate.back() = '0';
  auto p = StreamOf(withoutTemplate);
  ASSERT_EQ(points.Load(p.get(), nullptr), withoutTemplate.size() / 2);
  EXPECT_EQ(points.GetTemplate(&dashes), 0);
  EXPECT_EQ(SavedBody(&points), withoutTemplate);
}

// One template held by two line symbols (and one point symbol by two point
// lines) of one save is written once and then as its id, and the load
// gives one object back.
TEST(LineSymbolRecord, MembersSharedInOneSaveComeBackShared) {
  auto dashes = Template({2, 1}, 1, 1.0);
  Gis_ObjPtr<ITF_SimpleLineSymbol> first(new Gis_SimpleLineSymbol()),
      second(new Gis_SimpleLineSymbol());
  Gis_ObjPtr<ITF_PointLineSymbol> third(new Gis_PointLineSymbol()),
      fourth(new Gis_PointLineSymbol());
  Gis_ObjPtr<ITF_PointSymbol> dot(new Gis_SimplePointSymbol());
  for (ITF_SimpleLineSymbol* line : {first.get(), second.get()}) line->SetTemplate(dashes.get());
  for (ITF_PointLineSymbol* line : {third.get(), fourth.get()}) {
    line->SetTemplate(dashes.get());
    line->SetPointSymbol(dot.get());
  }

  auto s = NewStream();
  Gis_PersistContext saving;
  std::vector<uint32_t> sizes;
  for (ITF_Persist* line :
       std::initializer_list<ITF_Persist*>{first.get(), second.get(), third.get(), fourth.get()})
    sizes.push_back(line->SaveObject(s.get(), &saving));
  // The second line: its record head, the body up to has-template, and the
  // template's id (2) alone.
  const std::string hex = Hex(s.get());
  const size_t secondStart = 2 * sizes[0];
  EXPECT_EQ(hex.substr(secondStart + 2 * sizes[1] - 10, 10), "0102000000");
  // The fourth: the point symbol's id, then has-template and the template's id.
  const size_t fourthEnd = 2 * (sizes[0] + sizes[1] + sizes[2] + sizes[3]);
  EXPECT_EQ(hex.substr(fourthEnd - 18, 18), "050000000102000000");

  s->Seek(0, kSeekBegin);
  Gis_PersistContext loading;
  std::vector<Gis_ObjPtr<ITF_Obj>> back(4);
  for (size_t i = 0; i < back.size(); ++i) EXPECT_EQ(LoadObject(s, &back[i], &loading), sizes[i]);
  std::vector<ITF_LineSimpleTemplate*> templates;
  std::vector<ITF_PointSymbol*> dots;
  for (size_t i = 0; i < back.size(); ++i) {
    Gis_ObjPtr<ITF_SimpleLineSymbol> line;
    Gis_ObjPtr<ITF_PointLineSymbol> points;
    ITF_LineSimpleTemplate* got = nullptr;
    if (line.QueryFrom(back[i].get(), L"ITF_SimpleLineSymbol")) line->GetTemplate(&got);
    if (points.QueryFrom(back[i].get(), L"ITF_PointLineSymbol")) {
      points->GetTemplate(&got);
      ITF_PointSymbol* point = nullptr;
      ASSERT_EQ(points->GetPointSymbol(&point), 1);
      dots.push_back(point);
      point->Release();
    }
    ASSERT_NE(got, nullptr) << i;
    templates.push_back(got);
    got->Release();
  }
  for (ITF_LineSimpleTemplate* got : templates) EXPECT_EQ(got, templates[0]);
  EXPECT_NE(templates[0], dashes.get());
  EXPECT_EQ(dots[0], dots[1]);
}

TEST(LineSymbolRecord, AnswersExactlyItsNames) {
  const std::vector<Kind> kinds = Kinds();
  for (size_t i = 0; i < kinds.size(); ++i) {
    const Kind& kind = kinds[i];
    SCOPED_TRACE(kind.name);
    auto symbol = kind.make();
    EXPECT_EQ(symbol->GetKind(), kSymbolLine);
    EXPECT_STREQ(symbol->GetClassName(), kind.className);
    test::ExpectAnswers(symbol.get(),
                        {L"ITF_Obj", L"ITF_Persist", L"Gis_Persist", L"ITF_Symbol",
                         L"ITF_LineSymbol", kind.itf, kind.className},
                        {kinds[1 - i].itf, L"ITF_PointSymbol", L"ITF_FillSymbol", L"Gis_Symbol"});
  }
}

// Every cut of a record with members, also inside a member's head, is
// refused whole: 0, the stream where it was, the symbol unchanged.
TEST(LineSymbolRecord, RefusesRecordsThatDoNotFitAndChangesNothing) {
  const std::string dashed = SavedBody(DashedLine().get());
  const std::vector<std::pair<Kind, std::string>> cases = {{Kinds()[0], dashed},
                                                           {Kinds()[1], PointLineRecord()}};
  for (const auto& [kind, record] : cases) {
    SCOPED_TRACE(kind.name);
    auto symbol = kind.make();
    const int32_t id = 42;
    const double offset = 3;
    symbol->SetId(&id);
    symbol->SetName(L"kept");
    symbol->SetOffset(&offset);
    test::ExpectRefused(symbol.get(), test::CutSymbolRecords(record));
  }
}

// Member records that give no object, or one of the wrong kind: the record
// is taken and the reference left empty.
TEST(LineSymbolRecord, MembersThatGiveNoObjectOrTheWrongOneAreLeftEmpty) {
  const std::string noClass = "0000000000000000";
  const std::string unknown = "00000000" + NameHex(L"Gis_Unknown");
  const std::string circle = "00000000" + NameHex(L"Gis_SimplePointSymbol") + test::kSimpleRecord;
  const std::string dashes = "00000000" + NameHex(L"Gis_LineSimpleTemplate") + kEveryOtherMm;
  const std::string lineHead = kLineRecord.substr(0, kLineRecord.size() - 2) + "01";
  const std::string pointLineHead = PointLineRecord().substr(0, 2 * 25);
  struct {
    const char* what;
    bool pointLine;
    std::string record;
    bool point, dashes;  // what the symbol holds after the load
  } cases[] = {
      {"template of no class", false, lineHead + noClass, false, false},
      {"template of an unknown class", false, lineHead + unknown, false, false},
      {"a point symbol for the template", false, lineHead + circle, false, false},
      {"point symbol of no class", true, pointLineHead + noClass + "01" + dashes, false, true},
      {"a template for the point symbol", true, pointLineHead + dashes + "01" + dashes, false,
       true},
      {"a point symbol for the template", true, pointLineHead + circle + "01" + circle, true,
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Gis_ObjPtr<ITF_LineSymbol> symbol(c.pointLine
                                          ? static_cast<ITF_LineSymbol*>(new Gis_PointLineSymbol())
                                          : new Gis_SimpleLineSymbol());
    if (!c.pointLine) {
      Gis_ObjPtr<ITF_SimpleLineSymbol> line;
      line.QueryFrom(symbol.get(), L"ITF_SimpleLineSymbol");
      line->SetTemplate(Template({1}, 1, 1).get());
    }
    auto s = StreamOf(c.record);
    ASSERT_EQ(symbol->Load(s.get(), nullptr), c.record.size() / 2);
    ITF_LineSimpleTemplate* got = nullptr;
    ITF_PointSymbol* point = nullptr;
    Gis_ObjPtr<ITF_SimpleLineSymbol> line;
    Gis_ObjPtr<ITF_PointLineSymbol> points;
    if (line.QueryFrom(symbol.get(), L"ITF_SimpleLineSymbol")) {
      EXPECT_EQ(line->GetTemplate(&got), int(c.dashes));
    } else {
      ASSERT_TRUE(points.QueryFrom(symbol.get(), L"ITF_PointLineSymbol"));
      EXPECT_EQ(points->GetTemplate(&got), int(c.dashes));
      EXPECT_EQ(points->GetPointSymbol(&point), int(c.point));
      COLORREF colour = 0;
      EXPECT_EQ(points->GetColor(&colour), int(c.point));
      EXPECT_EQ(points->SetColor(0xFF), int(c.point));
    }
    if (got) got->Release();
    if (point) point->Release();
  }
}

TEST(LineSymbolBinding, PenLineTakesANullTransformationAndUnbinds) {
  Gis_ObjPtr<Gis_DisplayTrans> trans(new Gis_DisplayTrans());
  Gis_SimpleLineSymbol line;
  Gis_PointLineSymbol points;
  HDC dc = reinterpret_cast<HDC>(0x10);
  for (ITF_Symbol* symbol : std::initializer_list<ITF_Symbol*>{&line, &points})
    EXPECT_EQ(symbol->Prepare(dc, trans.get(), 7), 1);
  EXPECT_EQ(trans->GetRefCount(), 3u);

  EXPECT_EQ(line.Prepare(nullptr, nullptr, 9), 1);
  EXPECT_EQ(points.Prepare(nullptr, nullptr, 9), 0);
  EXPECT_EQ(trans->GetRefCount(), 2u);
  ITF_DisplayTrans* bound = nullptr;
  EXPECT_EQ(line.GetDisplayTrans(&bound), 0);
  int32_t rop = 0;
  line.GetROP2(&rop);
  EXPECT_EQ(rop, 9);
  points.GetROP2(&rop);
  EXPECT_EQ(rop, 7);
  ASSERT_EQ(points.GetDisplayTrans(&bound), 1);
  bound->Release();
}

// A copy has the persisted state and copies of the members, not the
// members themselves; it is not bound.
TEST(LineSymbolClone, CopiesThePersistedStateAndCopiesOfTheMembers) {
  Gis_ObjPtr<Gis_DisplayTrans> trans(new Gis_DisplayTrans());
  auto dashedLine = DashedLine();
  Gis_ObjPtr<ITF_PointLineSymbol> points(new Gis_PointLineSymbol(3));
  const double offset = 1.25;
  points->SetOffset(&offset);
  points->SetColor(0x0000FF);
  points->SetTemplate(Template({4, 1}, 0, 2).get());
  for (ITF_LineSymbol* symbol :
       std::initializer_list<ITF_LineSymbol*>{dashedLine.get(), points.get()}) {
    SCOPED_TRACE(test::Narrow(symbol->GetClassName()));
    symbol->Prepare(nullptr, trans.get(), 6);
    const double placementOffset = 1, scale = 2;
    symbol->SetPlacement(&placementOffset, &scale);
    ITF_Obj* raw = nullptr;
    ASSERT_EQ(symbol->Clone(&raw), 1);
    Gis_ObjPtr<ITF_LineSymbol> copy;
    ASSERT_TRUE(copy.QueryFrom(raw, L"ITF_LineSymbol"));
    raw->Release();
    EXPECT_STREQ(copy->GetClassName(), symbol->GetClassName());
    EXPECT_EQ(SavedBody(copy.get()), SavedBody(symbol));
    ITF_DisplayTrans* bound = nullptr;
    EXPECT_EQ(copy->GetDisplayTrans(&bound), 0);
    EXPECT_EQ(symbol->Clone(nullptr), 0);
  }

  ITF_Obj* raw = nullptr;
  ASSERT_EQ(points->Clone(&raw), 1);
  Gis_ObjPtr<ITF_PointLineSymbol> copy;
  copy.QueryFrom(raw, L"ITF_PointLineSymbol");
  raw->Release();
  ITF_PointSymbol *original = nullptr, *copied = nullptr;
  ITF_LineSimpleTemplate *originalDashes = nullptr, *copiedDashes = nullptr;
  points->GetPointSymbol(&original);
  copy->GetPointSymbol(&copied);
  points->GetTemplate(&originalDashes);
  copy->GetTemplate(&copiedDashes);
  EXPECT_NE(original, copied);
  EXPECT_NE(originalDashes, copiedDashes);
  for (ITF_Obj* obj :
       std::initializer_list<ITF_Obj*>{original, copied, originalDashes, copiedDashes})
    obj->Release();
}

// A point line whose load left it without template or point symbol gives
// its copy the new defaults instead.
TEST(LineSymbolClone, PointLineWithoutMembersCopiesToTheDefaults) {
  Gis_PointLineSymbol points;
  const std::string empty = PointLineRecord().substr(0, 2 * 25) + "0000000000000000" + "00";
  auto s = StreamOf(empty);
  ASSERT_EQ(points.Load(s.get(), nullptr), empty.size() / 2);
  EXPECT_EQ(SavedBody(&points), empty);
  ITF_Obj* raw = nullptr;
  ASSERT_EQ(points.Clone(&raw), 1);
  Gis_ObjPtr<ITF_Persist> copy;
  copy.QueryFrom(raw, L"ITF_Persist");
  raw->Release();
  EXPECT_EQ(SavedBody(copy.get()), PointLineRecord());
}

TEST(LineSymbol, RefusedAndEmptyArguments) {
  Gis_SimpleLineSymbol line;
  Gis_PointLineSymbol points;
  const double one = 1;
  EXPECT_EQ(line.SetWidth(nullptr), 0);
  EXPECT_EQ(line.GetWidth(nullptr), 0);
  EXPECT_EQ(line.SetOffset(nullptr), 0);
  EXPECT_EQ(points.GetOffset(nullptr), 0);
  EXPECT_EQ(line.SetPlacement(nullptr, &one), 0);
  EXPECT_EQ(points.SetPlacement(&one, nullptr), 0);
  EXPECT_EQ(line.GetTemplate(nullptr), 0);
  EXPECT_EQ(points.GetPointSymbol(nullptr), 0);
  // The point line keeps its members; the pen line's template goes.
  EXPECT_EQ(points.SetPointSymbol(nullptr), 0);
  EXPECT_EQ(points.SetTemplate(nullptr), 0);
  EXPECT_EQ(SavedBody(&points), PointLineRecord());
  line.SetTemplate(Template({1}, 1, 1).get());
  EXPECT_EQ(line.SetTemplate(nullptr), 1);
  EXPECT_EQ(SavedBody(&line), kLineRecord);
  EXPECT_STREQ(points.GetName(), L"\x70b9\x7ebf");
  EXPECT_EQ(points.DrawRecord(nullptr), 0);
}

// The point line's colour is its point symbol's.
TEST(LineSymbol, PointLineColourIsThePointSymbols) {
  Gis_PointLineSymbol points;
  COLORREF colour = 0;
  EXPECT_EQ(points.GetColor(&colour), 1);
  EXPECT_EQ(colour, 0xFA3200u);
  Gis_ObjPtr<ITF_PointSymbol> dot(new Gis_SimplePointSymbol());
  ASSERT_EQ(points.SetPointSymbol(dot.get()), 1);
  EXPECT_EQ(points.SetColor(0x00FF00), 1);
  dot->GetColor(&colour);
  EXPECT_EQ(colour, 0x00FF00u);
  EXPECT_EQ(dot->GetRefCount(), 2u);
}

}  // namespace
