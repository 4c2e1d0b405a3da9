// The index node: choosing the child to descend into, following a
// deletion's search down, and carrying MBR changes and splits upwards.

#include "index/geo_rtree_node.h"

#include "index/geo_rtree_exception.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

Geo_RTreeBranch::Geo_RTreeBranch(Geo_RTree* tree, int32_t id, uint32_t level)
    : Geo_RTreeNode(tree, id, level, tree->m_indexCapacity) {}

Geo_RTreeBranch::Geo_RTreeBranch(const Geo_RTreeNode& other)
    : Geo_RTreeNode(other.m_tree, other.m_identifier, other.m_level, other.m_capacity) {
  Geo_RTreeNode::operator=(other);
}

// Each node passed pushes its id before descending, so path ends with the parent of the node
// returned, the one adjustTree has to load first. A node already at the wanted level pushes
// nothing.
Geo_NodePtr Geo_RTreeBranch::chooseSubtree(const Geo_Region& region, uint32_t level,
                                           Geo_PathStack& path, const Geo_NodePtr& self) {
  if (m_level == level) return self;
  RTREE_TYPE variant = m_tree->m_treeVariant;
  if (variant != LINEAR && variant != QUADRATIC && variant != RSTAR)
    throw Geo_RTree_Exception(GEO_INDEX_NOT_SUPPORTED,
                              "Geo_RTreeBranch::chooseSubtree: Tree variant not supported.");
  if (m_children == 0 || m_level < level)
    throw Geo_RTree_Exception(GEO_INDEX_BAD_STATE,
                              "Geo_RTreeBranch::chooseSubtree: Corrupted index node.");
  path.push_back(m_identifier);
  // Children of a level 1 node are leaves; only there does R* pay for comparing overlaps, while
  // higher up enlargement decides.
  uint32_t entry =
      variant == RSTAR && m_level == 1 ? leastOverlapChild(region) : leastEnlargementChild(region);
  Geo_NodePtr child;
  m_tree->readChild(child, *this, entry);
  return child->chooseSubtree(region, level, path, child);
}

Geo_NodePtr Geo_RTreeBranch::findLeaf(const Geo_Region& region, int32_t id, Geo_PathStack& path,
                                      const Geo_NodePtr&) {
  path.push_back(m_identifier);
  for (uint32_t i = 0; i < m_children; ++i) {
    // Sibling MBRs can overlap, so several children may qualify, and a miss in one moves the
    // search on to the next.
    if (!m_ptrMBR[i]->containsRegion(region)) continue;
    Geo_NodePtr child;
    m_tree->readChild(child, *this, i);
    Geo_NodePtr found = child->findLeaf(region, id, path, child);
    if (found) return found;
  }
  // Undoing the push after a miss leaves only the found leaf's ancestors in path.
  path.pop_back();
  return Geo_NodePtr();
}

// Returns true when this node's MBR was widened or recomputed, so the parent's copy of it may be
// stale. Changes memory only; nothing is stored here.
bool Geo_RTreeBranch::updateChildEntry(Geo_RTreeNode& child) {
  ++m_tree->m_stats.m_adjustments;
  uint32_t entry = findChild(child.m_identifier);
  if (entry == m_children)
    throw Geo_RTree_Exception(GEO_INDEX_BAD_STATE,
                              "Geo_RTreeBranch::adjustTree: Corrupted index node.");
  Geo_Region& stored = *m_ptrMBR[entry];
  bool contained = m_nodeMBR.containsRegion(child.m_nodeMBR);
  if (m_tree->m_tightMBRs && child.m_nodeMBR.containsRegion(stored)) {
    // The child only grew (it took an entry): the union of the entries
    // widens by its new MBR alone, and the nodes above change only when
    // this node's MBR did.
    stored = child.m_nodeMBR;
    if (!contained) m_nodeMBR.combineRegion(child.m_nodeMBR);
    return !contained;
  }
  // Read before stored is overwritten: only a child reaching this node's border can let it shrink.
  // If the node spans 0 to 10 on an axis, a child shrinking from 0..4 to 1..4 forces a
  // recomputation; one shrinking from 2..4 to 3..4, clear of every border, does not.
  bool touching = m_nodeMBR.touchesRegion(stored);
  bool recompute = !contained || (touching && m_tree->m_tightMBRs);
  stored = child.m_nodeMBR;
  if (recompute) recomputeMBR();
  return recompute;
}

// Stores the node even when its MBR held, because the child's entry changed, and climbs until an
// ancestor needs no recomputation or path is empty at the root.
void Geo_RTreeBranch::adjustTree(Geo_RTreeNode& child, Geo_PathStack& path) {
  bool recompute = updateChildEntry(child);
  m_tree->storeNode(*this);
  if (!recompute || path.empty()) return;
  Geo_NodePtr parent;
  m_tree->readNode(parent, uint32_t(path.back()));
  path.pop_back();
  static_cast<Geo_RTreeBranch&>(*parent).adjustTree(*this, path);
}

void Geo_RTreeBranch::adjustTree(Geo_RTreeNode& child, Geo_RTreeNode& sibling, Geo_PathStack& path,
                                 Geo_OverflowTable& overflow) {
  bool recompute = updateChildEntry(child);
  bool adjusted = insertData(0, nullptr, sibling.m_nodeMBR, sibling.m_identifier, path, overflow);
  // insertData receives path too, so when it reports an adjustment the levels above are already
  // dealt with and path may be used up.
  if (adjusted || !recompute || path.empty()) return;
  Geo_NodePtr parent;
  m_tree->readNode(parent, uint32_t(path.back()));
  path.pop_back();
  static_cast<Geo_RTreeBranch&>(*parent).adjustTree(*this, path);
}

uint32_t Geo_RTreeBranch::leastEnlargementChild(const Geo_Region& region) const {
  Geo_PoolPtr<Geo_Region> combined = m_tree->m_regionPool.acquire(true);
  double leastEnlargement = DBL_MAX;
  double bestArea = DBL_MAX;
  uint32_t best = 0;
  for (uint32_t i = 0; i < m_children; ++i) {
    m_ptrMBR[i]->getCombinedRegion(*combined, region);
    double area = m_ptrMBR[i]->getArea();
    double enlargement = combined->getArea() - area;
    // Equal growth goes to the smaller child: areas 4 growing to 6 and 9 growing to 11 both add 2,
    // and the first wins. A full tie keeps the earlier entry.
    if (enlargement < leastEnlargement || (enlargement == leastEnlargement && area < bestArea)) {
      leastEnlargement = enlargement;
      bestArea = area;
      best = i;
    }
  }
  return best;
}

uint32_t Geo_RTreeBranch::leastOverlapChild(const Geo_Region& region) const {
  struct Record {
    uint32_t index;                    // the entry
    double enlargement;                // combined area - own area
    double area;                       // own area
    Geo_PoolPtr<Geo_Region> combined;  // own region combined with the new one
  };
  std::vector<Record> records;
  records.reserve(m_children);
  size_t best = 0;
  for (uint32_t i = 0; i < m_children; ++i) {
    Geo_PoolPtr<Geo_Region> combined = m_tree->m_regionPool.acquire(true);
    m_ptrMBR[i]->getCombinedRegion(*combined, region);
    double area = m_ptrMBR[i]->getArea();
    records.push_back({i, combined->getArea() - area, area, combined});
    const Record& r = records.back();
    const Record& b = records[best];
    if (r.enlargement < b.enlargement || (r.enlargement == b.enlargement && r.area < b.area))
      best = records.size() - 1;
  }
  // A child that already covers the region gains no overlap by taking it. This must precede the
  // sort, which would leave best pointing at another record.
  if (std::fabs(records[best].enlargement) <= DBL_EPSILON) return records[best].index;

  size_t candidates = records.size();
  uint32_t factor = m_tree->m_nearMinimumOverlapFactor;
  // With 100 children and a factor of 32, the 32 least enlarged are tried, each still measured
  // against all 99 others. Sorting moves records, so index keeps the entry number.
  if (m_children > factor) {
    std::sort(records.begin(), records.end(),
              [](const Record& a, const Record& b) { return a.enlargement < b.enlargement; });
    candidates = factor;
  }

  double leastGrowth = DBL_MAX;
  const Record* chosen = &records[0];
  for (size_t c = 0; c < candidates; ++c) {
    const Record& r = records[c];
    const Geo_Region& own = *m_ptrMBR[r.index];
    double growth = 0.0;
    for (uint32_t j = 0; j < m_children; ++j) {
      if (j == r.index) continue;
      double withNew = r.combined->getIntersectingArea(*m_ptrMBR[j]);
      // The combined region contains the own one, so no overlap now means none before either.
      // Otherwise an overlap going from 3 to 5 adds 2.
      if (withNew == 0.0) continue;
      growth += withNew - own.getIntersectingArea(*m_ptrMBR[j]);
    }
    bool take = growth < leastGrowth;
    if (growth == leastGrowth)
      take = r.enlargement == chosen->enlargement ? r.area < chosen->area
                                                  : r.enlargement < chosen->enlargement;
    if (take) {
      leastGrowth = growth;
      chosen = &r;
    }
  }
  return chosen->index;
}
