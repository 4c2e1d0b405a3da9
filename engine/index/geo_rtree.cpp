// The operations of the R-tree that its users call (insertion, deletion,
// window queries, the consistency check), the tree-level insertion and
// deletion that the node code builds on, and node storage. Set-up and the
// header record are in geo_rtree_header.cpp.

#include "geo_rtree.h"

#include "byte_access.h"
#include "geo_rtree_exception.h"
#include "geo_rtree_node.h"
#include "geo_stopwatch.h"
#include "geo_string.h"
#include "platform_debug.h"

#include <cfloat>
#include <cstring>
#include <memory>
#include <optional>
#include <typeinfo>

namespace {

// Marks the tree busy for one operation and idle again however it ends.
class BusyGuard {
 public:
  explicit BusyGuard(bool& busy) : m_busy(busy) { m_busy = true; }
  ~BusyGuard() { m_busy = false; }
  BusyGuard(const BusyGuard&) = delete;
  BusyGuard& operator=(const BusyGuard&) = delete;

 private:
  bool& m_busy;
};

constexpr uint32_t kBranchKind = 1;
constexpr uint32_t kLeafKind = 2;

// The kind word that starts a node's bytes; anything but a branch or a
// leaf is refused.
uint32_t nodeKind(const uint8_t* data, uint32_t length) {
  uint32_t kind = 0;
  if (length >= 4) kind = korvath_map::LoadLE<uint32_t>(data);
  if (kind != kBranchKind && kind != kLeafKind)
    throw Geo_RTree_Exception(GEO_INDEX_BAD_STATE,
                              "readNode: failed reading the correct node type information");
  return kind;
}

}  // namespace

Geo_OverflowTable Geo_RTree::newOverflowTable() const {
  return Geo_OverflowTable(size_t(m_stats.m_treeHeight) + 2, 0);
}

uint32_t Geo_RTree::storeNode(Geo_RTreeNode& node) {
  uint32_t size = node.getByteSize();
  if (m_nodeBytes.size() < size) m_nodeBytes.resize(size);
  node.writeBytes(m_nodeBytes.data(), size);
  bool fresh = node.getIdentifier() < 0;
  uint32_t id = fresh ? ITC_StorageManager::NewEntry : uint32_t(node.getIdentifier());
  m_storage.storeByteArray(id, size, m_nodeBytes.data());
  if (fresh) {
    node.setIdentifier(int32_t(id));
    ++m_stats.m_nodes;
    uint32_t level = node.getLevel();
    if (m_stats.m_nodesInLevel.size() <= level) m_stats.m_nodesInLevel.resize(size_t(level) + 1);
    ++m_stats.m_nodesInLevel[level];
  }
  ++m_stats.m_writes;
  return id;
}

void Geo_RTree::readNode(Geo_NodePtr& out, uint32_t id) {
  uint32_t length = 0;
  uint8_t* data = nullptr;
  m_storage.loadByteArray(id, length, data);
  std::unique_ptr<uint8_t[]> owned(length > ITC_StorageManager::LoadBufferSize ? data : nullptr);
  out.reset();
  uint32_t kind = nodeKind(data, length);

  Geo_ObjectPool<Geo_RTreeNode>& pool = kind == kBranchKind ? m_indexPool : m_leafPool;
  Geo_NodePtr node = pool.acquire(false);
  if (!node) {
    if (kind == kBranchKind)
      node = Geo_NodePtr(new Geo_RTreeBranch(this, -1, 0), &pool);
    else
      node = Geo_NodePtr(new Geo_RTreeLeaf(this, -1), &pool);
  }
  node->setIdentifier(int32_t(id));
  node->loadFromBytes(data, length);
  ++m_stats.m_reads;
  out = node;
}

void Geo_RTree::readChild(Geo_NodePtr& out, const Geo_RTreeNode& parent, uint32_t index) {
  readNode(out, uint32_t(parent.getChildId(index)));
  if (out->getLevel() >= parent.getLevel()) {
    out.reset();
    throw Geo_RTree_Exception(GEO_INDEX_BAD_STATE, "Geo_RTree::readChild: Corrupted index node.");
  }
}

void Geo_RTree::removeNode(Geo_RTreeNode& node) {
  m_storage.deleteByteArray(uint32_t(node.getIdentifier()));
  --m_stats.m_nodes;
  uint32_t level = node.getLevel();
  if (level < m_stats.m_nodesInLevel.size()) --m_stats.m_nodesInLevel[level];
}

void Geo_RTree::insertData(uint32_t length, const uint8_t* data, const ITC_Shape& shape,
                           uint32_t id) {
  if (shape.getDimension() != m_dimension)
    throw Geo_RTree_Exception(GEO_INDEX_BAD_ARGUMENT,
                              "insertData: Shape has the wrong number of dimensions.");
  if (m_busy)
    throw Geo_RTree_Exception(GEO_INDEX_BUSY, "insertData: cannot acquire an exclusive lock");
  if (length > 0 && data == nullptr)
    throw Geo_RTree_Exception(GEO_INDEX_BAD_ARGUMENT, "insertData: Data pointer is null.");
  BusyGuard busy(m_busy);
  Geo_PoolPtr<Geo_Region> mbr = m_regionPool.acquire(true);
  shape.getMBR(*mbr);
  uint8_t* copy = nullptr;
  if (length > 0) {
    copy = new uint8_t[length];
    std::memcpy(copy, data, length);
  }
  insertEntry(length, copy, *mbr, int32_t(id));
  writeHeader();
}

bool Geo_RTree::deleteData(const ITC_Shape& shape, uint32_t id) {
  if (shape.getDimension() != m_dimension)
    throw Geo_RTree_Exception(GEO_INDEX_BAD_ARGUMENT,
                              "deleteData: Shape has the wrong number of dimensions.");
  if (m_busy)
    throw Geo_RTree_Exception(GEO_INDEX_BUSY, "deleteData: cannot acquire an exclusive lock");
  BusyGuard busy(m_busy);
  Geo_PoolPtr<Geo_Region> mbr = m_regionPool.acquire(true);
  shape.getMBR(*mbr);
  bool found = removeEntry(*mbr, int32_t(id));
  writeHeader();
  return found;
}

void Geo_RTree::getRootShape(ITC_Shape** out) {
  Geo_NodePtr root;
  readNode(root, m_rootID);
  root->getShape(out);
}

void Geo_RTree::insertEntry(uint32_t length, uint8_t* data, const Geo_Region& mbr, int32_t id) {
  Geo_OverflowTable overflow = newOverflowTable();
  insertEntryAtLevel(length, data, mbr, id, 0, overflow);
  ++m_stats.m_data;
}

void Geo_RTree::insertEntryAtLevel(uint32_t length, uint8_t* data, const Geo_Region& mbr,
                                   int32_t id, uint32_t level, Geo_OverflowTable& overflow) {
  std::unique_ptr<uint8_t[]> owned(data);  // until a node takes it
  // The descent only looks at the nodes it passes; the one it ends at
  // takes the entry.
  Geo_NodePtr root;
  readNode(root, m_rootID);
  Geo_PathStack path;
  Geo_NodePtr chosen = root->chooseSubtree(mbr, level, path, root);
  root.reset();
  chosen->insertData(length, owned.release(), mbr, id, path, overflow);
}

bool Geo_RTree::removeEntry(const Geo_Region& mbr, int32_t id) {
  Geo_NodePtr root;
  readNode(root, m_rootID);
  Geo_PathStack path;
  Geo_NodePtr leaf = root->findLeaf(mbr, id, path, root);
  root.reset();
  if (!leaf) return false;
  static_cast<Geo_RTreeLeaf&>(*leaf).deleteData(id, path, leaf);
  --m_stats.m_data;
  return true;
}

void Geo_RTree::containsWhatQuery(Geo_QueryDataFn dataFn, Geo_QueryNodeFn nodeFn, uintptr_t a,
                                  uintptr_t b, uintptr_t c, uintptr_t d, const ITC_Shape& shape) {
  if (shape.getDimension() != m_dimension)
    throw Geo_RTree_Exception(GEO_INDEX_BAD_ARGUMENT,
                              "containsWhatQuery: Shape has the wrong number of dimensions.");
  rangeQuery(dataFn, nodeFn, a, b, c, d, ContainmentQuery, shape);
}

void Geo_RTree::intersectsWithQuery(Geo_QueryDataFn dataFn, Geo_QueryNodeFn nodeFn, uintptr_t a,
                                    uintptr_t b, uintptr_t c, uintptr_t d, const ITC_Shape& shape) {
  if (shape.getDimension() != m_dimension)
    throw Geo_RTree_Exception(GEO_INDEX_BAD_ARGUMENT,
                              "intersectsWithQuery: Shape has the wrong number of dimensions.");
  rangeQuery(dataFn, nodeFn, a, b, c, d, IntersectionQuery, shape);
}

bool Geo_RTree::pushLeafBytes(std::vector<QueryStep>& stack, uint32_t id) {
  uint32_t length = 0;
  uint8_t* data = nullptr;
  m_storage.loadByteArray(id, length, data);
  std::unique_ptr<uint8_t[]> owned(length > ITC_StorageManager::LoadBufferSize ? data : nullptr);
  if (nodeKind(data, length) != kLeafKind) return false;
  Geo_LeafBytes checked(data, length, m_dimension, m_leafCapacity);
  ++m_stats.m_reads;
  size_t offset = m_queryBytes.size();
  m_queryBytes.insert(m_queryBytes.end(), data, data + length);
  stack.push_back({Geo_NodePtr(), offset, length});
  return true;
}

void Geo_RTree::rangeQuery(Geo_QueryDataFn dataFn, Geo_QueryNodeFn nodeFn, uintptr_t a, uintptr_t b,
                           uintptr_t c, uintptr_t d, QueryType type, const ITC_Shape& shape) {
  if (m_busy) throw Geo_RTree_Exception(GEO_INDEX_BUSY, "rangeQuery: cannot acquire a shared lock");
  BusyGuard busy(m_busy);

  // A plain region window (the usual case) is tested directly, and its
  // leaf entries straight on their stored coordinates; other shapes
  // through the shape interface.
  const Geo_Region* window = dynamic_cast<const Geo_Region*>(&shape);
  auto intersects = [&](const Geo_Region& r) {
    return window ? window->intersectsRegion(r) : shape.intersectsShape(r);
  };
  auto contains = [&](const Geo_Region& r) {
    return window ? window->containsRegion(r) : shape.containsShape(r);
  };
  const uint32_t dim = m_dimension;
  std::vector<double> windowLow, windowHigh;
  if (window && typeid(*window) == typeid(Geo_Region)) {
    for (uint32_t k = 0; k < dim; ++k) {
      windowLow.push_back(window->getLow(k));
      windowHigh.push_back(window->getHigh(k));
    }
  }
  const bool direct = !windowLow.empty();
  // The same tests as intersectsRegion and containsRegion, on lows then highs.
  auto matches = [&](const double* coords) {
    for (uint32_t k = 0; k < dim; ++k) {
      bool miss = type == ContainmentQuery
                      ? windowLow[k] > coords[k] || windowHigh[k] < coords[dim + k]
                      : windowLow[k] > coords[dim + k] || windowHigh[k] < coords[k];
      if (miss) return false;
    }
    return true;
  };

  // Leaves are read for the query as bytes (their copies stacked in
  // m_queryBytes, last read on top), index nodes as nodes.
  m_queryBytes.clear();
  std::vector<QueryStep> stack;
  Geo_NodePtr root;
  readNode(root, m_rootID);
  if (root->getChildCount() > 0 && intersects(root->nodeMBR())) stack.push_back({root, 0, 0});
  root.reset();

  std::optional<Geo_Stopwatch> watch;
  if (DebugOutputListening()) watch.emplace();

  Geo_Region entry;
  entry.makeInverted(dim);
  // The node callback's copy of a child's region: index nodes may be the
  // ones the tree keeps.
  Geo_Region shown;
  std::vector<double> coords(2 * size_t(dim));
  while (!stack.empty()) {
    QueryStep step = stack.back();
    stack.pop_back();
    if (step.node && step.node->isBranch()) {
      const Geo_RTreeNode& node = *step.node;
      // Children of the lowest index nodes are leaves, read as bytes.
      bool leafChildren = node.getLevel() == 1;
      uint32_t count = node.getChildCount();
      for (uint32_t i = 0; i < count; ++i) {
        const Geo_Region& r = node.childMBR(i);
        if (!intersects(r)) continue;
        if (contains(r)) {
          shown = r;
          if (nodeFn(a, b, c, &shown) == 0) continue;
        }
        if (leafChildren && pushLeafBytes(stack, uint32_t(node.getChildId(i)))) continue;
        Geo_NodePtr child;
        readChild(child, node, i);
        stack.push_back({child, 0, 0});
      }
      continue;
    }
    if (step.node) {
      // A leaf where an index node was expected: read as a node.
      const Geo_RTreeNode& node = *step.node;
      for (uint32_t i = 0; i < node.getChildCount(); ++i) {
        Geo_Region& r = const_cast<Geo_Region&>(node.childMBR(i));
        bool match = type == ContainmentQuery ? contains(r) : intersects(r);
        if (!match) continue;
        uint32_t length = 0;
        uint8_t* data = nullptr;
        node.getChildData(i, length, &data);
        if (dataFn(a, b, c, d, &r, uint32_t(node.getChildId(i)), data, length) != 0) return;
        ++m_stats.m_queryResults;
      }
      continue;
    }
    Geo_LeafBytes leaf(m_queryBytes.data() + step.offset, step.length, dim, m_leafCapacity);
    for (uint32_t i = 0; i < leaf.count(); ++i) {
      int32_t id = 0;
      const uint8_t* data = nullptr;
      uint32_t length = 0;
      leaf.next(coords.data(), id, data, length);
      if (direct && !matches(coords.data())) continue;
      entry.setCoordinates(coords.data(), coords.data() + dim);
      if (!direct && !(type == ContainmentQuery ? contains(entry) : intersects(entry))) continue;
      if (dataFn(a, b, c, d, &entry, uint32_t(id), data, length) != 0) return;
      ++m_stats.m_queryResults;
    }
    // This leaf's copy was the top one: its bytes are no longer needed.
    m_queryBytes.resize(step.offset);
  }

  if (watch) {
    watch->mark(1);
    Geo_string line;
    line.format(L"QUERY_TIME = %.6lf\n", watch->elapsed(0, 1));
    OutputDebugStringW(line.c_str());
  }
}

bool Geo_RTree::checkConsistency() {
  Geo_NodePtr root;
  readNode(root, m_rootID);
  if (root->getLevel() + 1 != m_stats.m_treeHeight) return false;

  bool consistent = true;
  std::vector<uint32_t> found(m_stats.m_treeHeight, 0);
  found[root->getLevel()] = 1;
  std::vector<std::pair<Geo_Region, Geo_NodePtr>> stack;
  stack.emplace_back(root->nodeMBR(), root);
  root.reset();
  Geo_Region recomputed;
  while (!stack.empty()) {
    Geo_Region expected = stack.back().first;
    Geo_NodePtr node = stack.back().second;
    stack.pop_back();
    recomputed = m_infiniteRegion;
    for (uint32_t i = 0; i < node->getChildCount(); ++i)
      recomputed.combineRegion(node->childMBR(i));
    if (!(recomputed == node->nodeMBR()) || !(recomputed == expected)) consistent = false;
    if (!node->isBranch()) continue;
    for (uint32_t i = 0; i < node->getChildCount(); ++i) {
      Geo_NodePtr child;
      readNode(child, uint32_t(node->getChildId(i)));
      if (child->getLevel() >= found.size() || child->getLevel() + 1 != node->getLevel()) {
        consistent = false;
        continue;
      }
      ++found[child->getLevel()];
      stack.emplace_back(node->childMBR(i), child);
    }
  }

  uint32_t sum = 0;
  for (uint32_t level = 0; level < m_stats.m_treeHeight; ++level) {
    uint32_t counted = level < m_stats.m_nodesInLevel.size() ? m_stats.m_nodesInLevel[level] : 0;
    if (found[level] != counted) consistent = false;
    sum += counted;
  }
  return consistent && sum == m_stats.m_nodes;
}
