// The node object: construction and copying, entry access, adding and
// removing entries, insertion into a node (with forced reinsertion and
// splitting) and condensing after a removal. The byte form is in
// geo_rtree_node_bytes.cpp, the splits in geo_rtree_split.cpp.

#include "index/geo_rtree_node.h"

#include "index/geo_rtree_exception.h"

#include <algorithm>
#include <cmath>

// Keeps the entries of one R-tree node in parallel arrays and carries changes from that node up to
// the root. An insertion ends in a plain append, a forced reinsertion or a split, while a removal
// is followed by condenseTree. The ids of the ancestors arrive in a path stack whose back is the
// direct parent, and each step up pops one, so an empty path means that this node is the root.
// Nodes are stored before their parent is adjusted, as the parent's entry takes its id and MBR
// from the child.
Geo_RTreeNode::Geo_RTreeNode(Geo_RTree* tree, int32_t id, uint32_t level, uint32_t capacity)
    : m_tree(tree),
      m_capacity(capacity),
      m_level(level),
      m_identifier(id),
      m_ptrMBR(std::make_unique<Geo_PoolPtr<Geo_Region>[]>(size_t(capacity) + 1)),
      m_pIdentifier(std::make_unique<int32_t[]>(size_t(capacity) + 1)),
      m_pData(std::make_unique<uint8_t*[]>(size_t(capacity) + 1)),
      m_pDataLength(std::make_unique<uint32_t[]>(size_t(capacity) + 1)) {
  // make_unique has zeroed the arrays, so each slot starts with a null block that delete[]
  // accepts. The inverted region is the empty union, ready for the first combineRegion.
  m_nodeMBR.makeInverted(tree->m_dimension);
}

Geo_RTreeNode::~Geo_RTreeNode() {
  // The loop includes the spare slot m_capacity, which may own a block that m_children does not
  // count.
  if (m_pData)
    for (uint32_t i = 0; i <= m_capacity; ++i) delete[] m_pData[i];
}

Geo_RTreeNode& Geo_RTreeNode::operator=(const Geo_RTreeNode& other) {
  if (this == &other) return *this;
  // Blocks are freed while m_capacity still describes the old arrays; replacing the arrays first
  // would lose the pointers.
  clearEntries(m_capacity);
  if (m_capacity != other.m_capacity) {
    size_t slots = size_t(other.m_capacity) + 1;
    m_ptrMBR = std::make_unique<Geo_PoolPtr<Geo_Region>[]>(slots);
    m_pIdentifier = std::make_unique<int32_t[]>(slots);
    m_pData = std::make_unique<uint8_t*[]>(slots);
    m_pDataLength = std::make_unique<uint32_t[]>(slots);
    m_capacity = other.m_capacity;
  }
  m_tree = other.m_tree;
  m_level = other.m_level;
  m_identifier = other.m_identifier;
  m_nodeMBR = other.m_nodeMBR;
  // addChild's steps, in one loop: the cache copies a node on every read.
  for (uint32_t i = 0; i < other.m_children; ++i) {
    uint32_t length = other.m_pDataLength[i];
    uint8_t* copy = nullptr;
    if (length > 0) {
      copy = new uint8_t[length];
      std::copy(other.m_pData[i], other.m_pData[i] + length, copy);
    }
    const Geo_Region& region = *other.m_ptrMBR[i];
    setSlotRegion(i, region);
    m_pDataLength[i] = length;
    m_pData[i] = copy;
    m_pIdentifier[i] = other.m_pIdentifier[i];
    m_totalDataLength += length;
    // The count grows with each finished entry, so it covers only slots that are completely
    // filled.
    m_children = i + 1;
    m_nodeMBR.combineRegion(region);
  }
  return *this;
}

ITC_Object* Geo_RTreeNode::clone() {
  throw Geo_RTree_Exception(GEO_INDEX_NOT_SUPPORTED, "IObject::clone should never be called.");
}

void Geo_RTreeNode::getShape(ITC_Shape** out) const {
  *out = m_children > 0 ? new Geo_Region(m_nodeMBR) : nullptr;
}

int32_t Geo_RTreeNode::getChildId(uint32_t index) const {
  if (index >= m_children) throw Geo_RTree_Exception(GEO_INDEX_OUT_OF_BOUNDS, index);
  return m_pIdentifier[index];
}

void Geo_RTreeNode::getChildShape(uint32_t index, ITC_Shape** out) const {
  if (index >= m_children) throw Geo_RTree_Exception(GEO_INDEX_OUT_OF_BOUNDS, index);
  *out = new Geo_Region(*m_ptrMBR[index]);
}

void Geo_RTreeNode::getChildData(uint32_t index, uint32_t& length, uint8_t** data) const {
  if (index >= m_children) throw Geo_RTree_Exception(GEO_INDEX_OUT_OF_BOUNDS, index);
  // An entry without a block reports length 0 and leaves *data as the caller set it, so callers
  // must test the length first.
  if (m_pData[index] == nullptr) {
    length = 0;
    return;
  }
  length = m_pDataLength[index];
  *data = m_pData[index];
}

void Geo_RTreeNode::clearEntries(uint32_t last) {
  // Only blocks and lengths are cleared. The regions stay in their slots so that setSlotRegion can
  // reuse them, and m_nodeMBR is left for the caller to reset.
  for (uint32_t i = 0; i <= last && i <= m_capacity; ++i) {
    delete[] m_pData[i];
    m_pData[i] = nullptr;
    m_pDataLength[i] = 0;
  }
  m_children = 0;
  m_totalDataLength = 0;
}

void Geo_RTreeNode::recomputeMBR() {
  m_nodeMBR = m_tree->m_infiniteRegion;
  for (uint32_t i = 0; i < m_children; ++i) m_nodeMBR.combineRegion(*m_ptrMBR[i]);
}

// A missing id gives m_children, which removeChild rejects as out of bounds and condenseTree tests
// for explicitly.
uint32_t Geo_RTreeNode::findChild(int32_t id) const {
  uint32_t i = 0;
  while (i < m_children && m_pIdentifier[i] != id) ++i;
  return i;
}

void Geo_RTreeNode::setSlotRegion(uint32_t slot, const Geo_Region& region) {
  // A region the slot still holds alone is overwritten in place: copies
  // and refills of pooled nodes then cost no pool round trip per entry.
  Geo_PoolPtr<Geo_Region>& held = m_ptrMBR[slot];
  // A region that another pointer also holds must not be overwritten, or that holder would see its
  // values change; such a slot gets a fresh one from the pool.
  if (!held || !held.unique() || &*held == &region) held = m_tree->m_regionPool.acquire(true);
  *held = region;
}

void Geo_RTreeNode::placeSpare(uint32_t length, uint8_t* data, const Geo_Region& region,
                               int32_t id) {
  // Neither m_children, m_totalDataLength nor m_nodeMBR changes here, so code that has to see the
  // new entry must run its index up to and including m_capacity.
  m_pDataLength[m_capacity] = length;
  m_pData[m_capacity] = data;
  setSlotRegion(m_capacity, region);
  m_pIdentifier[m_capacity] = id;
}

void Geo_RTreeNode::addChild(uint32_t length, uint8_t* data, const Geo_Region& region, int32_t id) {
  // The slot is filled before m_children moves on, since the old count is the index of the free
  // slot.
  setSlotRegion(m_children, region);
  m_pDataLength[m_children] = length;
  m_pData[m_children] = data;
  m_pIdentifier[m_children] = id;
  m_totalDataLength += length;
  ++m_children;
  m_nodeMBR.combineRegion(region);
}

void Geo_RTreeNode::removeChild(uint32_t index) {
  if (index >= m_children) throw Geo_RTree_Exception(GEO_INDEX_OUT_OF_BOUNDS, index);
  // This extra hold keeps the region readable for the touch test below, after its slot has been
  // overwritten or reset.
  Geo_PoolPtr<Geo_Region> removed = m_ptrMBR[index];
  m_totalDataLength -= m_pDataLength[index];
  delete[] m_pData[index];
  m_pData[index] = nullptr;
  uint32_t last = m_children - 1;
  // Order is not kept: removing index 1 of 5 entries moves entry 4 into slot 1, so indexes taken
  // earlier may now name another entry.
  if (m_children > 1 && index != last) {
    m_pDataLength[index] = m_pDataLength[last];
    m_pData[index] = m_pData[last];
    m_ptrMBR[index] = m_ptrMBR[last];
    m_pIdentifier[index] = m_pIdentifier[last];
    // The block now belongs to the slot at index; leaving the pointer here too would free it
    // twice.
    m_pData[last] = nullptr;
  }
  m_pDataLength[last] = 0;
  m_ptrMBR[last].reset();
  --m_children;
  // The MBR can shrink only if the removed region reached its border, so the full recomputation is
  // skipped otherwise. Without tight MBRs it stays as large as it was until the node is empty.
  if (m_children == 0)
    m_nodeMBR = m_tree->m_infiniteRegion;
  else if (m_tree->m_tightMBRs && m_nodeMBR.touchesRegion(*removed))
    recomputeMBR();
}

bool Geo_RTreeNode::insertData(uint32_t length, uint8_t* data, const Geo_Region& region, int32_t id,
                               Geo_PathStack& path, Geo_OverflowTable& overflow) {
  Geo_RTree& tree = *m_tree;
  if (m_children < m_capacity) {
    // This must be asked before addChild, which widens the MBR so that it would contain the region
    // in every case. If it was contained already, the MBR does not grow and no ancestor needs a
    // change.
    bool contained = m_nodeMBR.containsRegion(region);
    addChild(length, data, region, id);
    tree.storeNode(*this);
    if (contained || path.empty()) return false;
    Geo_NodePtr parent;
    tree.readNode(parent, uint32_t(path.back()));
    path.pop_back();
    static_cast<Geo_RTreeBranch&>(*parent).adjustTree(*this, path);
    return true;
  }

  // A level beyond the table counts as already reinserted, so the node splits.
  if (tree.m_treeVariant == RSTAR && !path.empty() && m_level < overflow.size() &&
      overflow[m_level] == 0) {
    // The mark is set before any entry goes back in. The same table travels with the reinsertions,
    // so another full node at this level splits instead of starting a further round.
    overflow[m_level] = 1;
    std::vector<uint32_t> reinsert, keep;
    selectForReinsert(length, data, region, id, reinsert, keep);

    struct Aside {
      uint32_t length;
      uint8_t* data;
      Geo_PoolPtr<Geo_Region> region;
      int32_t id;
    };
    // Blocks and regions are held here while the slots are emptied and refilled; this includes the
    // new entry from the spare slot.
    std::vector<Aside> aside;
    aside.reserve(reinsert.size());
    for (uint32_t i : reinsert)
      aside.push_back({m_pDataLength[i], m_pData[i], m_ptrMBR[i], m_pIdentifier[i]});

    std::vector<Aside> kept;
    kept.reserve(keep.size());
    for (uint32_t i : keep)
      kept.push_back({m_pDataLength[i], m_pData[i], m_ptrMBR[i], m_pIdentifier[i]});
    // The pointers are dropped without delete[], because aside and kept carry the blocks now.
    for (uint32_t i = 0; i <= m_capacity; ++i) {
      m_pData[i] = nullptr;
      m_pDataLength[i] = 0;
      m_ptrMBR[i].reset();
    }
    m_children = 0;
    m_totalDataLength = 0;
    for (Aside& k : kept) {
      m_pDataLength[m_children] = k.length;
      m_pData[m_children] = k.data;
      m_ptrMBR[m_children] = k.region;
      m_pIdentifier[m_children] = k.id;
      m_totalDataLength += k.length;
      ++m_children;
    }
    recomputeMBR();

    // The reduced node and its ancestors are brought up to date before the reinsertions, which go
    // through the tree again and may reach the same nodes.
    tree.storeNode(*this);
    Geo_NodePtr parent;
    tree.readNode(parent, uint32_t(path.back()));
    path.pop_back();
    static_cast<Geo_RTreeBranch&>(*parent).adjustTree(*this, path);
    parent.reset();

    uint32_t level = m_level;
    size_t next = 0;
    try {
      for (; next < aside.size(); ++next) {
        Aside& a = aside[next];
        tree.insertEntryAtLevel(a.length, a.data, *a.region, a.id, level, overflow);
      }
    } catch (...) {
      // The entry whose insertion threw has already been handed over, so freeing starts after it:
      // with three entries and a failure at index 1, only the block of index 2 is freed here.
      for (++next; next < aside.size(); ++next) delete[] aside[next].data;
      throw;
    }
    return true;
  }

  Geo_NodePtr left, right;
  split(length, data, region, id, left, right);
  left->m_level = m_level;
  right->m_level = m_level;
  if (path.empty()) {
    // The root splits: its two halves move to new entries and a new
    // root takes over the root's entry, so the root id never changes.
    left->m_identifier = -1;
    right->m_identifier = -1;
    // Both halves are stored before the root gets its entries, since an identifier of -1 is
    // replaced by a real one only on storing.
    tree.storeNode(*left);
    tree.storeNode(*right);
    Geo_NodePtr root = tree.m_indexPool.acquire(false);
    if (root) {
      // A pooled node may still carry old entries, so its content, id, level and MBR are all reset
      // before use.
      root->clearEntries(root->m_capacity);
      root->m_identifier = int32_t(tree.m_rootID);
      root->m_level = m_level + 1;
      root->m_nodeMBR = tree.m_infiniteRegion;
    } else {
      root = Geo_NodePtr(new Geo_RTreeBranch(&tree, int32_t(tree.m_rootID), m_level + 1),
                         &tree.m_indexPool);
    }
    root->addChild(0, nullptr, left->m_nodeMBR, left->m_identifier);
    root->addChild(0, nullptr, right->m_nodeMBR, right->m_identifier);
    tree.storeNode(*root);
    Geo_Statistics& stats = tree.m_stats;
    // When a leaf root at level 0 splits, the counts become {2, 1} and the height 2: two leaves
    // under one new root.
    stats.m_nodesInLevel.resize(m_level + 1);
    stats.m_nodesInLevel[m_level] = 2;
    stats.m_nodesInLevel.push_back(1);
    stats.m_treeHeight = m_level + 2;
  } else {
    // The left half takes over this node's storage entry, so the parent's existing child id stays
    // valid and only the right half needs a new entry there.
    left->m_identifier = m_identifier;
    right->m_identifier = -1;
    tree.storeNode(*left);
    tree.storeNode(*right);
    Geo_NodePtr parent;
    tree.readNode(parent, uint32_t(path.back()));
    path.pop_back();
    static_cast<Geo_RTreeBranch&>(*parent).adjustTree(*left, *right, path, overflow);
  }
  return true;
}

void Geo_RTreeNode::selectForReinsert(uint32_t length, uint8_t* data, const Geo_Region& region,
                                      int32_t id, std::vector<uint32_t>& reinsert,
                                      std::vector<uint32_t>& keep) {
  placeSpare(length, data, region, id);
  Geo_PoolPtr<Geo_Point> nodeCenter = m_tree->m_pointPool.acquire(true);
  Geo_PoolPtr<Geo_Point> entryCenter = m_tree->m_pointPool.acquire(true);
  // The centre is that of the MBR without the new entry, as placeSpare does not widen it.
  m_nodeMBR.getCenter(*nodeCenter);

  std::vector<std::pair<double, uint32_t>> records(size_t(m_capacity) + 1);
  for (uint32_t i = 0; i <= m_capacity; ++i) {
    m_ptrMBR[i]->getCenter(*entryCenter);
    double distance = 0.0;
    for (uint32_t k = 0; k < m_tree->m_dimension; ++k) {
      double d = nodeCenter->getCoordinate(k) - entryCenter->getCoordinate(k);
      distance += d * d;
    }
    // Squared distances sort in the same order as distances, so no root is taken; equal ones are
    // ordered by slot index.
    records[i] = {distance, i};
  }
  std::sort(records.begin(), records.end());

  // The entries nearest to the node's centre are the ones reinserted,
  // nearest first (not the farthest, as in the published R*-tree): the
  // stored trees were built that way and the layers' behaviour follows it.
  uint32_t count = uint32_t(std::floor((m_capacity + 1) * m_tree->m_reinsertFactor));
  // At least one entry must go, or the node would keep capacity + 1
  // entries at rest and the next split would overwrite one of them.
  count = std::clamp(count, 1u, m_capacity);
  // With capacity 4 and a factor of 0.3, floor(5 * 0.3) gives 1 entry to reinsert and 4 to keep.
  // The upper clamp leaves at least one entry in the node.
  reinsert.clear();
  keep.clear();
  for (uint32_t i = 0; i <= m_capacity; ++i)
    (i < count ? reinsert : keep).push_back(records[i].second);
}

void Geo_RTreeNode::condenseTree(std::vector<Geo_NodePtr>& toReinsert, Geo_PathStack& path,
                                 const Geo_NodePtr& self) {
  Geo_RTree& tree = *m_tree;
  if (path.empty()) {
    if (m_level != 0 && m_children == 1) {
      // The root keeps one child: that child becomes the root, in the
      // root's storage entry.
      Geo_NodePtr child;
      // The child is removed under its own id before it takes the root's id; in the other order
      // removeNode would act on the root's entry.
      tree.readNode(child, uint32_t(m_pIdentifier[0]));
      tree.removeNode(*child);
      child->m_identifier = int32_t(tree.m_rootID);
      tree.storeNode(*child);
      Geo_Statistics& stats = tree.m_stats;
      // The top level disappears: from height 3, two counts remain, the height becomes 2 and the
      // new root is counted at index 1.
      stats.m_nodesInLevel.pop_back();
      stats.m_treeHeight -= 1;
      // The new root is counted in its level again; a node of that
      // level still waiting for reinsertion stays counted until it is
      // removed.
      stats.m_nodesInLevel[stats.m_treeHeight - 1] += 1;
    }
    return;
  }

  Geo_NodePtr parent;
  tree.readNode(parent, uint32_t(path.back()));
  path.pop_back();
  uint32_t entry = parent->findChild(m_identifier);
  if (entry == parent->m_children)
    throw Geo_RTree_Exception(GEO_INDEX_BAD_STATE,
                              "Geo_RTreeNode::condenseTree: parent has no entry for the node.");

  // Capacity 5 with a fill factor of 0.5 gives floor(2.5) = 2, so a node with one entry is taken
  // out and one with two stays.
  uint32_t minimumLoad = uint32_t(std::floor(m_capacity * tree.m_fillFactor));
  if (m_children < minimumLoad) {
    parent->removeChild(entry);
    // Nodes are pushed from the bottom up, so the highest one is at the back, where deleteData
    // pops first. Holding self keeps the entries alive until then.
    toReinsert.push_back(self);
  } else {
    *parent->m_ptrMBR[entry] = m_nodeMBR;
    if (tree.m_tightMBRs) parent->recomputeMBR();
  }
  // The parent is stored before the walk goes on, and it is then checked for underfilling in the
  // same way, until the path is empty.
  tree.storeNode(*parent);
  parent->condenseTree(toReinsert, path, parent);
}
