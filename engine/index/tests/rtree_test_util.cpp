/*
 * Supplies the tree tests with random boxes, a brute-force answer to check against, a query
 * wrapper and a tree paired with its storage. bruteForce and query both return ids in ascending
 * order, so their results compare directly. The data stored with a box follows from its id alone,
 * so it can be recomputed at any time. The tree works on the storage through a raw pointer, so
 * reopening lets go of the tree first and creates it last.
 */
#include "rtree_test_util.h"

#include <algorithm>

// Ids run on from firstId. The low corner lies within the extent, but the high one may pass it by
// up to maxSide.
std::vector<Box> randomBoxes(size_t count, double extent, double maxSide, uint32_t firstId,
                             std::mt19937& random) {
  std::uniform_real_distribution<double> position(0.0, extent);
  std::uniform_real_distribution<double> side(0.0, maxSide);
  std::vector<Box> boxes(count);
  for (size_t i = 0; i < count; ++i) {
    Box& b = boxes[i];
    for (int k = 0; k < 2; ++k) {
      b.low[k] = position(random);
      b.high[k] = b.low[k] + side(random);
    }
    b.id = firstId + uint32_t(i);
  }
  return boxes;
}

// Edges count in both modes, so a box that only touches the window intersects it.
std::vector<uint32_t> bruteForce(const std::vector<Box>& boxes, const Geo_Region& window,
                                 bool containment) {
  std::vector<uint32_t> ids;
  for (const Box& b : boxes) {
    bool hit = true;
    for (uint32_t k = 0; k < 2; ++k) {
      if (containment)
        hit = hit && window.getLow(k) <= b.low[k] && b.high[k] <= window.getHigh(k);
      else
        hit = hit && window.getLow(k) <= b.high[k] && b.low[k] <= window.getHigh(k);
    }
    if (hit) ids.push_back(b.id);
  }
  std::sort(ids.begin(), ids.end());
  return ids;
}

namespace {

uint32_t collect(uintptr_t a, uintptr_t, uintptr_t, uintptr_t, ITC_Shape*, uint32_t id,
                 const uint8_t* data, uint32_t length) {
  auto* result = reinterpret_cast<QueryResult*>(a);
  result->ids.push_back(id);
  result->data.emplace_back(data, data + length);
  return 0;
}

uint32_t descend(uintptr_t, uintptr_t, uintptr_t, ITC_Shape*) { return 1; }

}  // namespace

QueryResult query(ITC_SpatialIndex& tree, const Geo_Region& window, bool containment) {
  QueryResult result;
  auto a = reinterpret_cast<uintptr_t>(&result);
  if (containment)
    tree.containsWhatQuery(collect, descend, a, 0, 0, 0, window);
  else
    tree.intersectsWithQuery(collect, descend, a, 0, 0, 0, window);
  // Only the ids are sorted; data keeps the order of the visits, so the two do not pair up by
  // index.
  std::sort(result.ids.begin(), result.ids.end());
  return result;
}

Bytes entryData(uint32_t id) {
  // Every seventh id has no data, which covers empty entries. Others get the id, low byte first,
  // and a remainder: 300 gives 44, 1, 0, 0, 49.
  if (id % 7 == 0) return {};
  return Bytes{uint8_t(id), uint8_t(id >> 8), uint8_t(id >> 16), uint8_t(id >> 24),
               uint8_t(id % 251)};
}

TreeFiles::TreeFiles(RTREE_TYPE variant, uint32_t capacity, double fillFactor) {
  tree.reset(Geo_CreateRTree(storage.get(), fillFactor, capacity, capacity, 2, variant, indexId));
}

void TreeFiles::make(Geo_PropSet properties) {
  // The old tree goes before a new one is made on the same storage.
  tree.reset();
  tree.reset(Geo_MakeCacheRTree(*storage, properties));
  const Geo_Variant id = properties.getProperty("IndexIdentifier");
  indexId =
      id.m_varType == Geo_Variant::VT_LONG ? uint32_t(id.m_val.lVal) : uint32_t(id.m_val.llVal);
}

void TreeFiles::reopen() {
  storage->flush();
  tree.reset();
  storage.reset();
  storage.reset(Geo_OpenBlockManager(base.c_str()));
  uint32_t id = 1;
  storage->getExtra(id, 0);
  tree.reset(Geo_OpenRTree(storage.get(), id));
}

void TreeFiles::insert(const Box& box) {
  Bytes data = entryData(box.id);
  tree->insertData(uint32_t(data.size()), data.data(), box.region(), box.id);
}

bool TreeFiles::remove(const Box& box) { return tree->deleteData(box.region(), box.id); }

Geo_Statistics TreeFiles::stats() {
  ITC_Statistics* copy = nullptr;
  tree->copyStatistics(&copy);
  Geo_Statistics result = *static_cast<Geo_Statistics*>(copy);
  // The copy belongs to the caller, so it is deleted once its value is taken.
  delete copy;
  return result;
}
