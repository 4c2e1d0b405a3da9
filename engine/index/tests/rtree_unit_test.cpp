// The tree's parts and rules one at a time: hand-worked split and
// reinsertion numbers, the header record, corrupt nodes, the node cache,
// the busy flag, pruning and the property checks.

#include "index/geo_rtree_exception.h"
#include "index/geo_rtree_node.h"
#include "rtree_test_util.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

Geo_RTree& asTree(TreeFiles& f) { return static_cast<Geo_RTree&>(*f.tree); }

uint32_t headerId(TreeFiles& f) {
  uint32_t id = 0;
  EXPECT_TRUE(f.storage->getExtra(id, 0));
  return id;
}

uint32_t u32At(const Bytes& b, size_t at) {
  uint32_t v;
  std::memcpy(&v, b.data() + at, 4);
  return v;
}

// A copy of the bytes with the 32-bit word at `at` replaced.
Bytes withU32At(Bytes b, size_t at, uint32_t value) {
  std::memcpy(b.data() + at, &value, 4);
  return b;
}

// The properties of a tree of `capacity` entries a node, with one factor set.
Geo_PropSet capacityWithFactor(uint32_t capacity, const char* factor, double value) {
  Geo_PropSet ps;
  ps.setProperty("IndexCapacity", Geo_Variant::ofULong(capacity));
  ps.setProperty("LeafCapacity", Geo_Variant::ofULong(capacity));
  ps.setProperty("NearMinimumOverlapFactor", Geo_Variant::ofULong(capacity));
  ps.setProperty(factor, Geo_Variant::ofDouble(value));
  return ps;
}

TEST(RStarDistribution, MinimumAndCountStayWithinTheEntries) {
  struct Case {
    uint32_t capacity;
    double factor;
    uint32_t minimum;
    uint32_t distributions;
  } cases[] = {
      {25, 0.4, 10, 8},  // the layers' trees
      {25, 0.6, 13, 2},  // floor(26 x 0.6) = 15 would leave -2 distributions
      {4, 0.1, 2, 3},    // floor(5 x 0.1) = 0 would reach past the last entry
      {4, 0.3, 2, 3},    // floor(5 x 0.3) = 1 likewise
      {100, 0.4, 40, 23},
      {0xFFFFFFFE, 0.6, 0x80000000, 1},  // capacity + 2 and 2m would wrap in 32 bits
  };
  for (const Case& c : cases) {
    Geo_RTree::SplitDistribution d = Geo_RTree::rstarDistribution(c.capacity, c.factor);
    EXPECT_EQ(d.minimum, c.minimum) << c.capacity << " " << c.factor;
    EXPECT_EQ(d.distributions, c.distributions) << c.capacity << " " << c.factor;
  }
}

TEST(RStarSplit, FactorsThatWouldWrapStillIndexCorrectly) {
  struct Case {
    uint32_t capacity;
    double splitFactor;
  } cases[] = {{25, 0.6}, {25, 0.95}, {4, 0.1}, {6, 0.9}};
  for (const Case& c : cases) {
    TreeFiles f(capacityWithFactor(c.capacity, "SplitDistributionFactor", c.splitFactor));
    std::mt19937 random(7);
    std::vector<Box> boxes = randomBoxes(2000, 1000.0, 10.0, 1, random);
    for (const Box& b : boxes) f.tree->insertData(0, nullptr, b.region(), b.id);
    ASSERT_TRUE(f.tree->checkConsistency()) << c.capacity << " " << c.splitFactor;
    Box w{{100, 100}, {600, 500}, 0};
    EXPECT_EQ(query(*f.tree, w.region(), false).ids, bruteForce(boxes, w.region(), false));
  }
}

TEST(ForcedReinsert, AtCapacity25SevenNearestGoAndNineteenStay) {
  TreeFiles f(RSTAR, 25, 0.5);
  Geo_RTreeLeaf leaf(&asTree(f), -1);
  // Entries on a diagonal: the node centre is (12.5, 12.5) before the new
  // entry (25, 25) arrives.
  for (int i = 0; i < 25; ++i) {
    double low[2] = {double(i), double(i)}, high[2] = {i + 1.0, i + 1.0};
    leaf.addChild(0, nullptr, Geo_Region(low, high, 2), i);
  }
  double low[2] = {25, 25}, high[2] = {26, 26};
  std::vector<uint32_t> reinsert, keep;
  leaf.selectForReinsert(0, nullptr, Geo_Region(low, high, 2), 25, reinsert, keep);
  ASSERT_EQ(reinsert.size(), 7u);
  ASSERT_EQ(keep.size(), 19u);
  // The nearest to the centre go, not the farthest (kept as the stored
  // trees were built): entries 9 to 15, centres 9.5 to 15.5.
  std::vector<uint32_t> sorted = reinsert;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted, (std::vector<uint32_t>{9, 10, 11, 12, 13, 14, 15}));
  EXPECT_EQ(reinsert.front(), 12u);  // nearest first
}

TEST(ForcedReinsert, ASmallFactorStillMovesOneEntry) {
  TreeFiles f(capacityWithFactor(4, "ReinsertFactor", 0.1));  // floor(5 x 0.1) = 0
  std::mt19937 random(3);
  std::vector<Box> boxes = randomBoxes(3000, 1000.0, 10.0, 1, random);
  for (const Box& b : boxes) f.tree->insertData(0, nullptr, b.region(), b.id);
  ASSERT_TRUE(f.tree->checkConsistency());
  Box all{{-1, -1}, {2000, 2000}, 0};
  EXPECT_EQ(query(*f.tree, all.region(), false).ids.size(), boxes.size());
}

TEST(TreeHeader, NewTreeHeaderIs65BytesAndFollowsEveryChange) {
  TreeFiles f(RSTAR, 25, 0.5);
  uint32_t id = headerId(f);
  EXPECT_EQ(id, f.indexId);
  Bytes h = storedEntry(*f.storage, id);
  ASSERT_EQ(h.size(), 65u);
  EXPECT_EQ(u32At(h, 4), uint32_t(RSTAR));
  double fill;
  std::memcpy(&fill, h.data() + 8, 8);
  EXPECT_EQ(fill, 0.5);
  EXPECT_EQ(u32At(h, 16), 25u);
  EXPECT_EQ(u32At(h, 20), 25u);
  EXPECT_EQ(u32At(h, 24), 32u);  // the default factor stays above the capacities
  EXPECT_EQ(u32At(h, 44), 2u);
  EXPECT_EQ(h[48], 1);
  EXPECT_EQ(u32At(h, 49), 1u);  // nodes
  EXPECT_EQ(u32At(h, 53), 0u);  // data
  EXPECT_EQ(u32At(h, 57), 1u);  // height
  EXPECT_EQ(u32At(h, 61), 1u);  // nodes in level 0

  std::mt19937 random(5);
  std::vector<Box> boxes = randomBoxes(300, 1000.0, 10.0, 1, random);
  for (const Box& b : boxes) f.insert(b);
  h = storedEntry(*f.storage, id);
  uint32_t height = u32At(h, 57);
  EXPECT_EQ(h.size(), 61 + 4 * height);
  EXPECT_GE(height, 2u);
  EXPECT_EQ(u32At(h, 53), 300u);
  Geo_Statistics s = f.stats();
  EXPECT_EQ(u32At(h, 49), s.getNodeCount());
  for (uint32_t level = 0; level < height; ++level)
    EXPECT_EQ(u32At(h, 61 + 4 * level), s.getNodesInLevel(level));
}

TEST(TreeDelete, ABoxOffBy1e12IsNotDeletedButTheHeaderIsWritten) {
  TreeFiles f(RSTAR, 25, 0.5);
  Box b{{10, 20}, {30, 40}, 77};
  f.insert(b);
  Box off = b;
  off.high[0] += 1e-12;
  uint32_t writes = f.stats().getWrites();
  EXPECT_FALSE(f.remove(off));
  Box otherId = b;
  otherId.id = 78;
  EXPECT_FALSE(f.remove(otherId));
  EXPECT_EQ(f.stats().getWrites(), writes);  // no node written
  EXPECT_EQ(u32At(storedEntry(*f.storage, headerId(f)), 53), 1u);
  EXPECT_TRUE(f.remove(b));
  EXPECT_EQ(u32At(storedEntry(*f.storage, headerId(f)), 53), 0u);
  ITC_Shape* root = nullptr;
  f.tree->getRootShape(&root);
  EXPECT_EQ(root, nullptr);
}

TEST(NodeCache, SecondReadOfANodeIsAHitAndTheLeafUsedLongestAgoGoesFirst) {
  TreeFiles f(RSTAR, 4, 0.5);
  std::mt19937 random(11);
  const std::vector<Box> boxes = randomBoxes(5000, 1000.0, 10.0, 1, random);
  for (const Box& b : boxes) f.insert(b);
  Geo_CacheRTree& cache = f.cache();
  cache.flushNodeCache();
  EXPECT_EQ(cache.getCacheHits(), 0u);

  uint32_t rootId = 0;
  {
    Bytes h = storedEntry(*f.storage, headerId(f));
    rootId = u32At(h, 0);
  }
  uint32_t reads = f.stats().getReads();
  Geo_NodePtr first, second;
  cache.readNode(first, rootId);
  ASSERT_TRUE(first->isBranch());
  EXPECT_EQ(f.stats().getReads(), reads + 1);
  EXPECT_EQ(cache.getCacheHits(), 0u);
  cache.readNode(second, rootId);
  EXPECT_EQ(f.stats().getReads(), reads + 1);  // from the cache
  EXPECT_EQ(cache.getCacheHits(), 1u);
  EXPECT_EQ(first.get(), second.get());  // the cached node itself, no copy

  // Every leaf id, in tree order.
  std::vector<uint32_t> leaves;
  std::vector<uint32_t> pending{rootId};
  while (!pending.empty()) {
    Geo_NodePtr node;
    cache.readNode(node, pending.back());
    pending.pop_back();
    for (uint32_t i = 0; i < node->getChildCount() && node->isBranch(); ++i)
      (node->getLevel() == 1 ? leaves : pending).push_back(uint32_t(node->getChildId(i)));
  }
  ASSERT_GT(leaves.size(), Geo_CacheRTree::kCachedLeaves + 1);
  cache.flushNodeCache();

  // A leaf read again is the same node; reading kCachedLeaves others
  // after it lets it go, while the one used in between stays.
  Geo_NodePtr leaf, again;
  cache.readNode(leaf, leaves[0]);
  cache.readNode(leaf, leaves[1]);
  uint32_t hits = cache.getCacheHits();
  reads = f.stats().getReads();
  cache.readNode(again, leaves[1]);
  EXPECT_EQ(again.get(), leaf.get());
  EXPECT_EQ(cache.getCacheHits(), hits + 1);
  EXPECT_EQ(f.stats().getReads(), reads);
  for (size_t i = 2; i < Geo_CacheRTree::kCachedLeaves + 1; ++i) {
    cache.readNode(leaf, leaves[i]);
    if (i == 100) cache.readNode(leaf, leaves[1]);
  }
  reads = f.stats().getReads();
  cache.readNode(leaf, leaves[1]);
  EXPECT_EQ(f.stats().getReads(), reads);
  cache.readNode(leaf, leaves[0]);
  EXPECT_EQ(f.stats().getReads(), reads + 1);

  // The leaves held are what the storage holds.
  EXPECT_EQ(query(*f.tree, Box{{-1, -1}, {2000, 2000}, 0}.region(), false).ids,
            bruteForce(boxes, Box{{-1, -1}, {2000, 2000}, 0}.region(), false));
}

// A branch is changed where the cache keeps it: storing it writes its
// bytes and keeps the same node, with no copy made. A change left unstored
// by an insertion that fails is forgotten with the whole cache: the next
// read gives the node as stored.
TEST(NodeCache, ABranchIsStoredInPlaceAndAFailedInsertionForgetsTheCache) {
  TreeFiles f(RSTAR, 4, 0.5);
  std::mt19937 random(17);
  for (const Box& b : randomBoxes(100, 1000.0, 10.0, 1, random)) f.insert(b);
  f.cache().flushNodeCache();

  Geo_CacheRTree& cache = f.cache();
  const uint32_t rootId = u32At(storedEntry(*f.storage, headerId(f)), 0);
  Geo_NodePtr root;
  cache.readNode(root, rootId);
  ASSERT_TRUE(root->isBranch());
  const Bytes before = bytesOf(*root);
  const uint32_t writes = f.stats().getWrites();
  ASSERT_GT(root->getChildCount(), 2u);
  root->removeChild(0);
  EXPECT_EQ(cache.storeNode(*root), rootId);
  EXPECT_EQ(f.stats().getWrites(), writes + 1);
  EXPECT_EQ(storedEntry(*f.storage, rootId), bytesOf(*root));
  Geo_NodePtr again;
  cache.readNode(again, rootId);
  EXPECT_EQ(again.get(), root.get());

  // An unstored change, then an insertion that fails.
  again->removeChild(0);
  const Bytes stored = storedEntry(*f.storage, rootId);
  const double low[3] = {0, 0, 0}, high[3] = {1, 1, 1};
  EXPECT_THROW(f.tree->insertData(0, nullptr, Geo_Region(low, high, 3), 1000), Geo_RTree_Exception);
  Geo_NodePtr reread;
  cache.readNode(reread, rootId);
  EXPECT_NE(reread.get(), root.get());
  EXPECT_EQ(bytesOf(*reread), stored);
  EXPECT_NE(bytesOf(*reread), before);
}

uint32_t KeepEntry(uintptr_t, uintptr_t, uintptr_t, uintptr_t, ITC_Shape*, uint32_t, const uint8_t*,
                   uint32_t) {
  return 0;
}
// Descends after spoiling the region it is handed.
uint32_t SpoilAndDescend(uintptr_t, uintptr_t, uintptr_t, ITC_Shape* shape) {
  dynamic_cast<Geo_Region&>(*shape).makeInverted(2);
  return 1;
}

// Inserts count random boxes, then removes every step-th of them; the
// boxes inserted.
std::vector<Box> insertThenRemoveEvery(TreeFiles& f, size_t count, uint32_t seed, size_t step) {
  std::mt19937 random(seed);
  std::vector<Box> boxes = randomBoxes(count, 1000.0, 10.0, 1, random);
  for (const Box& b : boxes) f.insert(b);
  for (size_t i = 0; i < boxes.size(); i += step) EXPECT_TRUE(f.remove(boxes[i]));
  return boxes;
}

// Every entry's bytes as the independent reader finds them after a flush.
std::vector<std::string> storedEntries(TreeFiles& f) {
  f.storage->flush();
  ReaderRun run = runGdxReader(f.base);
  EXPECT_EQ(run.status, 0) << run.errors;
  std::vector<std::string> data;
  for (const std::string& line : run.lines)
    if (line.rfind("data ", 0) == 0) data.push_back(line);
  return data;
}

// Insertions, deletions and queries only look at the branches they pass:
// the cache keeps the bytes last stored, so rewriting every cached node
// leaves every entry as it was, even after node callbacks that change the
// regions they are handed.
TEST(NodeCache, OperationsLeaveTheCachedNodesAsLastStored) {
  TreeFiles f(RSTAR, 6, 0.5);
  insertThenRemoveEvery(f, 3000, 19, 3);
  const Geo_Region window = Box{{100, 100}, {700, 700}, 0}.region();
  f.tree->intersectsWithQuery(KeepEntry, SpoilAndDescend, 0, 0, 0, 0, window);
  f.tree->containsWhatQuery(KeepEntry, SpoilAndDescend, 0, 0, 0, 0, window);
  ITC_Shape* root = nullptr;
  f.tree->getRootShape(&root);
  delete root;

  const std::vector<std::string> stored = storedEntries(f);
  f.cache().flushNodeCache();
  EXPECT_EQ(storedEntries(f), stored);
  EXPECT_TRUE(f.tree->checkConsistency());
}

TEST(NodeCache, DestroyingAndReopeningReadsEveryEntryBack) {
  TreeFiles f(RSTAR, 25, 0.5);
  const std::vector<Box> boxes = insertThenRemoveEvery(f, 5000, 13, 4);
  f.reopen();
  ASSERT_TRUE(f.tree->checkConsistency());
  QueryResult all = query(*f.tree, Box{{-1, -1}, {2000, 2000}, 0}.region(), false);
  std::vector<uint32_t> expected;
  for (size_t i = 0; i < boxes.size(); ++i)
    if (i % 4 != 0) expected.push_back(boxes[i].id);
  ASSERT_EQ(all.ids, expected);
  // Data in report order: ask again, keeping each report's id with its data.
  struct Seen {
    std::vector<std::pair<uint32_t, Bytes>> entries;
  } seen;
  f.tree->intersectsWithQuery(
      [](uintptr_t a, uintptr_t, uintptr_t, uintptr_t, ITC_Shape*, uint32_t id, const uint8_t* data,
         uint32_t length) -> uint32_t {
        reinterpret_cast<Seen*>(a)->entries.emplace_back(id, Bytes(data, data + length));
        return 0;
      },
      [](uintptr_t, uintptr_t, uintptr_t, ITC_Shape*) -> uint32_t { return 1; },
      reinterpret_cast<uintptr_t>(&seen), 0, 0, 0, Box{{-1, -1}, {2000, 2000}, 0}.region());
  for (const auto& [id, data] : seen.entries) ASSERT_EQ(data, entryData(id)) << id;
}

// Small nodes split at every few insertions and condense at every few
// deletions: after each single change every node's MBR is the union of its
// entries and equals its entry in the parent, and the counts per level add
// up, whatever the variant.
TEST(NodeBoxes, EveryInsertionAndDeletionLeavesTheBoxesExact) {
  for (RTREE_TYPE variant : {LINEAR, QUADRATIC, RSTAR}) {
    SCOPED_TRACE(variant);
    TreeFiles f(variant, 4, 0.5);
    std::mt19937 random(23);
    const std::vector<Box> boxes = randomBoxes(400, 1000.0, 30.0, 1, random);
    for (const Box& b : boxes) {
      f.insert(b);
      ASSERT_TRUE(f.tree->checkConsistency()) << "after inserting " << b.id;
    }
    EXPECT_GT(f.stats().getTreeHeight(), 3u);
    for (size_t i = 0; i < boxes.size(); i += 2) {
      ASSERT_TRUE(f.remove(boxes[i]));
      ASSERT_TRUE(f.tree->checkConsistency()) << "after removing " << boxes[i].id;
    }
    f.reopen();
    EXPECT_TRUE(f.tree->checkConsistency());
    const Geo_Region all = Box{{-1, -1}, {2000, 2000}, 0}.region();
    std::vector<Box> left;
    for (size_t i = 1; i < boxes.size(); i += 2) left.push_back(boxes[i]);
    EXPECT_EQ(query(*f.tree, all, false).ids, bruteForce(left, all, false));
  }
}

// A leaf below the root with room for one more entry, or kNoLeaf.
constexpr uint32_t kNoLeaf = UINT32_MAX;
uint32_t leafWithRoom(Geo_RTree& tree, uint32_t id, uint32_t capacity) {
  Geo_NodePtr node;
  tree.readNode(node, id);
  if (!node->isBranch()) return node->getChildCount() < capacity ? id : kNoLeaf;
  for (uint32_t i = 0; i < node->getChildCount(); ++i) {
    uint32_t leaf = leafWithRoom(tree, uint32_t(node->getChildId(i)), capacity);
    if (leaf != kNoLeaf) return leaf;
  }
  return kNoLeaf;
}

uint32_t recordId(uintptr_t a, uintptr_t, uintptr_t, uintptr_t, ITC_Shape*, uint32_t id,
                  const uint8_t*, uint32_t) {
  reinterpret_cast<std::vector<uint32_t>*>(a)->push_back(id);
  return 0;
}

uint32_t alwaysDescend(uintptr_t, uintptr_t, uintptr_t, ITC_Shape*) { return 1; }

// Each corrupt leaf goes through both readers of a leaf: the node loader,
// and a query, which tests the leaves below an index node in place.
TEST(NodeLoading, CorruptLeavesAreRefusedByTheLoaderAndTheQuery) {
  TreeFiles f(RSTAR, 4, 0.5);
  std::mt19937 random(23);
  std::vector<Box> boxes = randomBoxes(300, 1000.0, 10.0, 1, random);
  for (const Box& b : boxes) f.insert(b);
  Geo_RTree& tree = asTree(f);
  const uint32_t rootId = u32At(storedEntry(*f.storage, headerId(f)), 0);
  const uint32_t leafId = leafWithRoom(tree, rootId, 4);
  ASSERT_NE(leafId, kNoLeaf);
  ASSERT_NE(leafId, rootId);
  Bytes good = storedEntry(*f.storage, leafId);
  uint32_t count = u32At(good, 8);
  ASSERT_GE(count, 2u);
  ASSERT_LT(u32At(good, 12 + 32 + 4), good.size());  // the first entry's data length

  struct Case {
    const char* what;
    Bytes bytes;
  } cases[] = {
      {"kind 3", withU32At(good, 0, 3)},
      {"shorter than the kind", Bytes{2, 0}},
      {"leaf kind with a level", withU32At(good, 4, 1)},
      {"count above the capacity", withU32At(good, 8, 5)},
      {"count past the bytes", withU32At(good, 8, count + 1)},
      {"data length past the bytes", withU32At(good, 12 + 32 + 4, uint32_t(good.size()))},
      {"data length near 2^31", withU32At(good, 12 + 32 + 4, 0x7FFFFFFF)},
      {"last entry cut short", Bytes(good.begin(), good.end() - 32 - 1)},
      {"cut before the node MBR", Bytes(good.begin(), good.end() - 8)},
  };
  Geo_Region everything = Box{{-1, -1}, {2000, 2000}, 0}.region();
  for (const Case& c : cases) {
    uint32_t id = leafId;
    f.storage->storeByteArray(id, uint32_t(c.bytes.size()), c.bytes.data());
    // Written behind the tree's back: the leaf it keeps is let go.
    f.cache().flushNodeCache();
    Geo_NodePtr node;
    ThrownIndexError loaded = thrownBy([&] { tree.readNode(node, leafId); });
    EXPECT_TRUE(loaded.thrown) << c.what;
    EXPECT_EQ(loaded.code, GEO_INDEX_BAD_STATE) << c.what;
    EXPECT_FALSE(node) << c.what;
    std::vector<uint32_t> got;
    ThrownIndexError queried = thrownBy([&] {
      f.tree->intersectsWithQuery(recordId, alwaysDescend, reinterpret_cast<uintptr_t>(&got), 0, 0,
                                  0, everything);
    });
    EXPECT_TRUE(queried.thrown) << c.what;
    EXPECT_EQ(queried.code, GEO_INDEX_BAD_STATE) << c.what;
  }

  // Whole again: the tree is idle, the query whole, every entry's data read.
  uint32_t id = leafId;
  f.storage->storeByteArray(id, uint32_t(good.size()), good.data());
  EXPECT_EQ(query(*f.tree, everything, false).ids, bruteForce(boxes, everything, false));
  Geo_NodePtr node;
  tree.readNode(node, leafId);
  ASSERT_EQ(node->getChildCount(), count);
  for (uint32_t i = 0; i < count; ++i) {
    uint32_t length = 0;
    uint8_t* data = nullptr;
    node->getChildData(i, length, &data);
    EXPECT_EQ(Bytes(data, data + length), entryData(uint32_t(node->getChildId(i)))) << i;
  }
  EXPECT_EQ(thrownBy([&] { node->getChildId(count); }).code, GEO_INDEX_OUT_OF_BOUNDS);
}

TEST(NodeLoading, ACorruptHeaderIsRefused) {
  TreeFiles f(RSTAR, 25, 0.5);
  uint32_t id = headerId(f);
  Bytes h = storedEntry(*f.storage, id);
  // A dimension of 2^24 is more than the root node's bytes can hold: it
  // must be refused before it sizes regions of 128 MiB.
  std::vector<std::pair<size_t, uint32_t>> edits = {
      {16, 0xFFFFFFFF}, {20, 2}, {4, 7}, {44, 1}, {44, 0x01000000}, {57, 0x40000000}};
  for (auto [at, value] : edits) {
    Bytes b = h;
    std::memcpy(b.data() + at, &value, 4);
    f.storage->storeByteArray(id, uint32_t(b.size()), b.data());
    ThrownIndexError e =
        thrownBy([&] { std::unique_ptr<ITC_SpatialIndex>(Geo_OpenRTree(f.storage.get(), id)); });
    EXPECT_TRUE(e.thrown) << at;
    EXPECT_EQ(e.code, GEO_INDEX_BAD_STATE) << at;
  }
}

struct Reentry {
  ITC_SpatialIndex* tree;
  ThrownIndexError inner;
  int calls = 0;
};

TEST(BusyFlag, CallsFromInsideACallbackFailAndTheTreeIsIdleAfterwards) {
  TreeFiles f(RSTAR, 25, 0.5);
  f.insert(Box{{0, 0}, {1, 1}, 1});
  f.insert(Box{{2, 2}, {3, 3}, 2});
  Reentry r{f.tree.get(), {}};
  f.tree->intersectsWithQuery(
      [](uintptr_t a, uintptr_t, uintptr_t, uintptr_t, ITC_Shape*, uint32_t, const uint8_t*,
         uint32_t) -> uint32_t {
        auto* r = reinterpret_cast<Reentry*>(a);
        ++r->calls;
        r->inner = thrownBy([&] {
          r->tree->insertData(0, nullptr, Box{{5, 5}, {6, 6}, 9}.region(), 9);
        });
        return 0;
      },
      [](uintptr_t, uintptr_t, uintptr_t, ITC_Shape*) -> uint32_t { return 1; },
      reinterpret_cast<uintptr_t>(&r), 0, 0, 0, Box{{-1, -1}, {10, 10}, 0}.region());
  EXPECT_EQ(r.calls, 2);  // the query went on
  EXPECT_EQ(r.inner.code, GEO_INDEX_BUSY);
  EXPECT_NE(r.inner.message.find("insertData: cannot acquire an exclusive lock"),
            std::string::npos);
  f.insert(Box{{5, 5}, {6, 6}, 9});  // idle again
  EXPECT_EQ(query(*f.tree, Box{{-1, -1}, {10, 10}, 0}.region(), false).ids,
            (std::vector<uint32_t>{1, 2, 9}));

  // A stop request ends the query without counting the entry.
  uint32_t results = f.stats().getQueryResults();
  f.tree->intersectsWithQuery(
      [](uintptr_t, uintptr_t, uintptr_t, uintptr_t, ITC_Shape*, uint32_t, const uint8_t*,
         uint32_t) -> uint32_t { return 1; },
      [](uintptr_t, uintptr_t, uintptr_t, ITC_Shape*) -> uint32_t { return 1; }, 0, 0, 0, 0,
      Box{{-1, -1}, {10, 10}, 0}.region());
  EXPECT_EQ(f.stats().getQueryResults(), results);
  EXPECT_EQ(thrownBy([&] { f.tree->insertData(0, nullptr, Geo_Region(), 1); }).code,
            GEO_INDEX_BAD_ARGUMENT);
}

TEST(Queries, ANodeCallbackOfZeroSkipsSubtreesInsideTheWindowOnly) {
  TreeFiles f(RSTAR, 4, 0.5);
  std::mt19937 random(17);
  std::vector<Box> boxes = randomBoxes(500, 1000.0, 10.0, 1, random);
  for (const Box& b : boxes) f.insert(b);
  Box w{{200, 200}, {700, 700}, 0};
  QueryResult pruned;
  f.tree->intersectsWithQuery(
      [](uintptr_t a, uintptr_t, uintptr_t, uintptr_t, ITC_Shape*, uint32_t id, const uint8_t*,
         uint32_t) -> uint32_t {
        reinterpret_cast<QueryResult*>(a)->ids.push_back(id);
        return 0;
      },
      [](uintptr_t, uintptr_t, uintptr_t, ITC_Shape*) -> uint32_t { return 0; },
      reinterpret_cast<uintptr_t>(&pruned), 0, 0, 0, w.region());
  std::vector<uint32_t> all = bruteForce(boxes, w.region(), false);
  std::vector<uint32_t> inside = bruteForce(boxes, w.region(), true);
  // Every reported entry matches, and every entry crossing the border is
  // reported (its subtree crosses the border too).
  std::sort(pruned.ids.begin(), pruned.ids.end());
  EXPECT_LT(pruned.ids.size(), all.size());
  EXPECT_TRUE(std::includes(all.begin(), all.end(), pruned.ids.begin(), pruned.ids.end()));
  std::vector<uint32_t> crossing;
  std::set_difference(all.begin(), all.end(), inside.begin(), inside.end(),
                      std::back_inserter(crossing));
  EXPECT_TRUE(
      std::includes(pruned.ids.begin(), pruned.ids.end(), crossing.begin(), crossing.end()));
}

// The order the query rule gives (the last qualifying child of an index
// node first, a leaf's entries in stored order), the ids of the nodes it
// enters, found by walking the nodes one by one.
void walkInQueryOrder(Geo_CacheRTree& tree, uint32_t id, const Geo_Region& window,
                      std::vector<uint32_t>& reported, std::vector<uint32_t>& entered) {
  entered.push_back(id);
  Geo_NodePtr node;
  tree.readNode(node, id);
  if (node->isBranch()) {
    for (uint32_t i = node->getChildCount(); i-- > 0;)
      if (window.intersectsRegion(node->childMBR(i)))
        walkInQueryOrder(tree, uint32_t(node->getChildId(i)), window, reported, entered);
    return;
  }
  for (uint32_t i = 0; i < node->getChildCount(); ++i)
    if (window.intersectsRegion(node->childMBR(i)))
      reported.push_back(uint32_t(node->getChildId(i)));
}

TEST(Queries, ReportsFollowTheVisitOrderAndEachEnteredNodeIsReadOnce) {
  TreeFiles f(RSTAR, 4, 0.5);
  std::mt19937 random(19);
  for (const Box& b : randomBoxes(2000, 1000.0, 10.0, 1, random)) f.insert(b);
  Geo_CacheRTree& cache = f.cache();
  uint32_t rootId = u32At(storedEntry(*f.storage, headerId(f)), 0);
  for (const Box& w : randomBoxes(8, 900.0, 300.0, 0, random)) {
    Geo_Region window = w.region();
    std::vector<uint32_t> expected, entered;
    walkInQueryOrder(cache, rootId, window, expected, entered);
    ASSERT_FALSE(expected.empty());

    // With an empty cache every node entered is one read from storage.
    cache.flushNodeCache();
    uint32_t reads = f.stats().getReads();
    std::vector<uint32_t> got;
    f.tree->intersectsWithQuery(recordId, alwaysDescend, reinterpret_cast<uintptr_t>(&got), 0, 0, 0,
                                window);
    EXPECT_EQ(got, expected);
    EXPECT_EQ(f.stats().getReads() - reads, entered.size());
  }
}

// Every index node whose children all name the node itself: without a
// check of the child's level, the descents recurse until the stack runs
// out and the query loops for ever.
TEST(Queries, AnIndexNodeThatIsItsOwnChildIsRefusedWithTheIndexException) {
  TreeFiles f(RSTAR, 4, 0.5);
  std::mt19937 random(29);
  std::vector<Box> boxes = randomBoxes(100, 1000.0, 10.0, 1, random);
  for (const Box& b : boxes) f.insert(b);
  f.tree.reset();  // writes the cached index nodes back
  uint32_t rootId = u32At(storedEntry(*f.storage, f.indexId), 0);
  Bytes root = storedEntry(*f.storage, rootId);
  ASSERT_EQ(u32At(root, 0), 1u);  // an index node
  uint32_t count = u32At(root, 8);
  for (uint32_t i = 0; i < count; ++i) {
    size_t at = 12 + i * (16 * 2 + 8) + 32;
    std::memcpy(root.data() + at, &rootId, 4);
  }
  uint32_t id = rootId;
  f.storage->storeByteArray(id, uint32_t(root.size()), root.data());

  Geo_Region everything = Box{{-1, -1}, {2000, 2000}, 0}.region();
  const std::pair<const char*, std::function<void()>> calls[] = {
      {"query",
       [&] {
         std::vector<uint32_t> got;
         f.tree->intersectsWithQuery(recordId, alwaysDescend, reinterpret_cast<uintptr_t>(&got), 0,
                                     0, 0, everything);
       }},
      {"insert",
       [&] {
         f.insert(Box{{5, 5}, {6, 6}, 9999});
       }},
      {"delete", [&] { f.remove(boxes[0]); }},
  };
  for (const auto& [what, call] : calls) {
    f.tree.reset(Geo_OpenRTree(f.storage.get(), f.indexId));
    ThrownIndexError e = thrownBy(call);
    EXPECT_TRUE(e.thrown) << what;
    EXPECT_EQ(e.code, GEO_INDEX_BAD_STATE) << what;
  }
}

TEST(TreeProperties, RefusedPropertiesNameTheirRule) {
  struct Case {
    const char* name;
    Geo_Variant value;
    Geo_Variant variant;  // TreeVariant, or empty
    const char* text;
  } cases[] = {
      {"FillFactor", Geo_Variant::ofDouble(0.6), Geo_Variant::ofLong(QUADRATIC),
       "init_new: Property FillFactor must be in range (0.0, 0.5) for LINEAR or QUADRATIC index "
       "types"},
      {"FillFactor", Geo_Variant::ofDouble(1.0), Geo_Variant::ofLong(RSTAR),
       "init_new: Property FillFactor must be in range (0.0, 1.0) for RSTAR index type"},
      {"FillFactor", Geo_Variant::ofDouble(0.0), Geo_Variant::ofLong(LINEAR),
       "init_new: Property FillFactor was less than 0.0"},
      {"NearMinimumOverlapFactor", Geo_Variant::ofULong(0), Geo_Variant(),
       "init_new: Property NearMinimumOverlapFactor must be VT_ULONG and less than both index and "
       "leaf capacities"},
      {"Dimension", Geo_Variant::ofULong(1), Geo_Variant(),
       "init_new: Property Dimension must be greater than 1"},
      {"Dimension", Geo_Variant::ofLong(2), Geo_Variant(),
       "init_new: Property Dimension must be VT_ULONG"},
      {"TreeVariant", Geo_Variant::ofLong(3), Geo_Variant(),
       "init_new: Property TreeVariant must be VT_LONG and of RTREE_TYPE type"},
      {"IndexIdentifier", Geo_Variant::ofDouble(1), Geo_Variant(),
       "RTree: Property IndexIdentifier must be VT_LONGLONG"},
  };
  for (const Case& c : cases) {
    TreeFiles f;
    Geo_PropSet ps;
    if (c.variant.m_varType != Geo_Variant::VT_EMPTY) ps.setProperty("TreeVariant", c.variant);
    ps.setProperty(c.name, c.value);
    ThrownIndexError e = thrownBy([&] { f.make(ps); });
    EXPECT_EQ(e.code, GEO_INDEX_BAD_ARGUMENT) << c.text;
    EXPECT_NE(e.message.find(c.text), std::string::npos) << e.message;
    uint32_t nothing = 0;
    EXPECT_FALSE(f.storage->getExtra(nothing, 0)) << "nothing stored for " << c.text;
  }
}

TEST(TreeProperties, OpeningWithAnotherVariantChangesTheHeaderOnlyAtTheNextChange) {
  TreeFiles f(RSTAR, 25, 0.5);
  uint32_t id = headerId(f);
  f.storage->flush();
  Geo_PropSet ps;
  ps.setProperty("IndexIdentifier", Geo_Variant::ofLong(int32_t(id)));
  ps.setProperty("TreeVariant", Geo_Variant::ofLong(LINEAR));
  f.make(ps);
  Geo_PropSet out;
  f.tree->getTreeProperties(out);
  EXPECT_EQ(out.getProperty("TreeVariant").m_val.lVal, int32_t(LINEAR));
  EXPECT_EQ(u32At(storedEntry(*f.storage, id), 4), uint32_t(RSTAR));
  f.insert(Box{{1, 1}, {2, 2}, 1});
  EXPECT_EQ(u32At(storedEntry(*f.storage, id), 4), uint32_t(LINEAR));
}

}  // namespace
