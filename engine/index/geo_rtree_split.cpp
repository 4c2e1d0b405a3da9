// Splitting a full node: Guttman's linear and quadratic splits (with their
// seed picking) and the split of the R*-tree, and the split itself, the
// same for both kinds of node.

#include "index/geo_rtree_node.h"

#include "geo_stopwatch.h"
#include "geo_string.h"
#include "index/geo_rtree_exception.h"
#include "platform_debug.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <optional>

// Gives m, the size of the smallest first group tried, and the number of distributions. Capacity
// 100 with factor 0.4 gives floor(40.4) = 40 and 101 - 80 + 2 = 23, so rstarSplit tries first
// groups of 40 to 62 entries, leaving 61 down to 39 for the second. The clamp's upper bound keeps
// that number at 1 or more: for capacity 100 it is 51, and 101 - 102 + 2 = 1.
Geo_RTree::SplitDistribution Geo_RTree::rstarDistribution(uint32_t capacity, double splitFactor) {
  uint32_t m = uint32_t(std::floor((double(capacity) + 1.0) * splitFactor));
  // In 64 bits: a stored capacity near 2^32 must not wrap the upper bound
  // below the lower one.
  m = std::clamp(m, 2u, uint32_t((uint64_t(capacity) + 2) / 2));
  return {m, uint32_t(uint64_t(capacity) + 1 - 2 * uint64_t(m) + 2)};
}

// Covers the entries at positions first up to, but not including, last of order. The range must
// not be empty, as order[first] is read before the loop.
void Geo_RTreeNode::groupRegion(Geo_Region& out, const std::vector<uint32_t>& order, uint32_t first,
                                uint32_t last) const {
  out = *m_ptrMBR[order[first]];
  for (uint32_t p = first + 1; p < last; ++p) out.combineRegion(*m_ptrMBR[order[p]]);
}

// Picks two different slots to start the groups. It reads slots 0 to m_capacity inclusive, so
// placeSpare has to fill the extra slot first.
void Geo_RTreeNode::pickSeeds(uint32_t& seed1, uint32_t& seed2) {
  Geo_RTree& tree = *m_tree;
  seed1 = 0;
  seed2 = 1;
  if (tree.m_treeVariant == QUADRATIC) {
    Geo_PoolPtr<Geo_Region> combined = tree.m_regionPool.acquire(true);
    double worst = -DBL_MAX;
    for (uint32_t i = 0; i < m_capacity; ++i) {
      double a = m_ptrMBR[i]->getArea();
      for (uint32_t j = i + 1; j <= m_capacity; ++j) {
        m_ptrMBR[i]->getCombinedRegion(*combined, *m_ptrMBR[j]);
        // Unit squares at the two ends of a 10 by 1 box waste 10 - 1 - 1 = 8. Two identical ones
        // give -1, so worst cannot start at zero.
        double waste = combined->getArea() - a - m_ptrMBR[j]->getArea();
        if (waste > worst) {
          worst = waste;
          seed1 = i;
          seed2 = j;
        }
      }
    }
    return;
  }
  if (tree.m_treeVariant != LINEAR && tree.m_treeVariant != RSTAR)
    throw Geo_RTree_Exception(GEO_INDEX_NOT_SUPPORTED,
                              "Geo_RTreeNode::pickSeeds: Tree variant not supported.");

  double best = -DBL_MAX;
  for (uint32_t k = 0; k < tree.m_dimension; ++k) {
    double lowest = m_ptrMBR[0]->getLow(k);
    double highest = m_ptrMBR[0]->getHigh(k);
    uint32_t greatestLow = 0;
    uint32_t leastHigh = 0;
    for (uint32_t i = 1; i <= m_capacity; ++i) {
      const Geo_Region& r = *m_ptrMBR[i];
      if (r.getLow(k) > m_ptrMBR[greatestLow]->getLow(k)) greatestLow = i;
      if (r.getHigh(k) < m_ptrMBR[leastHigh]->getHigh(k)) leastHigh = i;
      lowest = std::min(lowest, r.getLow(k));
      highest = std::max(highest, r.getHigh(k));
    }
    double width = highest - lowest;
    // When all entries share one coordinate on this axis the gap is 0 as well; a width of 1 avoids
    // 0 / 0.
    if (width <= 0) width = 1.0;
    // Dividing by the width makes axes of different scale comparable. Intervals [0, 2], [3, 5] and
    // [8, 10] give (8 - 2) / 10 = 0.6.
    double separation =
        (m_ptrMBR[greatestLow]->getLow(k) - m_ptrMBR[leastHigh]->getHigh(k)) / width;
    if (separation > best) {
      best = separation;
      seed1 = leastHigh;
      seed2 = greatestLow;
    }
  }
  // One entry can hold both extremes, as [4, 5] does beside [0, 10]. It must not seed both groups,
  // because guttmanSplit counts the remaining entries as if two were placed.
  if (seed1 == seed2) seed2 = seed2 == 0 ? 1 : seed2 - 1;
}

void Geo_RTreeNode::guttmanSplit(uint32_t length, uint8_t* data, const Geo_Region& region,
                                 int32_t id, std::vector<uint32_t>& group1,
                                 std::vector<uint32_t>& group2) {
  Geo_RTree& tree = *m_tree;
  uint32_t minimumLoad = uint32_t(std::floor(m_capacity * tree.m_fillFactor));
  placeSpare(length, data, region, id);
  std::vector<uint8_t> placed(size_t(m_capacity) + 1, 0);

  uint32_t seed1, seed2;
  pickSeeds(seed1, seed2);
  group1.assign(1, seed1);
  group2.assign(1, seed2);
  placed[seed1] = placed[seed2] = 1;
  Geo_PoolPtr<Geo_Region> r1 = tree.m_regionPool.acquire(true);
  Geo_PoolPtr<Geo_Region> r2 = tree.m_regionPool.acquire(true);
  Geo_PoolPtr<Geo_Region> combined = tree.m_regionPool.acquire(true);
  *r1 = *m_ptrMBR[seed1];
  *r2 = *m_ptrMBR[seed2];

  auto placeRest = [&](std::vector<uint32_t>& group) {
    for (uint32_t i = 0; i <= m_capacity; ++i)
      if (!placed[i]) {
        group.push_back(i);
        placed[i] = 1;
      }
  };

  uint32_t remaining = m_capacity - 1;
  while (remaining > 0) {
    // Unsigned on purpose: once a group is past the minimum the
    // difference wraps and never matches.
    if (minimumLoad - uint32_t(group1.size()) == remaining) {
      // With capacity 10 and minimum load 4, a first group still holding only its seed gets the
      // last 3 entries once the second has 7, and so ends at exactly 4.
      placeRest(group1);
      break;
    }
    if (minimumLoad - uint32_t(group2.size()) == remaining) {
      placeRest(group2);
      break;
    }
    double a1 = r1->getArea();
    double a2 = r2->getArea();
    double best = -DBL_MAX;
    double d1 = 0.0, d2 = 0.0;
    uint32_t chosen = m_capacity + 1;
    for (uint32_t i = 0; i <= m_capacity; ++i) {
      if (placed[i]) continue;
      if (chosen > m_capacity) chosen = i;  // fallback when no difference compares (NaN areas)
      r1->getCombinedRegion(*combined, *m_ptrMBR[i]);
      double e1 = combined->getArea() - a1;
      r2->getCombinedRegion(*combined, *m_ptrMBR[i]);
      double e2 = combined->getArea() - a2;
      double d = std::fabs(e1 - e2);
      if (d > best) {
        best = d;
        d1 = e1;
        d2 = e2;
        chosen = i;
        // LINEAR takes the unplaced entries in slot order; QUADRATIC goes on to find the one whose
        // two enlargements differ most.
        if (tree.m_treeVariant == LINEAR) break;
      }
    }
    bool toFirst;
    // The group that grows less gets the entry: areas going from 4 to 6 and from 10 to 11 give d1
    // = 2 and d2 = 1, so it joins the second.
    if (d1 != d2)
      toFirst = d1 < d2;
    else if (a1 != a2)
      toFirst = a1 < a2;
    else
      toFirst = group1.size() <= group2.size();
    (toFirst ? group1 : group2).push_back(chosen);
    (toFirst ? r1 : r2)->combineRegion(*m_ptrMBR[chosen]);
    placed[chosen] = 1;
    --remaining;
  }
}

// Chooses the axis first, by the smallest sum of margins over all distributions, and then the
// split point on that axis alone. The groups are ranges of a sorted list of slots; the entries
// themselves stay where they are.
void Geo_RTreeNode::rstarSplit(uint32_t length, uint8_t* data, const Geo_Region& region, int32_t id,
                               std::vector<uint32_t>& group1, std::vector<uint32_t>& group2) {
  Geo_RTree& tree = *m_tree;
  placeSpare(length, data, region, id);
  const Geo_RTree::SplitDistribution split =
      Geo_RTree::rstarDistribution(m_capacity, tree.m_splitDistributionFactor);
  const uint32_t m = split.minimum;
  const uint32_t distributions = split.distributions;
  const uint32_t n = m_capacity + 1;

  std::vector<uint32_t> byLow(n), byHigh(n);
  for (uint32_t i = 0; i < n; ++i) byLow[i] = byHigh[i] = i;
  auto sortBy = [&](std::vector<uint32_t>& order, uint32_t axis, bool low) {
    std::sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) {
      return low ? m_ptrMBR[a]->getLow(axis) < m_ptrMBR[b]->getLow(axis)
                 : m_ptrMBR[a]->getHigh(axis) < m_ptrMBR[b]->getHigh(axis);
    });
  };

  Geo_PoolPtr<Geo_Region> b1 = tree.m_regionPool.acquire(true);
  Geo_PoolPtr<Geo_Region> b2 = tree.m_regionPool.acquire(true);
  auto marginSum = [&](const std::vector<uint32_t>& order) {
    double sum = 0.0;
    for (uint32_t u = 1; u <= distributions; ++u) {
      uint32_t l = m - 1 + u;
      groupRegion(*b1, order, 0, l);
      groupRegion(*b2, order, l, n);
      sum += b1->getMargin() + b2->getMargin();
    }
    return sum;
  };

  double minimumMargin = DBL_MAX;
  uint32_t splitAxis = 0;
  bool sortLow = true;
  for (uint32_t k = 0; k < tree.m_dimension; ++k) {
    sortBy(byLow, k, true);
    sortBy(byHigh, k, false);
    double marginLow = marginSum(byLow);
    double marginHigh = marginSum(byHigh);
    double margin = std::min(marginLow, marginHigh);
    if (margin < minimumMargin) {
      minimumMargin = margin;
      splitAxis = k;
      sortLow = marginLow < marginHigh;
    }
  }
  // byLow still has the order of the last axis tried, so it is sorted again. Despite its name it
  // is ordered by high coordinates when sortLow is false.
  sortBy(byLow, splitAxis, sortLow);

  double minimumOverlap = DBL_MAX;
  double minimumArea = DBL_MAX;
  uint32_t splitPoint = 1;
  for (uint32_t u = 1; u <= distributions; ++u) {
    uint32_t l = m - 1 + u;
    groupRegion(*b1, byLow, 0, l);
    groupRegion(*b2, byLow, l, n);
    double overlap = b1->getIntersectingArea(*b2);
    double area = b1->getArea() + b2->getArea();
    // Least overlap decides and total area only breaks exact ties, so a smaller overlap replaces
    // minimumArea too, even with a larger area.
    if (overlap < minimumOverlap) {
      splitPoint = u;
      minimumOverlap = overlap;
      minimumArea = area;
    } else if (overlap == minimumOverlap && area < minimumArea) {
      splitPoint = u;
      minimumArea = area;
    }
  }
  uint32_t l = m - 1 + splitPoint;
  group1.assign(byLow.begin(), byLow.begin() + l);
  group2.assign(byLow.begin() + l, byLow.end());
}

// Distributes the node's m_capacity entries and the new one over left and right. The split
// functions only return groups of slot numbers; fill then hands over the entries, after which the
// data pointers of this node are null.
void Geo_RTreeNode::split(uint32_t length, uint8_t* data, const Geo_Region& region, int32_t id,
                          Geo_NodePtr& left, Geo_NodePtr& right) {
  Geo_RTree& tree = *m_tree;
  // Tested before anything changes, so this throw leaves the entries and the split counter as they
  // were.
  if (tree.m_treeVariant != LINEAR && tree.m_treeVariant != QUADRATIC &&
      tree.m_treeVariant != RSTAR)
    throw Geo_RTree_Exception(GEO_INDEX_NOT_SUPPORTED,
                              "Geo_RTreeNode::split: Tree variant not supported.");
  std::optional<Geo_Stopwatch> watch;
  if (isLeaf() && DebugOutputListening()) watch.emplace();
  ++tree.m_stats.m_splits;
  std::vector<uint32_t> group1, group2;
  if (tree.m_treeVariant == RSTAR)
    rstarSplit(length, data, region, id, group1, group2);
  else
    guttmanSplit(length, data, region, id, group1, group2);
  if (watch) watch->mark(1);

  auto takeNode = [&](bool first) {
    Geo_ObjectPool<Geo_RTreeNode>& pool = isLeaf() ? tree.m_leafPool : tree.m_indexPool;
    Geo_NodePtr node = pool.acquire(false);
    if (node)
      node->clearEntries(node->m_capacity);
    else if (isLeaf())
      node = Geo_NodePtr(new Geo_RTreeLeaf(&tree, -1), &pool);
    else
      node = Geo_NodePtr(new Geo_RTreeBranch(&tree, first ? m_identifier : -1, m_level), &pool);
    node->m_nodeMBR = tree.m_infiniteRegion;
    return node;
  };
  left = takeNode(true);
  right = takeNode(false);
  auto fill = [&](Geo_RTreeNode& node, const std::vector<uint32_t>& group) {
    for (uint32_t i : group) {
      node.addChild(m_pDataLength[i], m_pData[i], *m_ptrMBR[i], m_pIdentifier[i]);
      m_pData[i] = nullptr;  // the new node owns the block now
    }
  };
  fill(*left, group1);
  fill(*right, group2);

  // The second figure covers taking the two nodes and filling them, not the choice of groups.
  if (watch) {
    watch->mark(2);
    Geo_string line;
    line.format(L"rtree_splite = %.6lf, insert_data = %.6lf\n", watch->elapsed(0, 1),
                watch->elapsed(1, 2));
    OutputDebugStringW(line.c_str());
  }
}
