// Object records and string records: golden bytes, shared objects within
// one save, cycles, and records a reader cannot rebuild.

#include <gtest/gtest.h>

#include "carto_exports.h"
#include "core/gis_persist_context.h"
#include "core/object_record.h"
#include "core/string_record.h"
#include "core_test_util.h"
#include "itf_maps.h"

using namespace korvath_map;
using korvath_map::test::Hex;
using korvath_map::test::Make;
using korvath_map::test::NewStream;
using korvath_map::test::StreamOf;

namespace {

using korvath_map::test::NameHex;

// "Gis_IntArray" as the name part of a record: 12 UTF-16LE units.
const std::string kIntArrayName =
    "0c000000"
    "4700690073005f00"
    "49006e00740041007200720061007900";

TEST(StringRecord, GoldenBytes) {
  struct Case {
    std::string text, hex;
  } cases[] = {
      {"abc", "03000000616263"},
      {"", "00000000"},
      {"\xB5\xD8\xCD\xBC", "04000000b5d8cdbc"},  // GBK bytes stay as they are
  };
  for (const Case& c : cases) {
    auto s = NewStream();
    EXPECT_EQ(WriteString(s.get(), c.text), 4 + c.text.size());
    EXPECT_EQ(Hex(s.get()), c.hex);
  }
}

TEST(StringRecord, Reading) {
  struct Case {
    const char* hex;
    std::string expected;
    uint32_t consumed;
  } cases[] = {
      {"03000000616263", "abc", 7}, {"00000000", "kept", 4},  // empty record leaves the text
      {"ffffffff", "kept", 4},                                // negative length: nothing more read
      {"0a000000616263", "abc", 7},  // longer than the stream: what is there
      {"04000000610062ff", "a", 8},  // cut at the first zero byte
      {"0300", "kept", 2},           // not even a length
  };
  for (const Case& c : cases) {
    std::string text = "kept";
    auto s = StreamOf(c.hex);
    EXPECT_EQ(ReadString(s.get(), text), c.consumed) << c.hex;
    EXPECT_EQ(text, c.expected) << c.hex;
  }
}

TEST(StringRecord, WideTextGoesThroughTheAnsiCodePage) {
  auto s = NewStream();
  EXPECT_EQ(WriteWString(s.get(), L"地图"), 8u);
  EXPECT_EQ(Hex(s.get()), "04000000b5d8cdbc");
  s->Seek(0, kSeekBegin);
  std::wstring back = L"old";
  EXPECT_EQ(ReadWString(s.get(), back), 8u);
  EXPECT_EQ(back, L"地图");
}

TEST(ObjectRecord, RecordWithContextAndWithout) {
  auto list = Make<ITF_IntArray>(L"Gis_IntArray", L"ITF_IntArray");
  list->Add(1);
  list->Add(-1);
  const std::string body =
      "02000000"
      "01000000"
      "ffffffff";

  auto fresh = NewStream();
  EXPECT_EQ(list->SaveObject(fresh.get()), 4 + 4 + 24 + 12u);
  EXPECT_EQ(Hex(fresh.get()), "01000000" + kIntArrayName + body);

  auto bare = NewStream();
  EXPECT_EQ(list->SaveObject(bare.get(), nullptr), 44u);
  EXPECT_EQ(Hex(bare.get()), "00000000" + kIntArrayName + body);
}

TEST(ObjectRecord, BodyTheClassRefusesGivesNoObject) {
  // The record ends where the list's body should begin.
  auto s = korvath_map::test::StreamOf("00000000" + kIntArrayName);
  Gis_ObjPtr<ITF_Obj> loaded;
  EXPECT_EQ(LoadObjectWithFreshContext(s, &loaded), 0u);
  EXPECT_FALSE(loaded);
  EXPECT_EQ(s->GetPosition(), 0u);
}

TEST(ObjectRecord, RepeatedObjectIsItsIdAndComesBackShared) {
  auto a = Make<ITF_Persist>(L"Gis_AnsiString", L"ITF_Persist");
  auto list = Make<ITF_PersistArray>(L"Gis_PersistArray", L"ITF_PersistArray");
  list->Add(a.get());
  list->Add(nullptr);
  list->Add(a.get());

  auto s = NewStream();
  uint32_t written = list->SaveObject(s.get());
  // Tail of the record: flag 1 and A's id (2) alone for the third element.
  EXPECT_EQ(Hex(s.get()).substr(2 * (written - 5)), "0102000000");

  s->Seek(0, kSeekBegin);
  Gis_ObjPtr<ITF_Obj> loaded;
  EXPECT_EQ(LoadObjectWithFreshContext(s, &loaded), written);
  Gis_ObjPtr<ITF_PersistArray> back;
  ASSERT_TRUE(back.QueryFrom(loaded.get(), L"ITF_PersistArray"));
  ASSERT_EQ(back->GetCount(), 3u);
  ITF_Persist *first = nullptr, *middle = nullptr, *third = nullptr;
  back->GetAt(0, &first);
  back->GetAt(1, &middle);
  back->GetAt(2, &third);
  EXPECT_EQ(first, third);
  EXPECT_EQ(middle, nullptr);
  EXPECT_EQ(first->GetRefCount(), 4u);  // two list slots and our two GetAt references
  first->Release();
  third->Release();
}

TEST(ObjectRecord, ListThatHoldsItselfRoundTrips) {
  auto list = Make<ITF_PersistArray>(L"Gis_PersistArray", L"ITF_PersistArray");
  auto other = Make<ITF_Persist>(L"Gis_IntArray", L"ITF_Persist");
  list->Add(list.get());
  list->Add(other.get());

  auto s = NewStream();
  uint32_t written = list->SaveObject(s.get());
  list->Clear();  // break the cycle

  s->Seek(0, kSeekBegin);
  Gis_ObjPtr<ITF_Obj> loaded;
  EXPECT_EQ(LoadObjectWithFreshContext(s, &loaded), written);
  Gis_ObjPtr<ITF_PersistArray> back;
  ASSERT_TRUE(back.QueryFrom(loaded.get(), L"ITF_PersistArray"));
  ASSERT_EQ(back->GetCount(), 2u);  // the reader kept its place after the self reference
  ITF_Persist* self = nullptr;
  ITF_Persist* second = nullptr;
  back->GetAt(0, &self);
  back->GetAt(1, &second);
  EXPECT_EQ(static_cast<void*>(self), static_cast<void*>(back.get()));
  ASSERT_NE(second, nullptr);
  EXPECT_STREQ(second->GetClassName(), L"Gis_IntArray");
  self->Release();
  second->Release();
  back->Clear();  // break the cycle again before letting go
}

namespace {

std::string StreamBytes(Gis_ObjPtr<ITF_StreamX> stream) {
  std::string bytes(stream->GetSize(), '\0');
  stream->Seek(0, kSeekBegin);
  stream->ReadRaw(bytes.data(), static_cast<uint32_t>(bytes.size()));
  return bytes;
}

}  // namespace

// A list that holds a list that holds a list ..., nested far deeper than
// any real object graph: reading stops at a depth limit instead of running
// out of stack, and the outer list still comes back.
TEST(ObjectRecord, EndlesslyNestedListsDoNotExhaustTheStack) {
  // One level: id 0, the class name, a count of 1 and the "object follows" flag.
  const std::string level = StreamBytes(StreamOf("00000000" + NameHex(L"Gis_PersistArray") +
                                                 "01000000"
                                                 "01"));
  const std::string innermost =
      StreamBytes(StreamOf("00000000" + NameHex(L"Gis_PersistArray") + "00000000"));
  std::string bytes;
  for (int i = 0; i < 100000; ++i) bytes += level;
  bytes += innermost;

  auto s = NewStream();
  s->WriteRaw(bytes.data(), static_cast<uint32_t>(bytes.size()));
  s->Seek(0, kSeekBegin);
  Gis_ObjPtr<ITF_Obj> loaded;
  EXPECT_GT(LoadObjectWithFreshContext(s, &loaded), 0u);
  Gis_ObjPtr<ITF_PersistArray> outer;
  EXPECT_TRUE(outer.QueryFrom(loaded.get(), L"ITF_PersistArray"));
}

TEST(ObjectRecord, RecordsThatYieldNoObject) {
  struct Case {
    const char* what;
    std::string hex;
    uint32_t consumed;
  } cases[] = {
      // 11 units of an unregistered name: id, length and name are read, the body is not.
      {"unknown class", "00000000" + NameHex(L"Gis_Unknown") + "ff", 30},
      {"not persistable", "00000000" + NameHex(L"Gis_MemoryStream") + "ff", 40},
      {"name of 1000 units",
       "00000000"
       "e8030000"
       "4100",
       8},
      {"cut after the id", "000000", 3},
  };
  for (const Case& c : cases) {
    auto s = StreamOf(c.hex);
    Gis_ObjPtr<ITF_Obj> out = Make<ITF_Obj>(L"Gis_IntArray", L"ITF_Obj");
    Gis_PersistContext context;
    EXPECT_EQ(LoadObject(s, &out, &context), c.consumed) << c.what;
    EXPECT_FALSE(out) << c.what;
  }
}

// A member record inside another body whose head is cut short is refused
// as a cut body is, so that the enclosing body is refused too; a whole
// record that gives no object is taken as LoadObject takes it.
TEST(ObjectRecord, MemberRecordWithItsHeadCutIsRefused) {
  struct Case {
    const char* what;
    std::string hex;
    uint32_t consumed;
  } cases[] = {
      {"cut inside the id", "000000", 0},
      {"cut inside the name length", "000000000c00", 0},
      {"cut inside the name", "00000000" + kIntArrayName.substr(0, 18), 0},
      {"unknown class", "00000000" + NameHex(L"Gis_Unknown") + "ff", 30},
      {"no class", "0000000000000000", 8},
      {"name of 1000 units", "00000000e8030000", 8},
  };
  for (const Case& c : cases) {
    auto s = StreamOf(c.hex);
    Gis_ObjPtr<ITF_Obj> out = Make<ITF_Obj>(L"Gis_IntArray", L"ITF_Obj");
    Gis_PersistContext context;
    EXPECT_EQ(LoadMemberObject(s, &out, &context), c.consumed) << c.what;
    EXPECT_EQ(s->GetPosition(), c.consumed) << c.what;
    EXPECT_FALSE(out) << c.what;
  }

  auto list = Make<ITF_Persist>(L"Gis_IntArray", L"ITF_Persist");
  auto s = NewStream();
  const uint32_t written = list->SaveObject(s.get(), nullptr);
  s->Seek(0, kSeekBegin);
  Gis_ObjPtr<ITF_Obj> out;
  EXPECT_EQ(LoadMemberObject(s, &out, nullptr), written);
  EXPECT_TRUE(out);
}

TEST(ObjectRecord, RecordWithoutIdIsNeverShared) {
  auto list = Make<ITF_IntArray>(L"Gis_IntArray", L"ITF_IntArray");
  auto s = NewStream();
  list->SaveObject(s.get(), nullptr);
  list->SaveObject(s.get(), nullptr);
  s->Seek(0, kSeekBegin);
  Gis_PersistContext context;
  Gis_ObjPtr<ITF_Obj> first, second;
  LoadObject(s, &first, &context);
  LoadObject(s, &second, nullptr);
  ASSERT_TRUE(first && second);
  EXPECT_NE(first.get(), second.get());
}

TEST(ObjectRecord, InstantiateEntryPoint) {
  auto text = Make<ITF_AnsiString>(L"Gis_AnsiString", L"ITF_AnsiString");
  text->Set("abc");
  auto s = NewStream();
  uint32_t written = text->SaveObject(s.get());
  s->Seek(0, kSeekBegin);

  ITF_Obj* out = nullptr;
  EXPECT_EQ(instantiate(s.get(), &out), written);
  ASSERT_NE(out, nullptr);
  EXPECT_EQ(out->GetRefCount(), 1u);
  Gis_ObjPtr<ITF_AnsiString> back;
  back.QueryFrom(out, L"ITF_AnsiString");
  out->Release();
  EXPECT_STREQ(back->Get(), "abc");

  EXPECT_EQ(instantiate(nullptr, &out), 0u);
  EXPECT_EQ(instantiate(s.get(), nullptr), 0u);
}

}  // namespace
