#pragma once
// The disk-paged R-tree that indexes a vector layer's features by their
// MBRs. Nodes and one header record are entries of a storage manager; no
// node stays in memory between operations except as a pool spare (or, in
// Geo_CacheRTree, as a cached node or the bytes of a node queries read).

#include "index/geo_object_pool.h"
#include "index/geo_point.h"
#include "index/geo_region.h"
#include "index/itc_spatial_index.h"
#include "index/itc_storage_manager.h"

#include <cstdint>
#include <vector>

class Geo_RTreeNode;
class Geo_RTreeLeaf;
class Geo_RTreeBranch;
class Geo_NodeBytes;

using Geo_NodePtr = Geo_PoolPtr<Geo_RTreeNode>;
// Identifiers of the branches passed on the way down; the back is the
// nearest parent.
using Geo_PathStack = std::vector<int32_t>;
// One byte per level: 1 once a forced reinsertion happened at that level
// during the current insertion.
using Geo_OverflowTable = std::vector<uint8_t>;

class Geo_RTree : public ITC_SpatialIndex {
 public:
  // Creates a new tree on the storage manager when the set has no
  // "IndexIdentifier" (and then stores the new header id there as
  // VT_LONGLONG); otherwise opens the tree whose header has that id.
  Geo_RTree(ITC_StorageManager& storage, Geo_PropSet& properties);
  ~Geo_RTree() override;
  Geo_RTree(const Geo_RTree&) = delete;
  Geo_RTree& operator=(const Geo_RTree&) = delete;

  void insertData(uint32_t length, const uint8_t* data, const ITC_Shape& shape,
                  uint32_t id) override;
  bool deleteData(const ITC_Shape& shape, uint32_t id) override;
  void getRootShape(ITC_Shape** out) override;
  void containsWhatQuery(Geo_QueryDataFn dataFn, Geo_QueryNodeFn nodeFn, uintptr_t a, uintptr_t b,
                         uintptr_t c, uintptr_t d, const ITC_Shape& shape) override;
  void intersectsWithQuery(Geo_QueryDataFn dataFn, Geo_QueryNodeFn nodeFn, uintptr_t a, uintptr_t b,
                           uintptr_t c, uintptr_t d, const ITC_Shape& shape) override;
  void getTreeProperties(Geo_PropSet& out) override;
  bool checkConsistency() override;
  void copyStatistics(ITC_Statistics** out) override;

  // Node storage. Every node the algorithms store, read or remove passes
  // through these, so a subclass can keep copies.
  // Stores the node's byte form; a node never stored gets a new entry,
  // whose id is written into the node and returned.
  virtual uint32_t storeNode(Geo_RTreeNode& node);
  // Reads the node of that entry into a pooled leaf or branch. A node the
  // caller changes must be stored before the operation ends: it may be
  // the one a subclass keeps.
  virtual void readNode(Geo_NodePtr& out, uint32_t id);
  // Deletes the node's entry; the object is left to its holders.
  virtual void removeNode(Geo_RTreeNode& node);
  // Copies the byte form of the node of that entry into m_queryBytes,
  // grown when too short, for a query; its length. A copy from storage
  // counts as a node read.
  virtual uint32_t copyNodeBytes(uint32_t id);

  // The R* split's first distribution size m and the number of
  // distributions for a full node of this capacity. m is kept within
  // [2, (capacity + 2) / 2]: below 2 the last distribution would reach
  // past the entries, above it the count of distributions would not be
  // positive.
  struct SplitDistribution {
    uint32_t minimum;        // m: fewest entries of the first group
    uint32_t distributions;  // (capacity + 1) - 2m + 2
  };
  static SplitDistribution rstarDistribution(uint32_t capacity, double splitFactor);

  // The parameters while the property set is being checked; the tree
  // takes them only once every property was accepted.
  struct Settings {
    RTREE_TYPE variant;
    double fillFactor;
    uint32_t indexCapacity;
    uint32_t leafCapacity;
    uint32_t nearMinimumOverlapFactor;
    double splitDistributionFactor;
    double reinsertFactor;
    uint32_t dimension;
    bool tightMBRs;
    uint32_t indexPool;
    uint32_t leafPool;
    uint32_t regionPool;
    uint32_t pointPool;
  };

 private:
  friend class Geo_RTreeNode;
  friend class Geo_RTreeLeaf;
  friend class Geo_RTreeBranch;
  friend class Geo_CacheRTree;

  enum QueryType { ContainmentQuery = 1, IntersectionQuery = 2 };

  Settings settings() const;
  void apply(const Settings& settings);
  void initNew(const Geo_PropSet& properties);
  void initOld(const Geo_PropSet& properties);
  void writeHeader();
  void readHeader();

  void insertEntry(uint32_t length, uint8_t* data, const Geo_Region& mbr, int32_t id);
  void insertEntryAtLevel(uint32_t length, uint8_t* data, const Geo_Region& mbr, int32_t id,
                          uint32_t level, Geo_OverflowTable& overflow);
  bool removeEntry(const Geo_Region& mbr, int32_t id);
  // Reads the child that entry index of parent names. Its level must lie
  // below the parent's, so that every descent ends even in a damaged file
  // (a node naming itself or an ancestor as its child).
  void readChild(Geo_NodePtr& out, const Geo_RTreeNode& parent, uint32_t index);
  // The first length bytes of m_queryBytes as a node, checked as the
  // node loader checks it.
  Geo_NodeBytes queryNode(uint32_t length) const;
  void rangeQuery(Geo_QueryDataFn dataFn, Geo_QueryNodeFn nodeFn, uintptr_t a, uintptr_t b,
                  uintptr_t c, uintptr_t d, QueryType type, const ITC_Shape& shape);
  // An overflow table for one insertion: a byte for every level the tree
  // can reach during it, the old root level included when the root
  // splits while entries are being reinserted.
  Geo_OverflowTable newOverflowTable() const;

  ITC_StorageManager& m_storage;             // holds nodes and header; not owned
  uint32_t m_rootID = 0xFFFFFFFF;            // entry of the root node
  uint32_t m_headerID = 0xFFFFFFFF;          // entry of the header record
  RTREE_TYPE m_treeVariant = RSTAR;          // split and descent algorithms
  double m_fillFactor = 0.7;                 // minimum load = capacity x this
  uint32_t m_indexCapacity = 100;            // most children of an index node
  uint32_t m_leafCapacity = 100;             // most entries of a leaf
  uint32_t m_nearMinimumOverlapFactor = 32;  // R* overlap candidates
  double m_splitDistributionFactor = 0.4;    // R* split: m = (capacity + 1) x this
  double m_reinsertFactor = 0.3;             // R* reinsertion share of a full node
  uint32_t m_dimension = 2;                  // axes of every MBR
  Geo_Region m_infiniteRegion;               // inverted: start of every MBR recomputation
  Geo_Statistics m_stats;                    // counters, partly kept in the header
  bool m_tightMBRs = true;                   // shrink MBRs when entries leave
  // Regions first: nodes held by the node pools give their regions back
  // to this pool when the pools are destroyed.
  Geo_ObjectPool<Geo_Point> m_pointPool{500};
  Geo_ObjectPool<Geo_Region> m_regionPool{1000};
  Geo_ObjectPool<Geo_RTreeNode> m_indexPool{100};
  Geo_ObjectPool<Geo_RTreeNode> m_leafPool{100};
  bool m_busy = false;                // an operation is running
  std::vector<uint8_t> m_nodeBytes;   // byte form of the node being stored
  std::vector<double> m_scratch;      // coordinates of the region being loaded
  std::vector<uint8_t> m_queryBytes;  // bytes of the node a query is testing
};
