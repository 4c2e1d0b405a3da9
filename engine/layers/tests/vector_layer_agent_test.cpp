// The vector layer agent: attaching, the forwarding
// rules (null out-parameters, no layer), and the two operations that make
// new layer files, among them targets that name the source's own files.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "core/gis_lists.h"
#include "core_test_util.h"
#include "geometry/geometry_stream.h"
#include "itf_polys.h"
#include "itf_vector_layer_agent.h"
#include "kel_drawing_fixture.h"

using namespace korvath_map;
using namespace korvath_map::test;

namespace {

// Keeps the ids in the order written, which the copy and join tests count on when they pass an
// unsorted list such as {3, 1, 2}. Called inside an argument list, the temporary pointer lives
// until the whole call has returned, so passing .get() of it is valid.
Gis_ObjPtr<ITF_IntArray> IdList(std::initializer_list<int> ids) {
  Gis_ObjPtr<ITF_IntArray> list(new Gis_IntArray());
  for (int id : ids) list->Add(id);
  return list;
}

// A null list reads as an empty vector. The list is only borrowed: the caller still has to release
// it.
std::vector<int> ValuesOf(ITF_IntArray* list) {
  std::vector<int> values;
  for (uint32_t i = 0; list && i < list->GetCount(); ++i) {
    int value = 0;
    list->GetAt(i, &value);
    values.push_back(value);
  }
  return values;
}

// Writes the geometry into a memory stream and copies the bytes out, because the stream and its
// buffer go away on return. Comparing two of these vectors compares all that the stream format
// holds, not just the coordinates.
std::vector<uint8_t> BytesOf(ITF_Geometry* geometry) {
  Gis_ObjPtr<Gis_MemoryStream> stream(new Gis_MemoryStream());
  GeometryToStream(geometry, stream.get());
  const auto* data = static_cast<const uint8_t*>(stream->GetBuffer());
  return {data, data + stream->GetSize()};
}

class VectorLayerAgent : public KelDrawingTest {
 protected:
  // The agent is made by its member initializer before SetUp runs, so it can be checked here. A
  // fatal failure in SetUp makes gtest skip the test body, so the tests may use m_agent without
  // checking it again.
  void SetUp() override {
    KelDrawingTest::SetUp();
    ASSERT_TRUE(m_agent);
  }
  // Ten points, id i at (40 i, 50 i) with n = i and s = "p<i>".
  Gis_ObjPtr<ITF_Layer> Wells() {
    // Kind 1 is a point layer; further down, kind 3 takes polylines and kind 4 the squares.
    Gis_ObjPtr<ITF_Layer> layer = NewLayer("wells", 1);
    // AddFeature returns the id it gave, and a new layer starts at 1, so the counter serves as id,
    // as n and as factor for the place: feature 3 lies at (120, 150) with s = "p3". Later tests
    // take their expected values from this.
    for (int i = 1; i <= 10; ++i)
      EXPECT_EQ(Kel(layer.get())
                    ->AddFeature(PointAt(40 * i, 50 * i), Values(i, "p" + std::to_string(i)), ""),
                uint32_t(i));
    return layer;
  }
  // Opens the files on disk as a second layer object, so a test sees what was really written. The
  // pointer stays empty when loading fails; callers assert on it before use.
  Gis_ObjPtr<ITF_Layer> Reopen(const std::string& name) {
    ITF_Layer* raw = nullptr;
    Gis_ObjPtr<ITF_Layer> layer;
    if (load_kellayer(PathOf(name).c_str(), &raw, 0, 0)) layer.Adopt(raw);
    return layer;
  }
  // A layer is stored as three files, and one of them is enough for true. A false result therefore
  // proves that a refused operation left none of the three behind.
  bool AnyFileOf(const std::string& name) const {
    for (const char* extension : {".db", ".gdx", ".gdt"})
      if (std::filesystem::exists(m_folder.join(name + extension))) return true;
    return false;
  }

  // gtest builds a new fixture object for each test, so every test begins with a fresh agent that
  // holds no layer.
  Gis_ObjPtr<ITF_VectorLayerAgent> m_agent =
      Make<ITF_VectorLayerAgent>(L"Gis_VectorLayerAgent", L"ITF_VectorLayerAgent");
};

TEST_F(VectorLayerAgent, IsMadeByNameAndAnswersItsNames) {
  EXPECT_STREQ(m_agent->GetClassName(), L"Gis_VectorLayerAgent");
  for (const wchar_t* name : {L"ITF_Obj", L"ITF_VectorLayerAgent", L"Gis_VectorLayerAgent"}) {
    // Declared inside the loop so that the reference gained by each query is dropped at the end of
    // its turn; the count checked at the end depends on that.
    Gis_ObjPtr<ITF_Obj> asked;
    EXPECT_TRUE(asked.QueryFrom(m_agent.get(), name)) << name;
  }
  Gis_ObjPtr<ITF_Obj> layer;
  EXPECT_FALSE(layer.QueryFrom(m_agent.get(), L"ITF_Layer"));
  ITF_Obj* copy = reinterpret_cast<ITF_Obj*>(1);
  EXPECT_EQ(m_agent->Clone(&copy), 0);
  // A count of 1 shows that neither the released queries nor the refused Clone left a reference on
  // the agent.
  EXPECT_EQ(m_agent->GetRefCount(), 1u);
}

TEST_F(VectorLayerAgent, AttachesVectorLayersOnly) {
  Gis_ObjPtr<ITF_Layer> wells = Wells();
  auto group = Make<ITF_Layer>(L"Gis_GroupLayer", L"ITF_Layer");
  // The starting count is read once the layer is ready and before the first attach. Later checks
  // compare with it, so they hold however many references the fixture itself keeps.
  const uint32_t wellRefs = wells->GetRefCount();

  EXPECT_EQ(m_agent->Attach(wells.get()), 1);
  EXPECT_EQ(wells->GetRefCount(), wellRefs + 1);
  ITF_Layer* got = nullptr;
  EXPECT_EQ(m_agent->GetLayer(&got), 1);
  EXPECT_EQ(got, wells.get());
  // GetLayer hands out a reference of its own. Without this release the count after the refused
  // attach would be one too high.
  got->Release();
  EXPECT_EQ(m_agent->GetFeatureCount(), 10);

  // A refused attach lets go of the layer held before.
  EXPECT_EQ(m_agent->Attach(group.get()), 0);
  EXPECT_EQ(wells->GetRefCount(), wellRefs);
  // Holding no layer is not an error for GetLayer: it returns 1 and writes null. Since got still
  // has the old address from above, the null check proves that the argument was written.
  EXPECT_EQ(m_agent->GetLayer(&got), 1);
  EXPECT_EQ(got, nullptr);
  EXPECT_EQ(m_agent->GetFeatureCount(), 0);

  EXPECT_EQ(m_agent->Attach(wells.get()), 1);
  // Attaching null counts as success, unlike the refused group, and lets go of the held layer.
  EXPECT_EQ(m_agent->Attach(nullptr), 1);
  EXPECT_EQ(wells->GetRefCount(), wellRefs);
  EXPECT_EQ(m_agent->Attach(wells.get()), 1);
  // Each detaching call gets an attach of its own first, so the counts after it don't depend on
  // what the previous call did with the layer.
  EXPECT_EQ(m_agent->DetachChecked(nullptr), 0);
  EXPECT_EQ(m_agent->Attach(wells.get()), 1);
  EXPECT_EQ(m_agent->DetachChecked(&got), 1);
  // The count is back at its start although got is never released, so DetachChecked passes no
  // extra reference to its caller.
  EXPECT_EQ(wells->GetRefCount(), wellRefs);
  EXPECT_EQ(m_agent->Attach(wells.get()), 1);
  EXPECT_EQ(m_agent->Detach(), 1);
  EXPECT_EQ(wells->GetRefCount(), wellRefs);
  EXPECT_EQ(m_agent->GetLayer(nullptr), 0);
}

// One row per operation that takes an out-parameter or needs a layer.
// `call` runs it with a null out-parameter when `nullOut` is set, else
// with a real one; its result counts 1000 more when an object came out.
struct ForwardCase {
  const char* operation;
  // Rows with true are run once more with a layer attached and a null out-parameter; the others
  // run only while no layer is held.
  bool takesOut;
  // Rows that take no out-parameter ignore the flag.
  std::function<long(ITF_VectorLayerAgent&, bool nullOut)> call;
};

// Releases what came out, so that a failing row doesn't leak, and makes it visible in the number:
// a result of 0 together with an object gives 1000, which fails the check for 0 that the bare
// result would pass.
template <class T>
long Out(int result, T* object) {
  if (!object) return result;
  object->Release();
  return result + 1000;
}

// Each row is built so that 0 means nothing was forwarded. Returned texts are turned into a test
// for null, and calls whose return value says nothing are judged by whether they wrote to their
// argument.
std::vector<ForwardCase> ForwardCases() {
  // Being static, the symbol can be used by the lambdas without a capture, and it is still there
  // when they run after this function has returned. It is made once, on the first call.
  static Gis_ObjPtr<ITF_Symbol> symbol = Make<ITF_Symbol>(L"Gis_MultiPointSymbol", L"ITF_Symbol");
  return {
      {"GetLayerInfoText", false,
       [](auto& a, bool) { return long(a.GetLayerInfoText() != nullptr); }},
      {"GetLayerNoteText", false,
       [](auto& a, bool) { return long(a.GetLayerNoteText() != nullptr); }},
      {"SetLayerNoteText", false, [](auto& a, bool) { return long(a.SetLayerNoteText(L"n")); }},
      {"GetColumnInfoStep", false,
       [](auto& a, bool) {
         // -7 stands for "not written": the row gives 1 as soon as the call puts another value
         // there. The reference scale row works the same way.
         double step = -7;
         a.GetColumnInfoStep(&step);
         return long(step != -7);
       }},
      {"GetReferenceScale", false,
       [](auto& a, bool) {
         double scale = -7;
         a.GetReferenceScale(&scale);
         return long(scale != -7);
       }},
      {"SelectByIds", false,
       [](auto& a, bool) { return long(a.SelectByIds(IdList({1}).get(), 0)); }},
      {"DeselectByIds", false,
       [](auto& a, bool) { return long(a.DeselectByIds(IdList({1}).get())); }},
      {"GetSelectedIds", true,
       [](auto& a, bool n) {
         ITF_IntArray* out = nullptr;
         return Out(a.GetSelectedIds(n ? nullptr : &out), out);
       }},
      {"GetAllIds", true,
       [](auto& a, bool n) {
         ITF_IntArray* out = nullptr;
         return Out(a.GetAllIds(n ? nullptr : &out), out);
       }},
      {"QueryIds", true,
       [](auto& a, bool n) {
         ITF_IntArray* out = nullptr;
         return Out(a.QueryIds(L"n > 0", n ? nullptr : &out), out);
       }},
      {"SelectIdsWhere", true,
       [](auto& a, bool n) {
         const wchar_t* fields[] = {L"s"};
         const wchar_t* texts[] = {L"p"};
         ITF_IntArray* out = nullptr;
         return Out(a.SelectIdsWhere(1, fields, texts, n ? nullptr : &out), out);
       }},
      {"GetFeatureCount", false, [](auto& a, bool) { return long(a.GetFeatureCount()); }},
      {"DeleteFeature", false, [](auto& a, bool) { return long(a.DeleteFeature(1)); }},
      {"CreateFeature", true,
       [](auto& a, bool n) {
         ITF_VectorFeature* out = nullptr;
         return Out(a.CreateFeature(n ? nullptr : &out), out);
       }},
      {"GetFeature", true,
       [](auto& a, bool n) {
         ITF_VectorFeature* out = nullptr;
         return Out(a.GetFeature(1, n ? nullptr : &out), out);
       }},
      {"GetFeatureValues", true,
       [](auto& a, bool n) {
         ITF_FieldValues* out = nullptr;
         return Out(a.GetFeatureValues(1, n ? nullptr : &out), out);
       }},
      {"IsOpen", true,
       [](auto& a, bool n) {
         ITF_IntArray* out = nullptr;
         return Out(a.IsOpen(n ? nullptr : &out), out);
       }},
      {"GetColumnInfo", true,
       [](auto& a, bool n) {
         ITF_ColumnInfo* out = nullptr;
         return Out(a.GetColumnInfo(n ? nullptr : &out), out);
       }},
      {"GetFields", true,
       [](auto& a, bool n) {
         ITF_Fields* out = nullptr;
         // The return value is not looked at here, so 0 goes into Out and only an object that came
         // out can raise the number, to 1000.
         a.GetFields(n ? nullptr : &out);
         return Out(0, out);
       }},
      {"SetLayerTag", false, [](auto& a, bool) { return long(a.SetLayerTag(3)); }},
      {"GetLayerTag", false, [](auto& a, bool) { return long(a.GetLayerTag()); }},
      {"SetLayerSymbol", false, [](auto& a, bool) { return long(a.SetLayerSymbol(symbol.get())); }},
      {"GetLayerSymbol", true,
       [](auto& a, bool n) {
         ITF_Symbol* out = nullptr;
         return Out(a.GetLayerSymbol(n ? nullptr : &out), out);
       }},
      {"LoadMetadataBytes", false,
       [](auto& a, bool) {
         const uint8_t bytes[8] = {};
         return long(a.LoadMetadataBytes(bytes, 8));
       }},
      {"SaveMetadataBytes", false,
       [](auto& a, bool) {
         // The room of 65536 bytes is ample, so a result of 0 can't come from a buffer that is too
         // small. The length goes in as the room and comes back as the bytes used.
         std::vector<uint8_t> buffer(1 << 16);
         int length = int(buffer.size());
         return long(a.SaveMetadataBytes(buffer.data(), &length));
       }},
      {"GetClientValue", false, [](auto& a, bool) { return long(a.GetClientValue()); }},
      {"SetValueSymbol", false,
       [](auto& a, bool) { return long(a.SetValueSymbol("k", symbol.get())); }},
      {"GetValueSymbol", true,
       [](auto& a, bool n) {
         ITF_Symbol* out = nullptr;
         return Out(a.GetValueSymbol("k", n ? nullptr : &out), out);
       }},
      {"GetValueSymbolAt", true,
       [](auto& a, bool n) {
         ITF_AnsiString* key = nullptr;
         ITF_Symbol* out = nullptr;
         // Only the symbol argument becomes null in the null run; the key is always a real one.
         // The nested Out adds 1000 for either object, so a key handed out beside a refused symbol
         // fails the row too.
         const int result = a.GetValueSymbolAt(0, &key, n ? nullptr : &out);
         return Out(Out(result, key), out);
       }},
      {"GetValueSymbolCount", false, [](auto& a, bool) { return long(a.GetValueSymbolCount()); }},
      {"SetDisplayFieldIndex", false,
       [](auto& a, bool) { return long(a.SetDisplayFieldIndex(0)); }},
      {"GetDisplayFieldIndex", false, [](auto& a, bool) { return long(a.GetDisplayFieldIndex()); }},
      {"GetClientFlag", false, [](auto& a, bool) { return long(a.GetClientFlag()); }},
      {"IsEditRefused", false, [](auto& a, bool) { return long(a.IsEditRefused()); }},
      {"GetLabelField", false, [](auto& a, bool) { return long(a.GetLabelField() != nullptr); }},
      {"IsGoogleKind", false, [](auto& a, bool) { return long(a.IsGoogleKind()); }},
      {"GetMaxId", false, [](auto& a, bool) { return long(a.GetMaxId()); }},
      {"CopyFeaturesToNewLayer", false,
       [](auto& a, bool) {
         // The target lies in a folder that isn't expected to exist, so even a call that did get
         // through would leave no file behind.
         return long(a.CopyFeaturesToNewLayer(IdList({1}).get(), L"/nonexistent/never.db"));
       }},
      {"JoinPointsToNewLineLayer", false,
       [](auto& a, bool) {
         return long(a.JoinPointsToNewLineLayer(IdList({1}).get(), L"/nonexistent/never.db"));
       }},
  };
}

TEST_F(VectorLayerAgent, ForwardsNothingWithoutALayerOrAnOutParameter) {
  Gis_ObjPtr<ITF_Layer> wells = Wells();
  auto group = Make<ITF_Layer>(L"Gis_GroupLayer", L"ITF_Layer");
  // Up to three runs per row: detached, after a refused group, and with wells attached but a null
  // out-parameter. The rows that change a layer, such as DeleteFeature, take no out-parameter and
  // so never run with wells attached; its ten points stay whole for the rows after them.
  for (const ForwardCase& row : ForwardCases()) {
    // The turn before may have ended with wells attached, so every row begins by detaching.
    ASSERT_EQ(m_agent->Detach(), 1);
    EXPECT_EQ(row.call(*m_agent.get(), false), 0) << row.operation << " with no layer";
    ASSERT_EQ(m_agent->Attach(group.get()), 0);
    EXPECT_EQ(row.call(*m_agent.get(), false), 0) << row.operation << " after a group was refused";
    if (!row.takesOut) continue;
    ASSERT_EQ(m_agent->Attach(wells.get()), 1);
    EXPECT_EQ(row.call(*m_agent.get(), true), 0) << row.operation << " with a null out-parameter";
  }
  // The void operations change nothing while detached.
  m_agent->Detach();
  // 5000, 7, 9 and "s" all differ from what the untouched layer reports below (0, 0, 1 and an
  // empty text). A call that reached wells, or that was stored and applied on the next attach,
  // would show.
  m_agent->SetReferenceScale(5000);
  m_agent->SetClientValue(7);
  m_agent->SetClientFlag(9);
  m_agent->SetLabelField(L"s");
  m_agent->ClearValueSymbols();
  ASSERT_EQ(m_agent->Attach(wells.get()), 1);
  double scale = -1;
  m_agent->GetReferenceScale(&scale);
  EXPECT_EQ(scale, 0.0);
  EXPECT_EQ(m_agent->GetClientValue(), 0);
  EXPECT_EQ(m_agent->GetClientFlag(), 1);
  EXPECT_STREQ(m_agent->GetLabelField(), L"");
}

TEST_F(VectorLayerAgent, ForwardsToTheAttachedLayer) {
  Gis_ObjPtr<ITF_Layer> wells = Wells();
  ASSERT_EQ(m_agent->Attach(wells.get()), 1);
  EXPECT_STREQ(m_agent->GetLayerInfoText(), L"info");
  EXPECT_EQ(m_agent->SetLayerNoteText(L"dug 1998"), 1);
  EXPECT_STREQ(m_agent->GetLayerNoteText(), L"dug 1998");
  m_agent->SetReferenceScale(25000);
  double scale = 0;
  // Read from the layer directly and not through the agent, which proves that the scale arrived in
  // the layer itself.
  Kel(wells.get())->GetReferenceScale(&scale);
  EXPECT_EQ(scale, 25000.0);
  m_agent->SetLabelField(L"s");
  // A null name is ignored and the field set before stays.
  m_agent->SetLabelField(nullptr);
  EXPECT_STREQ(m_agent->GetLabelField(), L"s");

  ITF_IntArray* ids = nullptr;
  // The result is the number of selected ids, so 0 here means an empty selection and not a
  // failure: a list is handed out all the same and must be released.
  EXPECT_EQ(m_agent->GetSelectedIds(&ids), 0);
  ASSERT_NE(ids, nullptr);
  EXPECT_TRUE(ValuesOf(ids).empty());
  ids->Release();
  // The result counts the ids selected. They were asked for as 4, 2 and come back as 2, 4, so the
  // order of the call is not kept.
  EXPECT_EQ(m_agent->SelectByIds(IdList({4, 2}).get(), 0), 2);
  EXPECT_EQ(m_agent->GetSelectedIds(&ids), 2);
  EXPECT_EQ(ValuesOf(ids), (std::vector<int>{2, 4}));
  ids->Release();
  // Unlike GetSelectedIds, the result is 1 for success and not a count: two ids match and it is
  // still 1.
  EXPECT_EQ(m_agent->QueryIds(L"n >= 9", &ids), 1);
  EXPECT_EQ(ValuesOf(ids), (std::vector<int>{9, 10}));
  ids->Release();

  ITF_Symbol* symbol = nullptr;
  EXPECT_EQ(m_agent->GetLayerSymbol(&symbol), 1);
  ASSERT_NE(symbol, nullptr);
  EXPECT_EQ(m_agent->SetValueSymbol("deep", symbol), 1);
  // The test gives up its reference before it asks for the entry, so the entry under "deep" must
  // not depend on the caller keeping the symbol.
  symbol->Release();
  ITF_AnsiString* key = nullptr;
  // Cleared because the old address was just released; otherwise the assertion below could pass on
  // the stale pointer.
  symbol = nullptr;
  EXPECT_EQ(m_agent->GetValueSymbolAt(0, &key, &symbol), 1);
  ASSERT_TRUE(key && symbol);
  EXPECT_STREQ(key->Get(), "deep");
  key->Release();
  symbol->Release();
  // There is one entry, so index 1 is past the end. Both variables still hold addresses that were
  // released above, so the null checks show that a failed call clears its out-parameters.
  EXPECT_EQ(m_agent->GetValueSymbolAt(1, &key, &symbol), 0);
  EXPECT_EQ(key, nullptr);
  EXPECT_EQ(symbol, nullptr);

  // The length says how much room the buffer has, and no room gives 0. On success it is
  // overwritten with the bytes used, which is why it can be passed on to LoadMetadataBytes below.
  int length = 0;
  std::vector<uint8_t> buffer(1 << 16);
  EXPECT_EQ(m_agent->SaveMetadataBytes(buffer.data(), &length), 0);
  length = int(buffer.size());
  EXPECT_EQ(m_agent->SaveMetadataBytes(buffer.data(), &length), 1);
  EXPECT_GT(length, 7540);
  // A negative length is refused, while the very bytes the layer has just saved are taken back.
  EXPECT_EQ(m_agent->LoadMetadataBytes(buffer.data(), -1), 0);
  EXPECT_EQ(m_agent->LoadMetadataBytes(buffer.data(), length), 1);
  EXPECT_EQ(m_agent->GetMaxId(), 10);
}

// The rows in the order of the id list, each with the geometry and the
// values a feature read by id has; the sink may end the reading.
TEST_F(VectorLayerAgent, ReadsEveryRowInTheOrderOfTheIdList) {
  Gis_ObjPtr<ITF_Layer> wells = Wells();
  // The gap at id 3 makes ids and positions differ: the third row is feature 4. A reader that
  // counted positions instead of following the id list would be noticed.
  ASSERT_EQ(Kel(wells.get())->DeleteFeature(3), 1);
  // Passes each row on to a function that can be replaced, so one sink object serves both readings
  // below. Returning 1 asks for the next row and 0 ends the reading.
  struct Rows final : ITF_FeatureRowSink {
    std::function<int(int, ITF_Geometry*, const char* const*, int)> take;
    int TakeRow(int id, ITF_Geometry* geometry, const char* const* values, int count) override {
      return take(id, geometry, values, count);
    }
  } rows;
  // At this point take is still empty, and calling an empty std::function throws, so this also
  // shows that the sink isn't called without a layer.
  EXPECT_EQ(m_agent->ReadFeatureRows(&rows), 0);  // nothing attached
  ASSERT_EQ(m_agent->Attach(wells.get()), 1);
  EXPECT_EQ(m_agent->ReadFeatureRows(nullptr), 0);
  std::vector<int> read;
  rows.take = [&](int id, ITF_Geometry* geometry, const char* const* values, int count) {
    read.push_back(id);
    ITF_VectorFeature* feature = nullptr;
    // The agent is called again from inside its own reading, so ReadFeatureRows has to allow a
    // read by id between two rows.
    EXPECT_EQ(m_agent->GetFeature(id, &feature), 1);
    // Ends the reading early, which also fails the check for a result of 1 below.
    if (!feature) return 0;
    ITF_Geometry* byId = nullptr;
    feature->GetGeometry(&byId);
    EXPECT_EQ(BytesOf(geometry), BytesOf(byId)) << id;
    // Only the geometry fetched by id is released. The one passed to the sink is borrowed for the
    // row and must be left alone.
    if (byId) byId->Release();
    EXPECT_EQ(uint32_t(count), feature->GetValueCount());
    for (int v = 0; v < count; ++v) {
      ITF_FieldValue* value = nullptr;
      feature->GetValue(uint32_t(v), &value);
      std::string text;
      // A missing value leaves the text empty, so the row has to carry an empty string in that
      // place.
      if (value) value->ToString(text), value->Release();
      EXPECT_EQ(values[v], text) << id << " " << v;
    }
    feature->Release();
    return 1;
  };
  EXPECT_EQ(m_agent->ReadFeatureRows(&rows), 1);
  ITF_IntArray* ids = nullptr;
  m_agent->GetAllIds(&ids);
  EXPECT_EQ(read, ValuesOf(ids));
  ids->Release();
  read.clear();
  rows.take = [&](int id, ITF_Geometry*, const char* const*, int) {
    read.push_back(id);
    return 0;
  };
  // The sink's 0 ends the reading after the first row and comes back as the result, so a caller
  // can tell a stopped reading from a complete one.
  EXPECT_EQ(m_agent->ReadFeatureRows(&rows), 0);
  EXPECT_EQ(read, std::vector<int>{1});
}

TEST_F(VectorLayerAgent, IsOpenHandsOutAnEmptyListOnlyWhenOpen) {
  Gis_ObjPtr<ITF_Layer> wells = Wells();
  ASSERT_EQ(m_agent->Attach(wells.get()), 1);
  ITF_IntArray* list = nullptr;
  EXPECT_EQ(m_agent->IsOpen(&list), 1);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->GetCount(), 0u);
  list->Release();

  // A layer object that never opened its files.
  auto closed = Make<ITF_Layer>(L"Gis_KelLayer", L"ITF_Layer");
  // Attach looks at the kind of layer and not at whether its files are open, so it accepts this
  // one; IsOpen is what tells the difference.
  ASSERT_EQ(m_agent->Attach(closed.get()), 1);
  // An address that is not null and must never be used. It makes sure that the null found below
  // was written by the call.
  list = reinterpret_cast<ITF_IntArray*>(1);
  EXPECT_EQ(m_agent->IsOpen(&list), 0);
  EXPECT_EQ(list, nullptr);
}

TEST_F(VectorLayerAgent, CopiesTheListedFeaturesUnderTheirIds) {
  Gis_ObjPtr<ITF_Layer> wells = Wells();
  ASSERT_EQ(m_agent->Attach(wells.get()), 1);
  // No feature has id 42. It is skipped and the copy still succeeds with the other three.
  ASSERT_EQ(m_agent->CopyFeaturesToNewLayer(IdList({5, 9, 42, 7}).get(), PathOf("chosen").c_str()),
            1);

  Gis_ObjPtr<ITF_Layer> copy = Reopen("chosen");
  ASSERT_TRUE(copy);
  std::vector<int32_t> ids;
  ASSERT_EQ(Kel(copy.get())->GetAllIds(ids), 1);
  // Sorted first because the test is about which ids are there, not about the order in which the
  // new layer lists them.
  std::sort(ids.begin(), ids.end());
  EXPECT_EQ(ids, (std::vector<int32_t>{5, 7, 9}));
  for (int32_t id : ids) {
    Gis_ObjPtr<ITF_Geometry> was, is;
    std::string wasValues, isValues;
    ASSERT_EQ(Kel(wells.get())->GetFeatureParts(id, &was, &wasValues, nullptr), 1);
    ASSERT_EQ(Kel(copy.get())->GetFeatureParts(id, &is, &isValues, nullptr), 1) << id;
    EXPECT_EQ(BytesOf(is.get()), BytesOf(was.get())) << id;
    EXPECT_EQ(isValues, wasValues) << id;
  }
  EXPECT_STREQ(Kel(copy.get())->GetLayerInfoText().c_str(), L"info");
  // The next id follows the highest one copied, 9 + 1 = 10, and not the number of features, which
  // would give 4.
  EXPECT_EQ(Kel(copy.get())->AddFeature(PointAt(1, 1), Values(0), ""), 10u);
}

// Making the new files over the source's own would empty its mapped data
// file under it; the same files are found whatever names lead to them.
TEST_F(VectorLayerAgent, RefusesToWriteOverTheAttachedLayersFiles) {
  Gis_ObjPtr<ITF_Layer> wells = Wells();
  ASSERT_EQ(m_agent->Attach(wells.get()), 1);
  // The folder must exist for both the path through ".." and the links. A hard link is a second
  // name for the same file, so no comparison of path texts can match it; the refusal has to rest
  // on the identity of the file.
  std::filesystem::create_directory(m_folder.join("links"));
  for (const char* extension : {".db", ".gdx", ".gdt"})
    std::filesystem::create_hard_link(m_folder.join(std::string("wells") + extension),
                                      m_folder.join(std::string("links/wells") + extension));
  const std::wstring targets[] = {
      PathOf("wells"),
      Geo_PathFromNative(m_folder.join("links/../wells.db")),
      Geo_PathFromNative(m_folder.join("links/wells.db")),
  };
  // Both operations get every target, since each of them would create files under that name.
  for (const std::wstring& target : targets) {
    EXPECT_EQ(m_agent->CopyFeaturesToNewLayer(IdList({1, 2}).get(), target.c_str()), 0);
    EXPECT_EQ(m_agent->JoinPointsToNewLineLayer(IdList({1, 2}).get(), target.c_str()), 0);
  }
  EXPECT_EQ(Kel(wells.get())->GetFeatureCount(), 10u);
  // A count could survive the loss of the data file; drawing needs the points themselves.
  EXPECT_EQ(Draw(wells.get()), kDrawn);
  EXPECT_GT(CountOf(Base(), 0x1E1EC8), 0);
}

TEST_F(VectorLayerAgent, ReportsANewLayerThatCouldNotBeMade) {
  Gis_ObjPtr<ITF_Layer> wells = Wells();
  ASSERT_EQ(m_agent->Attach(wells.get()), 1);
  const std::wstring nowhere = Geo_PathFromNative(m_folder.join("missing/folder/copy.db"));
  EXPECT_EQ(m_agent->CopyFeaturesToNewLayer(IdList({1}).get(), nowhere.c_str()), 0);
  EXPECT_EQ(m_agent->JoinPointsToNewLineLayer(IdList({1}).get(), nowhere.c_str()), 0);
  // An empty list and a null list are refused before any file is made, as the last check shows.
  EXPECT_EQ(m_agent->CopyFeaturesToNewLayer(IdList({}).get(), PathOf("empty").c_str()), 0);
  EXPECT_EQ(m_agent->CopyFeaturesToNewLayer(nullptr, PathOf("empty").c_str()), 0);
  EXPECT_FALSE(AnyFileOf("empty"));
}

TEST_F(VectorLayerAgent, JoinsPointsIntoOnePolylineInListOrder) {
  Gis_ObjPtr<ITF_Layer> wells = Wells();
  ASSERT_EQ(m_agent->Attach(wells.get()), 1);
  ASSERT_EQ(m_agent->JoinPointsToNewLineLayer(IdList({3, 1, 2}).get(), PathOf("route").c_str()), 1);

  Gis_ObjPtr<ITF_Layer> route = Reopen("route");
  ASSERT_TRUE(route);
  std::vector<int32_t> ids;
  Kel(route.get())->GetAllIds(ids);
  ASSERT_EQ(ids.size(), 1u);
  Gis_ObjPtr<ITF_Geometry> geometry;
  std::string values, wellTwo;
  ASSERT_EQ(Kel(route.get())->GetFeatureParts(ids[0], &geometry, &values, nullptr), 1);
  // Id 2 is the last in the list {3, 1, 2}, but neither the first listed nor the lowest or highest
  // id. Equal values therefore show that the line takes those of the last point listed. The null
  // arguments are parts not wanted here.
  ASSERT_EQ(Kel(wells.get())->GetFeatureParts(2, nullptr, &wellTwo, nullptr), 1);
  EXPECT_EQ(values, wellTwo);
  Gis_ObjPtr<ITF_Polyline> line;
  ASSERT_TRUE(line.QueryFrom(geometry.get(), L"ITF_Polyline"));
  ASSERT_EQ(line->GetPartCount(), 1u);
  ITF_Path* raw = nullptr;
  ASSERT_EQ(line->GetPart(&raw, 0), 1);
  Gis_ObjPtr<ITF_Path> part;
  part.Adopt(raw);
  ASSERT_EQ(part->GetPointCount(), 3u);
  // Points 3, 1 and 2 at (40 i, 50 i), in list order: 3 gives (120, 150), 1 gives (40, 50), 2
  // gives (80, 100).
  const double expected[3][2] = {{120, 150}, {40, 50}, {80, 100}};
  for (uint32_t i = 0; i < 3; ++i) {
    Gis_PointXYZ at{};
    // Starts at 9 so that the 0 expected below has to be written by GetPoint.
    uint8_t flag = 9;
    ASSERT_EQ(part->GetPoint(i, &at, &flag), 1);
    EXPECT_EQ(at.x, expected[i][0]) << i;
    EXPECT_EQ(at.y, expected[i][1]) << i;
    EXPECT_EQ(flag, 0) << i;
  }
  Gis_ObjPtr<ITF_ColumnInfo> info;
  Kel(route.get())->GetColumnInfo(&info);
  EXPECT_EQ(info->GetGeometryKind(), 3);
}

TEST_F(VectorLayerAgent, JoinsOnlyPointLayers) {
  for (int32_t kind : {3, 4}) {
    const std::string name = "shapes" + std::to_string(kind);
    Gis_ObjPtr<ITF_Layer> layer = NewLayer(name, kind);
    ASSERT_TRUE(layer);
    Gis_ObjPtr<ITF_Geometry> shape = SquareAt(10, 10, 5);
    // Each layer gets a shape that fits its kind, so that AddFeature succeeds. Then id 1 exists,
    // and the refusal can only come from the kind of the layer and not from a missing feature. The
    // query gives shape a reference of its own before the temporary polyline goes away.
    if (kind == 3) shape.QueryFrom(PolylineOf({Square(10, 10, 5)}).get(), L"ITF_Geometry");
    ASSERT_NE(Kel(layer.get())->AddFeature(shape, Values(1), ""), 0u);
    ASSERT_EQ(m_agent->Attach(layer.get()), 1);
    EXPECT_EQ(m_agent->JoinPointsToNewLineLayer(IdList({1}).get(), PathOf("joined").c_str()), 0)
        << kind;
    EXPECT_FALSE(AnyFileOf("joined")) << kind;
  }
}

}  // namespace
