// Features read one by one in table order come from rows read ahead:
// every read still shows the rows as the last write left them, whether
// the write went through the layer or straight to its database, was
// rolled back, or the layer was closed and opened again in between; reads
// out of order find the right rows too.

#include <sqlite3.h>

#include "kel_layer_fixture.h"

using namespace korvath_map;
using namespace korvath_map::test;

namespace {

constexpr uint32_t kFeatures = 600;  // more than the longest run read ahead

std::string TextOf(uint32_t id, const std::string& s) {
  return std::to_string(id) + "\n0.500000\n" + s + "\n";
}

class KelReadAheadTest : public KelLayerTest {
 protected:
  Gis_KelLayer* Fill() {
    m_layer = Create("walk");
    Gis_KelLayer* kel = Kel(m_layer.get());
    kel->GetDatabase()->Execute("begin");
    for (uint32_t i = 1; i <= kFeatures; ++i)
      kel->AddFeature(PointAt(i, i), std::to_string(i) + "\n0.5\nv" + std::to_string(i) + "\n", "");
    kel->GetDatabase()->Execute("commit");
    return kel;
  }
  // Every feature in table order: its values text, or "-" when it cannot
  // be read.
  static std::vector<std::string> Walk(Gis_KelLayer* kel, uint32_t from, uint32_t to) {
    std::vector<std::string> texts;
    for (uint32_t id = from; id <= to; ++id) {
      std::string values = "-";
      Gis_ObjPtr<ITF_Geometry> geometry;
      kel->GetFeatureParts(id, &geometry, &values, nullptr);
      texts.push_back(values);
    }
    return texts;
  }
  Gis_ObjPtr<ITF_Layer> m_layer;
};

TEST_F(KelReadAheadTest, AWalkSeesEveryWriteMadeDuringIt) {
  Gis_KelLayer* kel = Fill();
  EXPECT_EQ(Walk(kel, 1, 300).back(), TextOf(300, "v300"));
  // The rows after 300 are held by now; each change must show.
  EXPECT_EQ(kel->UpdateFeature(301, PointAt(0, 0), "301\n0.5\nchanged\n", "", false), 1);
  EXPECT_EQ(ValuesOf(kel, 301), TextOf(301, "changed"));
  EXPECT_EQ(kel->DeleteFeature(302), 1);
  kel->GetDatabase()->Execute("update prop set s = 'by sql' where F_id = 303");
  const uint32_t added = kel->AddFeature(PointAt(0, 0), "9\n0.5\nnew\n", "");
  EXPECT_EQ(added, kFeatures + 1);
  const std::vector<std::string> rest = Walk(kel, 302, kFeatures + 1);
  EXPECT_EQ(rest[0], "-");
  EXPECT_EQ(rest[1], TextOf(303, "by sql"));
  EXPECT_EQ(rest[2], TextOf(304, "v304"));
  EXPECT_EQ(rest.back(), TextOf(9, "new"));
}

// A change count does not go back on a rollback: rows read inside a
// transaction must not outlive it.
TEST_F(KelReadAheadTest, RowsReadInsideARolledBackTransactionAreNotKept) {
  Gis_KelLayer* kel = Fill();
  kel->GetDatabase()->Execute("begin");
  kel->GetDatabase()->Execute("update prop set s = 'undone' where F_id between 10 and 20");
  EXPECT_EQ(Walk(kel, 1, 12).back(), TextOf(12, "undone"));
  kel->GetDatabase()->Execute("rollback");
  EXPECT_EQ(Walk(kel, 13, 20),
            (std::vector<std::string>{TextOf(13, "v13"), TextOf(14, "v14"), TextOf(15, "v15"),
                                      TextOf(16, "v16"), TextOf(17, "v17"), TextOf(18, "v18"),
                                      TextOf(19, "v19"), TextOf(20, "v20")}));
}

TEST_F(KelReadAheadTest, AReopenedLayerReadsWhatAnotherConnectionWrote) {
  Gis_KelLayer* kel = Fill();
  Walk(kel, 1, 100);
  m_layer = nullptr;
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(m_folder.join("walk.db").c_str(), &db), SQLITE_OK);
  EXPECT_EQ(
      sqlite3_exec(db, "update prop set s = 'outside' where F_id = 101", nullptr, nullptr, nullptr),
      SQLITE_OK);
  sqlite3_close(db);
  m_layer = Load("walk");
  ASSERT_TRUE(m_layer);
  kel = Kel(m_layer.get());
  const std::vector<std::string> texts = Walk(kel, 1, kFeatures);
  EXPECT_EQ(texts[99], TextOf(100, "v100"));
  EXPECT_EQ(texts[100], TextOf(101, "outside"));
  EXPECT_EQ(texts.back(), TextOf(kFeatures, "v600"));
}

TEST_F(KelReadAheadTest, ReadsOutOfOrderFindTheirRows) {
  Gis_KelLayer* kel = Fill();
  std::vector<uint32_t> order;
  for (int id = int(kFeatures); id >= 1; id -= 7) order.push_back(uint32_t(id));
  for (uint32_t id = 2; id <= kFeatures; id += 3) order.push_back(id);
  Walk(kel, 1, 50);
  for (const uint32_t id : order)
    EXPECT_EQ(ValuesOf(kel, id), TextOf(id, "v" + std::to_string(id)));
  EXPECT_EQ(Walk(kel, kFeatures + 1, kFeatures + 1)[0], "-");
}

}  // namespace
