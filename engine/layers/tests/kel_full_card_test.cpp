// Edits of a vector layer on a card that fills up under it: the room left
// runs out now in the row's database, now in the R-tree's data file, now
// in a journal, and an edit that fails leaves the layer as it was before
// it. Every feature whose edit was answered yes reads back whole, before
// and after the layer is closed and opened again; none answered no is
// there.

#include "kel_layer_fixture.h"

#include <map>
#include <random>

#include "card_faults.h"
#include "index/geo_block_manager.h"
#include "index/geo_cache_rtree.h"
#include "layers/sqlite_database.h"

using namespace korvath_map;
using namespace korvath_map::test;

namespace {

// By id: the left edge of the square the layer should hold.
using Expected = std::map<uint32_t, double>;

uint32_t CountFullCardEntry(uintptr_t count, uintptr_t, uintptr_t, uintptr_t, ITC_Shape*, uint32_t,
                            const uint8_t*, uint32_t) {
  ++*reinterpret_cast<int*>(count);
  return 0;
}
uint32_t EnterFullCardNode(uintptr_t, uintptr_t, uintptr_t, ITC_Shape*) { return 1; }

class KelFullCard : public KelLayerTest {
 protected:
  void TearDown() override { CardFaults_Clear(); }

  // The layer holds exactly `expected`, each feature with its geometry.
  static void ExpectHeld(Gis_KelLayer* kel, const Expected& expected) {
    std::vector<int32_t> ids;
    ASSERT_EQ(kel->GetAllIds(ids), 1);
    std::vector<int32_t> wanted;
    for (const auto& [id, left] : expected) wanted.push_back(int32_t(id));
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, wanted);
    EXPECT_EQ(kel->GetFeatureCount(), expected.size());
    for (const auto& [id, left] : expected) {
      Gis_ObjPtr<ITF_Geometry> geometry;
      ASSERT_EQ(kel->GetFeatureGeometry(id, &geometry), 1) << id;
      ASSERT_TRUE(geometry) << "feature " << id << " lost its geometry";
      Gis_EnvelopeRect box{};
      geometry->GetEnvelope(&box);
      EXPECT_EQ(box.left, left) << id;
    }
  }

  // The tree on the layer's files (the layer closed) holds together and
  // has one entry per feature.
  void ExpectSoundTree(const std::string& name, size_t features) {
    std::unique_ptr<ITC_StorageManager> storage(Geo_OpenBlockManager(Base(name).c_str()));
    std::unique_ptr<ITC_SpatialIndex> tree(Geo_OpenRTree(storage.get(), 1));
    EXPECT_TRUE(tree->checkConsistency());
    int entries = 0;
    const double low[2] = {-1e9, -1e9}, high[2] = {1e9, 1e9};
    tree->intersectsWithQuery(CountFullCardEntry, EnterFullCardNode,
                              reinterpret_cast<uintptr_t>(&entries), 0, 0, 0,
                              Geo_Region(low, high, 2));
    EXPECT_EQ(size_t(entries), features);
  }
};

TEST_F(KelFullCard, AnEditThatFailsLeavesTheLayerAsItWasBeforeIt) {
  Gis_ObjPtr<ITF_Layer> layer = Create("full", 4);
  ASSERT_TRUE(layer);
  Gis_KelLayer* kel = Kel(layer.get());
  Expected expected;
  double next = 0;
  // Adds a square; changes or deletes one now and then.
  std::mt19937 random(116);
  const auto edit = [&]() {
    const uint32_t pick = expected.empty() ? 0 : random() % 5;
    if (pick == 1 || pick == 2) {
      auto it = std::next(expected.begin(), random() % expected.size());
      const double left = next;
      next += 3;
      if (pick == 1) {
        if (!kel->UpdateFeature(it->first, SquareAt(left, 0, 2), "1\n1\nmoved\n", "", true))
          return false;
        it->second = left;
      } else {
        if (!kel->DeleteFeature(it->first)) return false;
        expected.erase(it);
      }
      return true;
    }
    const double left = next;
    next += 3;
    const uint32_t id = kel->AddFeature(SquareAt(left, 0, 2), "2\n2\nsquare\n", "");
    if (id == 0) return false;
    expected[id] = left;
    return true;
  };
  for (int i = 0; i < 12; ++i) ASSERT_TRUE(edit());

  int failures = 0;
  for (int round = 0; round < 16; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    CardFaults_SetFreeSpace(m_folder.path().c_str(), 8000 + random() % 16000);
    // Edits until one fails for want of room.
    for (int i = 0; i < 8 && edit(); ++i) {
    }
    failures += CardFaults_Refused() > 0;
    // No failed commit leaves a transaction open, in which every later
    // edit would be lost at the close.
    EXPECT_FALSE(kel->GetDatabase()->InTransaction());
    ExpectHeld(kel, expected);
    if (HasFatalFailure()) return;
  }
  EXPECT_GE(failures, 6);

  // Closed on the full card, opened on a card with room again.
  layer = nullptr;
  CardFaults_Clear();
  layer = Load("full");
  ASSERT_TRUE(layer);
  kel = Kel(layer.get());
  ExpectHeld(kel, expected);
  ASSERT_TRUE(edit());
  ExpectHeld(kel, expected);
  layer = nullptr;
  ExpectSoundTree("full", expected.size());
}

}  // namespace
