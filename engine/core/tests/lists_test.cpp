// The five value lists: element rules, bodies and deep copies.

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

// GetAt hands over a reference, so the text is copied out before Release may free the object that
// owns it.
std::string Text(ITF_StringArray* list, uint32_t index) {
  ITF_AnsiString* out = nullptr;
  if (!list->GetAt(index, &out)) return "<none>";
  std::string text = out->Get();
  out->Release();
  return text;
}

TEST(Lists, IntArrayBodies) {
  struct Case {
    std::vector<int> values;
    std::string hex;
  } cases[] = {
      {{}, "00000000"},
      {{1, -1},
       "02000000"
       "01000000"
       "ffffffff"},
  };
  for (const Case& c : cases) {
    auto list = Make<ITF_IntArray>(L"Gis_IntArray", L"ITF_IntArray");
    for (int v : c.values) EXPECT_EQ(list->Add(v), 1);
    auto s = NewStream();
    // Two hex digits stand for one byte. For {1, -1} the 24 digits are 12 bytes: a 4-byte count
    // and two 4-byte elements, with -1 as ffffffff.
    EXPECT_EQ(list->Save(s.get(), nullptr), c.hex.size() / 2);
    EXPECT_EQ(Hex(s.get()), c.hex);
  }
}

TEST(Lists, LoadAppendsAndStopsAtTheEnd) {
  struct Case {
    const char* hex;
    std::vector<int> expected;  // after 7 and 8 already held
    uint32_t consumed;
  } cases[] = {
      {"03000000"
       "01000000"
       "02000000"
       "03000000",
       {7, 8, 1, 2, 3},
       16},
      {"ffffffff"
       "01000000"
       "0200",
       {7, 8, 1},
       10},  // damaged count, cut element
      {"0000", {7, 8}, 2},
  };
  // The end of the stream, not the count, has the last word. In the second case the reader takes
  // the count (4), one whole element (4) and the 2 bytes left, 10 in all, and drops the cut
  // element. In the third even the count is cut, so 2 bytes are used up and nothing is added.
  for (const Case& c : cases) {
    auto list = Make<ITF_IntArray>(L"Gis_IntArray", L"ITF_IntArray");
    list->Add(7);
    list->Add(8);
    auto s = StreamOf(c.hex);
    EXPECT_EQ(list->Load(s.get(), nullptr), c.consumed) << c.hex;
    std::vector<int> got;
    for (uint32_t i = 0; i < list->GetCount(); ++i) {
      int v = 0;
      list->GetAt(i, &v);
      got.push_back(v);
    }
    EXPECT_EQ(got, c.expected) << c.hex;
  }
}

TEST(Lists, EveryPersistableListRoundTrips) {
  auto ints = Make<ITF_IntArray>(L"Gis_IntArray", L"ITF_IntArray");
  ints->Add(42);
  auto doubles = Make<ITF_DoubleArray>(L"Gis_DoubleArray", L"ITF_DoubleArray");
  doubles->Add(1.5);
  doubles->Add(-0.25);
  auto strings = Make<ITF_StringArray>(L"Gis_StringArray", L"ITF_StringArray");
  strings->Add("");
  // These bytes are not valid UTF-8, so the text has to travel as raw bytes.
  strings->Add("\xB5\xD8\xCD\xBC");
  auto persists = Make<ITF_PersistArray>(L"Gis_PersistArray", L"ITF_PersistArray");
  persists->Add(ints.get());  // a list inside a list
  // A null element has to keep its place in the saved list.
  persists->Add(nullptr);

  test::ExpectRecordRoundTrips({ints.get(), doubles.get(), strings.get(), persists.get()});
}

TEST(Lists, IndexesAtOrBeyondTheCountAreRefused) {
  auto list = Make<ITF_IntArray>(L"Gis_IntArray", L"ITF_IntArray");
  list->Add(5);
  int out = 99;
  // With one element held, 1 is the first index past the end. The largest uint32_t would slip
  // through a signed comparison, or through a test that adds 1 to the index.
  for (uint32_t index : {1u, static_cast<uint32_t>(-1)}) {
    EXPECT_EQ(list->GetAt(index, &out), 0);
    EXPECT_EQ(list->SetAt(index, 3), 0);
  }
  EXPECT_EQ(out, 99);
  EXPECT_EQ(list->GetAt(0, nullptr), 0);
  EXPECT_EQ(list->SetAt(0, 6), 1);
  EXPECT_EQ(list->GetAt(0, &out), 1);
  EXPECT_EQ(out, 6);
}

TEST(Lists, ResizeResults) {
  auto doubles = Make<ITF_DoubleArray>(L"Gis_DoubleArray", L"ITF_DoubleArray");
  // The answer depends on the kind of list: 1 here, but 0 for the object list below, although its
  // count changes as asked. A 0 from Resize is therefore no sign that it failed.
  EXPECT_EQ(doubles->Resize(3), 1);
  double d = -1;
  ASSERT_EQ(doubles->GetCount(), 3u);
  doubles->GetAt(2, &d);
  EXPECT_EQ(d, 0.0);

  auto objects = Make<ITF_ObjArray>(L"Gis_ObjArray", L"ITF_ObjArray");
  auto a = Make<ITF_Obj>(L"Gis_IntArray", L"ITF_Obj");
  objects->Add(a.get());
  objects->Add(a.get());
  // One reference is held by the test and one by each of the two elements, even though both are
  // the same object.
  EXPECT_EQ(a->GetRefCount(), 3u);
  EXPECT_EQ(objects->Resize(0), 0);
  EXPECT_EQ(objects->GetCount(), 0u);
  EXPECT_EQ(a->GetRefCount(), 1u);
  EXPECT_EQ(objects->Resize(2), 0);
  // Preset to something other than null, so the check shows that GetAt really stored a null for an
  // element added by Resize.
  ITF_Obj* out = a.get();
  EXPECT_EQ(objects->GetAt(1, &out), 1);
  EXPECT_EQ(out, nullptr);
}

TEST(Lists, ObjectListsHoldOneReferencePerElement) {
  auto objects = Make<ITF_PersistArray>(L"Gis_PersistArray", L"ITF_PersistArray");
  auto a = Make<ITF_Persist>(L"Gis_IntArray", L"ITF_Persist");
  auto b = Make<ITF_Persist>(L"Gis_IntArray", L"ITF_Persist");
  objects->Add(a.get());
  EXPECT_EQ(objects->SetAt(0, a.get()), 1);  // the same pointer again changes nothing
  EXPECT_EQ(a->GetRefCount(), 2u);
  // Replacing an element gives back the reference to the old object and takes one on the new.
  objects->SetAt(0, b.get());
  EXPECT_EQ(a->GetRefCount(), 1u);
  EXPECT_EQ(b->GetRefCount(), 2u);
  objects->Clear();
  EXPECT_EQ(b->GetRefCount(), 1u);
}

TEST(Lists, StringListHandsOutNewCopies) {
  auto strings = Make<ITF_StringArray>(L"Gis_StringArray", L"ITF_StringArray");
  strings->Add("one");
  ITF_AnsiString *first = nullptr, *second = nullptr;
  strings->GetAt(0, &first);
  strings->GetAt(0, &second);
  EXPECT_NE(first, second);
  // A count of 1 means the list keeps no share in the object it handed out, so changing that
  // object cannot reach the stored text.
  EXPECT_EQ(first->GetRefCount(), 1u);
  first->Set("changed");
  EXPECT_EQ(Text(strings.get(), 0), "one");
  EXPECT_STREQ(second->Get(), "one");
  first->Release();
  second->Release();
}

TEST(Lists, CloneIsDeep) {
  auto strings = Make<ITF_StringArray>(L"Gis_StringArray", L"ITF_StringArray");
  for (const char* t : {"a", "bb", "ccc"}) strings->Add(t);
  ITF_Obj* raw = nullptr;
  // Clone hands over one reference in raw. QueryFrom takes another, which is why raw is released
  // right after it.
  ASSERT_EQ(strings->Clone(&raw), 1);
  Gis_ObjPtr<ITF_StringArray> copy;
  copy.QueryFrom(raw, L"ITF_StringArray");
  raw->Release();
  ASSERT_EQ(copy->GetCount(), 3u);
  EXPECT_EQ(Text(copy.get(), 2), "ccc");
  copy->SetAt(0, "changed");
  EXPECT_EQ(Text(strings.get(), 0), "a");

  auto objects = Make<ITF_ObjArray>(L"Gis_ObjArray", L"ITF_ObjArray");
  auto inner = Make<ITF_Obj>(L"Gis_IntArray", L"ITF_Obj");
  objects->Add(inner.get());
  objects->Add(nullptr);
  ASSERT_EQ(objects->Clone(&raw), 1);
  Gis_ObjPtr<ITF_ObjArray> objectsCopy;
  objectsCopy.QueryFrom(raw, L"ITF_ObjArray");
  raw->Release();
  ITF_Obj *first = nullptr, *second = inner.get();
  objectsCopy->GetAt(0, &first);
  objectsCopy->GetAt(1, &second);
  // A deep copy holds a new object of the same class where the source held one, and keeps null as
  // null. Only first needs a Release at the end.
  EXPECT_NE(first, inner.get());
  EXPECT_STREQ(first->GetClassName(), L"Gis_IntArray");
  EXPECT_EQ(second, nullptr);
  first->Release();
}

}  // namespace
