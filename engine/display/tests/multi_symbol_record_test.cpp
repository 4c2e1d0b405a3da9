// The composite symbols' records byte for byte, members written as object
// records under the save's context, and the records Load refuses or reads
// without some of their members.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/gis_persist_context.h"
#include "core_test_util.h"
#include "display/gis_display_trans.h"
#include "display/gis_line_template.h"
#include "display/gis_multi_fill_symbol.h"
#include "display/gis_multi_line_symbol.h"
#include "display/gis_multi_point_symbol.h"
#include "display/gis_simple_point_symbol.h"
#include "geometry/gis_point.h"
#include "symbol_test_util.h"

using namespace korvath_map;
using korvath_map::test::Circle;
using korvath_map::test::Hex;
using korvath_map::test::MemberAt;
using korvath_map::test::NameHex;
using korvath_map::test::NewStream;
using korvath_map::test::Record;
using korvath_map::test::SavedBody;
using korvath_map::test::StreamOf;

namespace {

using test::kHead;
const std::string kNoMembers = "00000000";
const std::string kPointBody = kHead +
                               "0000c800"          // colour 0xC80000
                               "00"                // flag
                               "0000000000000000"  // angle
                               "0000000000000000"  // offset x
                               "0000000000000000"  // offset y
                               "000000000000f03f"  // scale 1.0
                               + kNoMembers;
const std::string kLineBody = kHead +
                              "14c80a00"          // colour 0x0AC814
                              "00"                // flag
                              "0000000000000000"  // offset
                              "000000000000f03f"  // scale 1.0
                              + kNoMembers;
const std::string kFillBody =
    "ffffffff0d000000"
    "19000000"                                            // 25 name bytes
    "756e646566696e6564206d756c746966696c6c73796d626f6c"  // "undefined multifillsymbol"
    "14c80a00"                                            // colour
    "00" +
    kNoMembers;

// A body with the count replaced: the part before it and `count`.
std::string WithCount(const std::string& body, const std::string& count) {
  return body.substr(0, body.size() - 8) + count;
}

TEST(MultiSymbolRecord, DefaultBodiesByteForByte) {
  struct {
    const char* what;
    Gis_ObjPtr<ITF_Symbol> symbol;
    std::string body;
    uint32_t size;
  } cases[] = {
      {"point", new Gis_MultiPointSymbol(), kPointBody, 62},
      {"line", new Gis_MultiLineSymbol(), kLineBody, 46},
      {"fill", new Gis_MultiFillSymbol(), kFillBody, 46},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto s = NewStream();
    EXPECT_EQ(c.symbol->Save(s.get(), nullptr), c.size);
    EXPECT_EQ(Hex(s.get()), c.body);
    s->Seek(0, kSeekBegin);
    Gis_ObjPtr<ITF_Obj> fresh;
    CreateObjectByName(c.symbol->GetClassName(), &fresh);
    Gis_ObjPtr<ITF_Persist> persist;
    ASSERT_TRUE(persist.QueryFrom(fresh.get(), L"ITF_Persist"));
    EXPECT_EQ(persist->Load(s.get(), nullptr), c.size);
    EXPECT_EQ(SavedBody(persist.get()), c.body);
    test::ExpectRecordRoundTrips({c.symbol.get()});
  }
}

// A member standing twice is written whole once and then as its id, and
// comes back as one object standing twice.
TEST(MultiSymbolRecord, MembersAreObjectRecordsUnderTheSavesContext) {
  auto a = Circle(2), b = Circle(3);
  Gis_ObjPtr<Gis_MultiPointSymbol> multi(new Gis_MultiPointSymbol());
  multi->AddSymbol(a.get());
  multi->AddSymbol(b.get());
  multi->AddSymbol(a.get());
  std::string body = WithCount(kPointBody, "03000000");
  body.replace(kHead.size(), 8, "0032fa00");  // a's colour, the first member's
  body += Record(2, L"Gis_SimplePointSymbol", SavedBody(a.get())) +
          Record(3, L"Gis_SimplePointSymbol", SavedBody(b.get())) + "02000000";
  Gis_ObjPtr<ITF_StreamX> saved;
  auto back = test::Reloaded<ITF_MultiPointSymbol>(multi.get(), L"ITF_MultiPointSymbol", &saved);
  EXPECT_EQ(Hex(saved.get()), Record(1, L"Gis_MultiPointSymbol", body));
  ASSERT_TRUE(back);
  ASSERT_EQ(back->GetSymbolCount(), 3u);
  EXPECT_EQ(MemberAt<ITF_PointSymbol>(back.get(), 0).get(),
            MemberAt<ITF_PointSymbol>(back.get(), 2).get());
  EXPECT_NE(MemberAt<ITF_PointSymbol>(back.get(), 0).get(),
            MemberAt<ITF_PointSymbol>(back.get(), 1).get());
  EXPECT_EQ(SavedBody(MemberAt<ITF_PointSymbol>(back.get(), 1).get()), SavedBody(b.get()));
  test::ExpectRecordRoundTrips({multi.get(), back.get()});
}

TEST(MultiSymbolRecord, AMemberSharedByTwoCompositesLoadsAsOneObject) {
  auto shared = Circle(2);
  Gis_ObjPtr<Gis_MultiPointSymbol> first(new Gis_MultiPointSymbol()),
      second(new Gis_MultiPointSymbol());
  first->AddSymbol(shared.get());
  second->AddSymbol(Circle(4).get());
  second->AddSymbol(shared.get());
  auto s = NewStream();
  {
    Gis_PersistContext context;
    first->SaveObject(s.get(), &context);
    second->SaveObject(s.get(), &context);
  }
  // The second composite's record ends with the shared circle's id, 2.
  EXPECT_EQ(Hex(s.get()).substr(2 * (s->GetSize() - 4)), "02000000");
  s->Seek(0, kSeekBegin);
  Gis_PersistContext context;
  Gis_ObjPtr<ITF_Obj> one, two;
  LoadObject(s, &one, &context);
  LoadObject(s, &two, &context);
  EXPECT_EQ(s->GetPosition(), s->GetSize());
  Gis_ObjPtr<ITF_MultiPointSymbol> backFirst, backSecond;
  ASSERT_TRUE(backFirst.QueryFrom(one.get(), L"ITF_MultiPointSymbol"));
  ASSERT_TRUE(backSecond.QueryFrom(two.get(), L"ITF_MultiPointSymbol"));
  EXPECT_EQ(MemberAt<ITF_PointSymbol>(backFirst.get(), 0).get(),
            MemberAt<ITF_PointSymbol>(backSecond.get(), 1).get());
}

TEST(MultiSymbolRecord, LoadReplacesTheMembersAndKeepsTheBinding) {
  Gis_ObjPtr<Gis_DisplayTrans> trans(new Gis_DisplayTrans());
  Gis_MultiPointSymbol multi;
  for (double size : {1, 2, 3}) multi.AddSymbol(Circle(size).get());
  multi.Prepare(nullptr, trans.get(), 7);
  Gis_MultiPointSymbol source;
  source.AddSymbol(Circle(5).get());
  source.SetColor(0x010203);
  const double angle = 10;
  source.SetAngle(&angle);
  const std::string body = SavedBody(&source);

  auto s = StreamOf(body);
  ASSERT_EQ(multi.Load(s.get(), nullptr), body.size() / 2);
  EXPECT_EQ(multi.GetSymbolCount(), 1u);
  EXPECT_EQ(SavedBody(&multi), body);
  int32_t rop = 0;
  multi.GetROP2(&rop);
  EXPECT_EQ(rop, R2_COPYPEN);  // the record's
  ITF_DisplayTrans* bound = nullptr;
  ASSERT_EQ(multi.GetDisplayTrans(&bound), 1);
  EXPECT_EQ(bound, trans.get());
  bound->Release();
}

// A composite must never reach itself: a record holding the composite
// itself (its own id) or another composite of its class loads without
// them, and the loaded composite prepares, draws and saves.
TEST(MultiSymbolRecord, RecordThatHoldsItselfLoadsWithoutThatMember) {
  const std::string circle = SavedBody(Circle(2).get());
  const std::string body = WithCount(kPointBody, "03000000") + "01000000" +
                           Record(0, L"Gis_MultiPointSymbol", kPointBody) +
                           Record(0, L"Gis_SimplePointSymbol", circle);
  auto s = StreamOf(Record(1, L"Gis_MultiPointSymbol", body));
  Gis_ObjPtr<ITF_Obj> read;
  EXPECT_EQ(LoadObjectWithFreshContext(s, &read), s->GetSize());
  Gis_ObjPtr<ITF_MultiPointSymbol> multi;
  ASSERT_TRUE(multi.QueryFrom(read.get(), L"ITF_MultiPointSymbol"));
  ASSERT_EQ(multi->GetSymbolCount(), 1u);
  EXPECT_STREQ(MemberAt<ITF_PointSymbol>(multi.get(), 0)->GetClassName(), L"Gis_SimplePointSymbol");

  Gis_ObjPtr<Gis_DisplayTrans> trans(new Gis_DisplayTrans());
  EXPECT_EQ(multi->Prepare(nullptr, trans.get(), R2_COPYPEN), 1);
  Gis_ObjPtr<ITF_Geometry> point(new Gis_Point());
  EXPECT_EQ(multi->Draw(point), 1);
  EXPECT_EQ(SavedBody(multi.get()),
            WithCount(kPointBody, "01000000") + Record(0, L"Gis_SimplePointSymbol", circle));
}

// Records that give no object, or an object that is not a symbol of the
// composite's kind, are left out; the members around them are read.
TEST(MultiSymbolRecord, MembersThatGiveNoObjectOrAnotherKindAreLeftOut) {
  Gis_ObjPtr<Gis_LineSimpleTemplate> dashes(new Gis_LineSimpleTemplate());
  const std::string circle = SavedBody(Circle(2).get());
  const std::string body =
      WithCount(kPointBody, "06000000") + Record(0, L"Gis_Unknown", "") +  // no such class
      Record(0, L"Gis_MemoryStream", "") +                                 // not persistable
      Record(0, L"Gis_LineSimpleTemplate", SavedBody(dashes.get())) +
      Record(0, L"Gis_SimplePointSymbol", circle) + Record(0, L"Gis_MultiLineSymbol", kLineBody) +
      Record(0, L"Gis_SimplePointSymbol", circle);
  auto s = StreamOf(body);
  Gis_MultiPointSymbol multi;
  multi.AddSymbol(Circle(9).get());
  EXPECT_EQ(multi.Load(s.get(), nullptr), body.size() / 2);
  ASSERT_EQ(multi.GetSymbolCount(), 2u);
  for (uint32_t i = 0; i < 2; ++i) {
    auto member = MemberAt<ITF_PointSymbol>(&multi, i);
    ASSERT_TRUE(member);
    EXPECT_EQ(SavedBody(member.get()), circle);
  }
}

// All or nothing: a record cut anywhere, or with a count the bytes left
// cannot hold, is refused with the stream back where it began and the
// composite as it was.
TEST(MultiSymbolRecord, RecordsThatDoNotFitAreRefusedWhole) {
  Gis_MultiPointSymbol source;
  source.AddSymbol(Circle(2).get());
  source.AddSymbol(Circle(3).get());
  const std::string full = SavedBody(&source);
  struct {
    const char* what;
    Gis_ObjPtr<ITF_Symbol> symbol;
    std::string record;
    size_t countAt;  // hex digits before the member count
  } cases[] = {
      {"point", new Gis_MultiPointSymbol(), full, kPointBody.size() - 8},
      {"line", new Gis_MultiLineSymbol(), kLineBody, kLineBody.size() - 8},
      {"fill", new Gis_MultiFillSymbol(), kFillBody, kFillBody.size() - 8},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ITF_Symbol* symbol = c.symbol.get();
    const int32_t id = 42;
    symbol->SetId(&id);
    symbol->SetName(L"kept");
    symbol->SetColor(0x123456);
    Gis_ObjPtr<ITF_MultiPointSymbol> point;
    if (point.QueryFrom(symbol, L"ITF_MultiPointSymbol")) point->AddSymbol(Circle(7).get());
    std::vector<std::string> refused = test::CutsOf(c.record);
    refused.push_back(std::string(c.record).replace(c.countAt, 8, "ffffffff"));
    test::ExpectRefused(symbol, refused);
  }
  // Counts beyond the members that follow: too many for the bytes left, or
  // one more record than there is.
  const std::string members = full.substr(kPointBody.size());
  Gis_MultiPointSymbol multi;
  test::ExpectRefused(&multi, {WithCount(kPointBody, "ffffffff") + members,
                               WithCount(kPointBody, "03000000") + members});
}

}  // namespace
