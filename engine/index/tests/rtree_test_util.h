#pragma once
// A tree on real storage files in a temporary folder, the boxes it holds
// as a plain list for brute-force answers, and query helpers.

#include "index/geo_block_manager.h"
#include "index/geo_cache_rtree.h"
#include "index/geo_propset.h"
#include "index/geo_region.h"
#include "index_test_util.h"

#include <memory>
#include <random>
#include <vector>

struct Box {
  double low[2];
  double high[2];
  uint32_t id;
  Geo_Region region() const { return Geo_Region(low, high, 2); }
};

// Boxes of side up to maxSide in [0, extent]^2, ids from firstId upwards.
std::vector<Box> randomBoxes(size_t count, double extent, double maxSide, uint32_t firstId,
                             std::mt19937& random);

// Ids of the boxes the window intersects (or contains), ascending.
std::vector<uint32_t> bruteForce(const std::vector<Box>& boxes, const Geo_Region& window,
                                 bool containment);

struct QueryResult {
  std::vector<uint32_t> ids;  // reported ids, ascending
  std::vector<Bytes> data;    // the data of each report, in report order
};
// Runs the query through the tree's interface, passing a pointer through a
// user argument; every node callback answers descend.
QueryResult query(ITC_SpatialIndex& tree, const Geo_Region& window, bool containment);

// The data an entry with this id carries in the tests: a few bytes made
// from the id (none for ids divisible by 7).
Bytes entryData(uint32_t id);

// Storage files of 4096-byte pages in a temporary folder and a cache tree
// on them.
struct TreeFiles {
  TempFolder dir;
  std::string base = dir.join("layer");
  std::unique_ptr<ITC_StorageManager> storage{Geo_CreateBlockManager(base.c_str(), 4096)};
  std::unique_ptr<ITC_SpatialIndex> tree;
  uint32_t indexId = 0;

  // The files alone, no tree yet.
  TreeFiles() = default;
  // A tree of this kind, made as the layers make theirs.
  TreeFiles(RTREE_TYPE variant, uint32_t capacity, double fillFactor);
  // A tree made from these properties.
  explicit TreeFiles(const Geo_PropSet& properties) { make(properties); }
  // Deletes the tree, then makes one from these properties on the same
  // storage (a new one, or the one they name).
  void make(Geo_PropSet properties);
  // Flushes, deletes the tree, then the storage manager, and opens both again.
  void reopen();
  void insert(const Box& box);
  bool remove(const Box& box);
  Geo_CacheRTree& cache() { return static_cast<Geo_CacheRTree&>(*tree); }
  Geo_Statistics stats();
};
