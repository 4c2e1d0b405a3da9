// The nine ordered maps: key order, out-parameter rules, bodies and copies.

#include <gtest/gtest.h>

#include "core/object_record.h"
#include "core_test_util.h"
#include "itf_maps.h"

using namespace korvath_map;
using korvath_map::test::Hex;
using korvath_map::test::Make;
using korvath_map::test::NewStream;
using korvath_map::test::StreamOf;

namespace {

// The keys are ordered as signed numbers: -3 comes before 5, where an unsigned comparison would
// put it last. The second Set for 5 replaces the value and adds no entry, so three calls leave two
// entries.
TEST(Maps, IntKeysAscendAndLaterSetWins) {
  auto map = Make<ITF_IntMapInt>(L"Gis_IntMapInt", L"ITF_IntMapInt");
  map->Set(5, 1);
  map->Set(-3, 2);
  map->Set(5, 7);
  ASSERT_EQ(map->GetCount(), 2u);
  int key = 0, value = 0;
  EXPECT_EQ(map->GetAt(0, &key, &value), 1);
  EXPECT_EQ(key, -3);
  EXPECT_EQ(value, 2);
  EXPECT_EQ(map->GetAt(1, &key, &value), 1);
  EXPECT_EQ(key, 5);
  EXPECT_EQ(value, 7);
  EXPECT_EQ(map->GetAt(2, &key, &value), 0);
  EXPECT_EQ(map->GetAt(static_cast<uint32_t>(-1), &key, &value), 0);
  // A failed lookup leaves an int out parameter as it was, so value still holds the 7 from the
  // GetAt above.
  EXPECT_EQ(map->Get(4, &value), 0);
  EXPECT_EQ(value, 7);  // untouched
  EXPECT_EQ(map->Get(5, nullptr), 0);
}

TEST(Maps, StringKeysCompareAsUnsignedBytes) {
  auto map = Make<ITF_StringMapInt>(L"Gis_StringMapInt", L"ITF_StringMapInt");
  // The set order is mixed on purpose. By unsigned bytes B (0x42) comes before a (0x61), a prefix
  // before the longer key, and 0xB5 last; with signed char, 0xB5 would be negative and sort before
  // B.
  for (const char* key : {"ab", "\xB5\xD8", "a", "B", ""}) map->Set(key, 1);
  ITF_StringArray* keys = nullptr;
  map->GetKeys(&keys);
  ASSERT_NE(keys, nullptr);
  std::vector<std::string> got;
  for (uint32_t i = 0; i < keys->GetCount(); ++i) {
    ITF_AnsiString* key = nullptr;
    keys->GetAt(i, &key);
    got.push_back(key->Get());
    key->Release();
  }
  keys->Release();
  EXPECT_EQ(got, (std::vector<std::string>{"", "B", "a", "ab", "\xB5\xD8"}));

  // A marker that is never dereferenced; it differs from null, so the clearing can be seen.
  ITF_AnsiString* key = reinterpret_cast<ITF_AnsiString*>(0x10);
  int value = 0;
  EXPECT_EQ(map->GetAt(9, &key, &value), 0);
  EXPECT_EQ(key, nullptr);  // string keys are cleared before the index test
}

TEST(Maps, IntMapIntBody) {
  auto map = Make<ITF_IntMapInt>(L"Gis_IntMapInt", L"ITF_IntMapInt");
  map->Set(2, 7);
  map->Set(1, 9);
  auto s = NewStream();
  // 20 bytes are the 4-byte count and two entries of a 4-byte key and a 4-byte value. Key 1 is
  // written first although it was set second.
  EXPECT_EQ(map->Save(s.get(), nullptr), 20u);
  EXPECT_EQ(Hex(s.get()),
            "02000000"
            "01000000"
            "09000000"
            "02000000"
            "07000000");
}

TEST(Maps, LoadReplacesTheEntries) {
  struct Case {
    const char* hex;
    uint32_t count, consumed;
  } cases[] = {
      {"00000000", 0, 4},
      {"ffffffff"
       "01000000"
       "02000000",
       0, 4},  // negative count: nothing more read
      {"02000000"
       "01000000"
       "09000000"
       "01000000"
       "05000000",
       1, 20},  // equal keys: later wins
      {"64000000"
       "01000000"
       "0900",
       0, 10},  // damaged count, cut entry
  };
  for (const Case& c : cases) {
    auto map = Make<ITF_IntMapInt>(L"Gis_IntMapInt", L"ITF_IntMapInt");
    // An entry held beforehand shows that Load replaces what a map holds, even when the stream
    // brings no entries. The lists differ here: they append.
    map->Set(40, 41);
    auto s = StreamOf(c.hex);
    // In the last case the count says 100, but only a whole key (4) and half a value (2) follow
    // it. That makes 4 + 4 + 2 = 10 bytes, and the cut entry is dropped. A count of ffffffff is -1
    // and ends the read after 4 bytes, where an int list would go on reading elements.
    EXPECT_EQ(map->Load(s.get(), nullptr), c.consumed) << c.hex;
    EXPECT_EQ(map->GetCount(), c.count) << c.hex;
  }
  auto map = Make<ITF_IntMapInt>(L"Gis_IntMapInt", L"ITF_IntMapInt");
  auto s = StreamOf(
      "02000000"
      "01000000"
      "09000000"
      "01000000"
      "05000000");
  map->Load(s.get(), nullptr);
  int value = 0;
  EXPECT_EQ(map->Get(1, &value), 1);
  EXPECT_EQ(value, 5);
}

TEST(Maps, ObjectValues) {
  auto map = Make<ITF_IntMapObj>(L"Gis_IntMapObj", L"ITF_IntMapObj");
  auto a = Make<ITF_Obj>(L"Gis_IntArray", L"ITF_Obj");
  map->Set(1, nullptr);
  map->Set(2, a.get());
  map->Set(2, a.get());
  // One reference is the test's and one the map's. Setting the same object under the same key
  // again must not add a third.
  EXPECT_EQ(a->GetRefCount(), 2u);

  ITF_Obj* out = a.get();
  EXPECT_EQ(map->Get(1, &out), 1);
  EXPECT_EQ(out, nullptr);
  out = a.get();
  // The result tells a missing key from a stored null: out is null in both cases, but the call
  // answers 0 here and 1 for key 1.
  EXPECT_EQ(map->Get(3, &out), 0);
  EXPECT_EQ(out, nullptr);  // cleared before the lookup

  ITF_ObjArray* values = nullptr;
  map->GetValues(&values);
  ASSERT_NE(values, nullptr);
  ITF_Obj* fromList = nullptr;
  ITF_Obj* fromMap = nullptr;
  // Values come in key order, so index 1 is the value of key 2, after the null of key 1.
  values->GetAt(1, &fromList);
  map->Get(2, &fromMap);
  EXPECT_EQ(fromList, fromMap);  // the very objects, not copies
  EXPECT_EQ(fromList, a.get());
  fromList->Release();
  fromMap->Release();
  values->Release();
  map->Clear();
  // Back to 1 only if the value list, the map and both lookups have each given up their reference.
  EXPECT_EQ(a->GetRefCount(), 1u);
}

TEST(Maps, PersistValuesRoundTripWithSharing) {
  auto map = Make<ITF_StringMapPersist>(L"Gis_StringMapPersist", L"ITF_StringMapPersist");
  auto list = Make<ITF_IntArray>(L"Gis_IntArray", L"ITF_IntArray");
  list->Add(3);
  map->Set("first", list.get());
  map->Set("second", list.get());
  map->Set("none", nullptr);

  auto back = test::Reloaded<ITF_StringMapPersist>(map.get(), L"ITF_StringMapPersist");
  ASSERT_TRUE(back);
  ITF_Persist *first = nullptr, *second = nullptr, *none = reinterpret_cast<ITF_Persist*>(0x10);
  EXPECT_EQ(back->Get("first", &first), 1);
  EXPECT_EQ(back->Get("second", &second), 1);
  EXPECT_EQ(back->Get("none", &none), 1);
  ASSERT_NE(first, nullptr);
  // One list stored under two keys must come back as one object, not as two equal copies. That
  // relies on the object ids in the records.
  EXPECT_EQ(first, second);
  EXPECT_EQ(none, nullptr);
  Gis_ObjPtr<ITF_IntArray> ints;
  ints.QueryFrom(first, L"ITF_IntArray");
  int v = 0;
  ints->GetAt(0, &v);
  EXPECT_EQ(v, 3);
  first->Release();
  second->Release();
}

TEST(Maps, EveryPersistableMapRoundTrips) {
  auto d = Make<ITF_IntMapDouble>(L"Gis_IntMapDouble", L"ITF_IntMapDouble");
  d->Set(-1, 2.5);
  auto is = Make<ITF_IntMapString>(L"Gis_IntMapString", L"ITF_IntMapString");
  is->Set(4, "\xB5\xD8");
  is->Set(3, "");
  auto ip = Make<ITF_IntMapPersist>(L"Gis_IntMapPersist", L"ITF_IntMapPersist");
  // A map inside a map, so that the nested record is read back as well.
  ip->Set(1, is.get());
  auto sd = Make<ITF_StringMapDouble>(L"Gis_StringMapDouble", L"ITF_StringMapDouble");
  // The value is far beyond the range of a float, so any narrowing on the way would show.
  sd->Set("x", 1e300);
  test::ExpectRecordRoundTrips({d.get(), is.get(), ip.get(), sd.get()});
}

TEST(Maps, CloneCopiesDeeply) {
  auto map = Make<ITF_IntMapPersist>(L"Gis_IntMapPersist", L"ITF_IntMapPersist");
  auto list = Make<ITF_Persist>(L"Gis_IntArray", L"ITF_Persist");
  map->Set(1, list.get());
  ITF_Obj* raw = nullptr;
  ASSERT_EQ(map->Clone(&raw), 1);
  Gis_ObjPtr<ITF_IntMapPersist> copy;
  copy.QueryFrom(raw, L"ITF_IntMapPersist");
  raw->Release();
  ITF_Persist* value = nullptr;
  ASSERT_EQ(copy->Get(1, &value), 1);
  // The copy must own a new list. The class name is checked as well, because the map knows its
  // values only as ITF_Persist.
  EXPECT_NE(value, list.get());
  EXPECT_STREQ(value->GetClassName(), L"Gis_IntArray");
  value->Release();
  EXPECT_EQ(map->Clone(nullptr), 0);
}

}  // namespace
