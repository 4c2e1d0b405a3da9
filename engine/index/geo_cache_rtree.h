#pragma once
// The R-tree every layer uses: it keeps each index node it writes or
// reads, so descents take the upper levels from memory, and the leaves
// used last, up to kCachedLeaves of them, as features are mostly added
// beside the ones added before. Every write still goes to the storage
// manager at once; index nodes stay until the cache is flushed or the
// tree deleted.
//
// Queries read nodes as bytes, not as node objects: the bytes of each
// node a query reads are kept too, and follow every store of the node.
//
// A node is read and changed in place: readNode hands out the cached node
// itself, and storing it writes its bytes with no copy made. Every
// operation stores each node it changes before it ends, so the cache
// holds what the storage holds; an insertion or deletion that fails
// part-way drops the cache instead, and the next reads take the nodes as
// they were stored.
//
// Shut-down order for the owner: flush the storage manager, delete the
// tree, delete the storage manager (whose destructor does not flush).

#include "index/geo_kept_node_bytes.h"
#include "index/geo_rtree.h"

#include <cstddef>
#include <list>
#include <unordered_map>

class Geo_CacheRTree : public Geo_RTree {
 public:
  // Leaves kept at most: with the layers' 25 entries a leaf, the leaves
  // round tens of thousands of recent features, in a few megabytes.
  static constexpr size_t kCachedLeaves = 1024;

  Geo_CacheRTree(ITC_StorageManager& storage, Geo_PropSet& properties);
  // Writes every cached index node once more (the bytes last written).
  ~Geo_CacheRTree() override;

  // A failure part-way drops the cache (nothing is written).
  void insertData(uint32_t length, const uint8_t* data, const ITC_Shape& shape,
                  uint32_t id) override;
  bool deleteData(const ITC_Shape& shape, uint32_t id) override;

  uint32_t storeNode(Geo_RTreeNode& node) override;
  // A cached node comes out as itself.
  void readNode(Geo_NodePtr& out, uint32_t id) override;
  void removeNode(Geo_RTreeNode& node) override;
  // From the bytes kept for queries when they hold the node; a sound
  // node read from storage is kept there.
  uint32_t copyNodeBytes(uint32_t id) override;

  // Stores every cached index node again, in ascending id order, and
  // empties the cache, the bytes kept for queries too; the hits go back
  // to 0.
  virtual void flushNodeCache();
  // storeNode and readNode calls that found their id cached.
  virtual uint32_t getCacheHits() const { return m_hits; }

 private:
  // A copy of a node, from its kind's pool when that has a spare.
  Geo_NodePtr copyOf(const Geo_RTreeNode& node);
  // Forgets every cached node without writing it.
  void dropCache();
  // Stores the node; the bytes kept for queries follow it.
  uint32_t storeAndFollow(Geo_RTreeNode& node);

  struct Cached {
    Geo_NodePtr node;                       // held here and by the code working on it
    std::list<int32_t>::iterator leafTurn;  // a leaf's place in m_leafTurns, else its end
  };
  using CacheMap = std::unordered_map<int32_t, Cached>;
  // Files the node under the id; the leaf used longest ago goes when
  // more than kCachedLeaves are kept.
  void keep(int32_t id, const Geo_NodePtr& node);
  void forget(CacheMap::iterator it);

  // Nodes by entry id; hashed, as every descent looks up each level, and
  // ordered by id only when flushed.
  CacheMap m_cache;
  std::list<int32_t> m_leafTurns;  // ids of the cached leaves, least recently used first
  uint32_t m_hits = 0;             // cache hits since the last flush
  Geo_KeptNodeBytes m_keptBytes;   // what queries read, as stored
};

// A new Geo_CacheRTree with these arguments, owned by the caller.
ITC_SpatialIndex* Geo_MakeCacheRTree(ITC_StorageManager& storage, Geo_PropSet& properties);
// A new tree on the storage manager; indexId receives its header id, which
// Geo_OpenRTree takes. The caller owns the tree and the storage manager.
ITC_SpatialIndex* Geo_CreateRTree(ITC_StorageManager* storage, double fillFactor,
                                  uint32_t indexCapacity, uint32_t leafCapacity, uint32_t dimension,
                                  uint32_t treeVariant, uint32_t& indexId);
// The stored tree whose header has this id.
ITC_SpatialIndex* Geo_OpenRTree(ITC_StorageManager* storage, uint32_t indexId);
