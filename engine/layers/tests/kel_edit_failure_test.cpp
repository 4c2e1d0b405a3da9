// Edits that the database refuses (a trigger raising an error) and the
// caller's SQL conditions: a failed edit leaves the row, the R-tree and
// the counters as they were, and a condition can only read.

#include "kel_layer_fixture.h"

#include <memory>

#include "index/geo_block_manager.h"
#include "index/geo_cache_rtree.h"
#include "layers/sqlite_database.h"

using namespace korvath_map;
using namespace korvath_map::test;

namespace {

// Leaf entries of the tree on the layer's files (the layer released), and
// whether the tree holds together.
struct TreeCheck {
  int entries = 0;
  bool consistent = false;
};

uint32_t CountEntry(uintptr_t count, uintptr_t, uintptr_t, uintptr_t, ITC_Shape*, uint32_t,
                    const uint8_t*, uint32_t) {
  ++*reinterpret_cast<int*>(count);
  return 0;
}
uint32_t EnterNode(uintptr_t, uintptr_t, uintptr_t, ITC_Shape*) { return 1; }

TreeCheck CheckTree(const std::string& base) {
  std::unique_ptr<ITC_StorageManager> storage(Geo_OpenBlockManager(base.c_str()));
  std::unique_ptr<ITC_SpatialIndex> tree(Geo_OpenRTree(storage.get(), 1));
  TreeCheck check;
  check.consistent = tree->checkConsistency();
  const double low[2] = {-1e9, -1e9}, high[2] = {1e9, 1e9};
  tree->intersectsWithQuery(CountEntry, EnterNode, reinterpret_cast<uintptr_t>(&check.entries), 0,
                            0, 0, Geo_Region(low, high, 2));
  tree.reset();
  return check;
}

class KelEditFailure : public KelLayerTest {
 protected:
  void SetUp() override {
    m_layer = Create("failing", 4);
    ASSERT_TRUE(m_layer);
    m_kel = Kel(m_layer.get());
    ASSERT_EQ(m_kel->AddFeature(SquareAt(0, 0, 1), "1\n1\none\n", ""), 1u);
    ASSERT_EQ(m_kel->AddFeature(SquareAt(5, 5, 1), "2\n2\ntwo\n", ""), 2u);
  }
  void Refuse(const char* event) {
    m_kel->GetDatabase()->Execute(std::string("create trigger refuse_") + event + " before " +
                                  event + " on prop begin select raise(abort, 'refused'); end");
  }
  void ExpectUnchanged(uint32_t maxId) {
    EXPECT_EQ(m_kel->GetFeatureCount(), 2u);
    EXPECT_EQ(m_kel->GetMaxId(), maxId);
    std::vector<int32_t> ids;
    m_kel->GetAllIds(ids);
    EXPECT_EQ(ids, (std::vector<int32_t>{1, 2}));
    Gis_EnvelopeRect box{};
    ASSERT_EQ(m_kel->GetFeatureExtent(2, &box), 1);
    EXPECT_EQ(box.left, 5);
    Gis_ObjPtr<ITF_Geometry> geometry;
    ASSERT_EQ(m_kel->GetFeatureGeometry(2, &geometry), 1);
    ASSERT_TRUE(geometry);  // the R-tree entry is there
    geometry->GetEnvelope(&box);
    EXPECT_EQ(box.left, 5);
    Gis_ObjPtr<ITF_FieldValues> values;
    ASSERT_EQ(m_kel->GetFeatureValues(2, &values), 1);
    EXPECT_STREQ(values->GetString(2), "two");
    m_layer = nullptr;
    const TreeCheck tree = CheckTree(Base("failing"));
    EXPECT_TRUE(tree.consistent);
    EXPECT_EQ(tree.entries, 2);
  }

  Gis_ObjPtr<ITF_Layer> m_layer;
  Gis_KelLayer* m_kel = nullptr;
};

TEST_F(KelEditFailure, RefusedAddition) {
  Refuse("insert");
  EXPECT_EQ(m_kel->AddFeature(SquareAt(9, 9, 1), "", ""), 0u);
  ExpectUnchanged(3);  // the id given out stays used
}

TEST_F(KelEditFailure, RefusedUpdateWithGeometry) {
  Refuse("update");
  EXPECT_EQ(m_kel->UpdateFeature(2, SquareAt(40, 40, 1), "9\n9\nnine\n", "", true), 0);
  EXPECT_EQ(m_kel->UpdateFeature(2, SquareAt(40, 40, 1), "9\n9\nnine\n", "", false), 0);
  ExpectUnchanged(2);
}

TEST_F(KelEditFailure, RefusedDeletion) {
  Refuse("delete");
  EXPECT_EQ(m_kel->DeleteFeature(2), 0);
  ExpectUnchanged(2);
}

// The edit's savepoint is the only thing a failure takes back: the
// caller's transaction goes on and commits what came before.
TEST_F(KelEditFailure, CallersTransactionSurvives) {
  SqliteDatabase* db = m_kel->GetDatabase();
  db->Execute("begin");
  EXPECT_EQ(m_kel->AddFeature(SquareAt(7, 7, 1), "3\n3\nthree\n", ""), 3u);
  Refuse("update");
  EXPECT_EQ(m_kel->UpdateFeature(3, SquareAt(8, 8, 1), "", "", true), 0);
  db->Execute("commit");
  std::vector<int32_t> ids;
  m_kel->GetAllIds(ids);
  EXPECT_EQ(ids, (std::vector<int32_t>{1, 2, 3}));
  Gis_EnvelopeRect box{};
  m_kel->GetFeatureExtent(3, &box);
  EXPECT_EQ(box.left, 7);
}

TEST_F(KelEditFailure, ConditionsOnlyRead) {
  ASSERT_EQ(m_kel->AddFeature(SquareAt(7, 7, 1), "3\n3\nthree\n", ""), 3u);
  ASSERT_EQ(m_kel->AddFeature(SquareAt(8, 8, 1), "4\n4\nfour\n", ""), 4u);
  std::vector<int32_t> ids{99};
  EXPECT_EQ(m_kel->QueryIds(L"F_id > 2 order by F_id desc", ids), 1);
  EXPECT_EQ(ids, (std::vector<int32_t>{4, 3}));
  EXPECT_EQ(m_kel->QueryIds(L"\"s\" = 'two' or \"n\" = 4", ids), 1);
  EXPECT_EQ(ids, (std::vector<int32_t>{2, 4}));
  EXPECT_EQ(m_kel->QueryIds(L"", ids), 1);
  EXPECT_EQ(ids.size(), 4u);
  for (const wchar_t* refused :
       {L"1=1; drop table prop", L"1=1; delete from prop", L"F_id = 1; ", L"no_such_column = 1",
        L"1=1 union select 1; pragma writable_schema = 1"}) {
    ids = {99};
    const int result = m_kel->QueryIds(refused, ids);
    if (std::wstring(refused) == L"F_id = 1; ") {
      EXPECT_EQ(result, 1);  // a trailing separator is no second statement
      continue;
    }
    EXPECT_EQ(result, 0) << refused;
    EXPECT_TRUE(ids.empty()) << refused;
  }
  // A function the database does not allow stops the listing.
  EXPECT_EQ(m_kel->QueryIds(L"F_id in (select F_id from prop) and load_extension('x')", ids), 0);
  EXPECT_TRUE(m_kel->GetDatabase()->TableExists("prop"));
  EXPECT_EQ(m_kel->GetAllIds(ids), 1);
  EXPECT_EQ(ids.size(), 4u);
}

}  // namespace
