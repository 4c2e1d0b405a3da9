/*
 * Puts a node cache between the R-tree's algorithms and its storage by overriding the base tree's
 * node calls. readNode answers from m_cache or fills it; storeNode writes at once and keeps the
 * node itself or a copy under its id. m_leafTurns orders the cached leaves by last use and bounds
 * their number, while branches stay. m_keptBytes is a second cache, of byte forms for queries,
 * which has to follow stores and removals too.
 */
#include "index/geo_cache_rtree.h"

#include "index/geo_rtree_node.h"

#include <algorithm>
#include <cstring>
#include <vector>

Geo_CacheRTree::Geo_CacheRTree(ITC_StorageManager& storage, Geo_PropSet& properties)
    : Geo_RTree(storage, properties) {}

Geo_CacheRTree::~Geo_CacheRTree() {
  try {
    flushNodeCache();
  } catch (...) {
    // The cached copies hold the bytes last written, so a rewrite that
    // fails here loses nothing; a destructor must not throw.
  }
}

Geo_NodePtr Geo_CacheRTree::copyOf(const Geo_RTreeNode& node) {
  const bool branch = node.isBranch();
  Geo_ObjectPool<Geo_RTreeNode>& pool = branch ? m_indexPool : m_leafPool;
  Geo_NodePtr copy = pool.acquire(false);
  if (copy)
    *copy = node;
  else if (branch)
    copy = Geo_NodePtr(new Geo_RTreeBranch(node), &pool);
  else {
    copy = Geo_NodePtr(new Geo_RTreeLeaf(this, -1), &pool);
    *copy = node;
  }
  return copy;
}

void Geo_CacheRTree::dropCache() {
  m_cache.clear();
  m_leafTurns.clear();
  m_keptBytes.clear();
  m_hits = 0;
}

// Expects nothing cached under the id, as storeNode and readNode see to: the turn of an older leaf
// would be left in m_leafTurns.
void Geo_CacheRTree::keep(int32_t id, const Geo_NodePtr& node) {
  Cached& cached = m_cache[id];
  cached.node = node;
  cached.leafTurn = m_leafTurns.end();
  if (node->isBranch()) return;
  cached.leafTurn = m_leafTurns.insert(m_leafTurns.end(), id);
  // The new leaf is at the back, so at 1025 leaves the front one goes, not the one just added.
  if (m_leafTurns.size() > kCachedLeaves) forget(m_cache.find(m_leafTurns.front()));
}

void Geo_CacheRTree::forget(CacheMap::iterator it) {
  if (it->second.leafTurn != m_leafTurns.end()) m_leafTurns.erase(it->second.leafTurn);
  m_cache.erase(it);
}

void Geo_CacheRTree::insertData(uint32_t length, const uint8_t* data, const ITC_Shape& shape,
                                uint32_t id) {
  try {
    Geo_RTree::insertData(length, data, shape, id);
  } catch (...) {
    // Nodes are changed in place, so a cached one may hold changes that were not stored;
    // flushNodeCache would later write such a branch.
    dropCache();
    throw;
  }
}

bool Geo_CacheRTree::deleteData(const ITC_Shape& shape, uint32_t id) {
  try {
    return Geo_RTree::deleteData(shape, id);
  } catch (...) {
    dropCache();
    throw;
  }
}

uint32_t Geo_CacheRTree::storeNode(Geo_RTreeNode& node) {
  auto it = m_cache.find(node.getIdentifier());
  const bool cached = it != m_cache.end();
  if (cached) ++m_hits;
  if (cached && it->second.node.get() == &node) {
    // Changed in place: its bytes are written, nothing is copied. A
    // failed write leaves a node the storage does not hold.
    try {
      return storeAndFollow(node);
    } catch (...) {
      forget(it);
      throw;
    }
  }
  // Another object under a cached id (a split half, a new or shrunk
  // root), or a new node: the cache takes a copy, which costs less than
  // reading the node back from pages the data file has only just grown by.
  if (cached) forget(it);
  // Copied before the store, so a copy that fails leaves the storage unwritten. The copy then
  // takes the id the store returned, which a new node lacks until then.
  Geo_NodePtr copy = copyOf(node);
  const uint32_t id = storeAndFollow(node);
  copy->setIdentifier(int32_t(id));
  keep(int32_t(id), copy);
  return id;
}

uint32_t Geo_CacheRTree::storeAndFollow(Geo_RTreeNode& node) {
  // Taken first, as a failed store returns no id; a negative one has no kept bytes to forget.
  const int32_t before = node.getIdentifier();
  try {
    const uint32_t id = Geo_RTree::storeNode(node);
    m_keptBytes.stored(id, m_nodeBytes.data(), node.getByteSize());
    return id;
  } catch (...) {
    // What the storage holds of the node is not known.
    if (before >= 0) m_keptBytes.forget(uint32_t(before));
    throw;
  }
}

uint32_t Geo_CacheRTree::copyNodeBytes(uint32_t id) {
  uint32_t length = 0;
  if (const uint8_t* kept = m_keptBytes.find(id, length)) {
    // The buffer may stay longer than this node, so the returned length tells where the node ends.
    if (m_queryBytes.size() < length) m_queryBytes.resize(length);
    std::memcpy(m_queryBytes.data(), kept, length);
    return length;
  }
  length = Geo_RTree::copyNodeBytes(id);
  queryNode(length);  // only a sound node is kept
  m_keptBytes.keep(id, m_queryBytes.data(), length);
  return length;
}

void Geo_CacheRTree::readNode(Geo_NodePtr& out, uint32_t id) {
  auto it = m_cache.find(int32_t(id));
  if (it != m_cache.end()) {
    ++m_hits;
    Cached& cached = it->second;
    // A leaf used again moves to the back; splice relinks its list element, so the iterator in
    // leafTurn stays valid.
    if (cached.leafTurn != m_leafTurns.end())
      m_leafTurns.splice(m_leafTurns.end(), m_leafTurns, cached.leafTurn);
    out = cached.node;
    return;
  }
  Geo_NodePtr node;
  Geo_RTree::readNode(node, id);
  keep(int32_t(id), node);
  out = node;
}

void Geo_CacheRTree::removeNode(Geo_RTreeNode& node) {
  // Both caches let go first: were the id given to a new node later, a stale entry would answer
  // for it.
  auto it = m_cache.find(node.getIdentifier());
  if (it != m_cache.end()) forget(it);
  m_keptBytes.forget(uint32_t(node.getIdentifier()));
  Geo_RTree::removeNode(node);
}

void Geo_CacheRTree::flushNodeCache() {
  std::vector<int32_t> ids;
  ids.reserve(m_cache.size());
  for (const auto& [id, cached] : m_cache)
    if (cached.node->isBranch()) ids.push_back(id);
  std::sort(ids.begin(), ids.end());
  // The base call leaves m_cache and the hits alone; if a write throws, dropCache is not reached
  // and the nodes stay cached.
  for (int32_t id : ids) Geo_RTree::storeNode(*m_cache.at(id).node);
  dropCache();
}

ITC_SpatialIndex* Geo_MakeCacheRTree(ITC_StorageManager& storage, Geo_PropSet& properties) {
  return new Geo_CacheRTree(storage, properties);
}

ITC_SpatialIndex* Geo_CreateRTree(ITC_StorageManager* storage, double fillFactor,
                                  uint32_t indexCapacity, uint32_t leafCapacity, uint32_t dimension,
                                  uint32_t treeVariant, uint32_t& indexId) {
  Geo_PropSet properties;
  properties.setProperty("FillFactor", Geo_Variant::ofDouble(fillFactor));
  properties.setProperty("IndexCapacity", Geo_Variant::ofULong(indexCapacity));
  properties.setProperty("LeafCapacity", Geo_Variant::ofULong(leafCapacity));
  properties.setProperty("Dimension", Geo_Variant::ofULong(dimension));
  properties.setProperty("TreeVariant", Geo_Variant::ofLong(int32_t(treeVariant)));
  ITC_SpatialIndex* tree = Geo_MakeCacheRTree(*storage, properties);
  // The tree took the properties by reference, and the id of its header is read back from them.
  indexId = uint32_t(properties.getProperty("IndexIdentifier").m_val.llVal);
  return tree;
}

ITC_SpatialIndex* Geo_OpenRTree(ITC_StorageManager* storage, uint32_t indexId) {
  Geo_PropSet properties;
  // Widened through int32_t to keep the sign: 0xFFFFFFFF is passed as -1, not 4294967295.
  properties.setProperty("IndexIdentifier", Geo_Variant::ofLongLong(int64_t(int32_t(indexId))));
  return Geo_MakeCacheRTree(*storage, properties);
}
