// The operations of the R-tree that its users call (insertion, deletion,
// window queries, the consistency check), the tree-level insertion and
// deletion that the node code builds on, and node storage. Set-up and the
// header record are in geo_rtree_header.cpp.

#include "index/geo_rtree.h"

#include "core/byte_access.h"
#include "geo_stopwatch.h"
#include "geo_string.h"
#include "index/geo_rtree_exception.h"
#include "index/geo_rtree_node.h"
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
  // Construct it only after testing m_busy: the destructor sets the flag to false instead of
  // restoring its former value, so a nested guard would mark the tree idle while the outer
  // operation still runs.
  explicit BusyGuard(bool& busy) : m_busy(busy) { m_busy = true; }
  ~BusyGuard() { m_busy = false; }
  BusyGuard(const BusyGuard&) = delete;
  BusyGuard& operator=(const BusyGuard&) = delete;

 private:
  bool& m_busy;
};

// These values are part of the stored node bytes, so changing them would make existing nodes
// unreadable.
constexpr uint32_t kBranchKind = 1;
constexpr uint32_t kLeafKind = 2;

// The kind word that starts a node's bytes; anything but a branch or a
// leaf is refused.
uint32_t nodeKind(const uint8_t* data, uint32_t length) {
  // A block shorter than four bytes leaves kind at 0, which the test below refuses like any other
  // unknown kind.
  uint32_t kind = 0;
  if (length >= 4) kind = korvath_map::LoadLE<uint32_t>(data);
  if (kind != kBranchKind && kind != kLeafKind)
    throw Geo_RTree_Exception(GEO_INDEX_BAD_STATE,
                              "readNode: failed reading the correct node type information");
  return kind;
}

}  // namespace

// Sized from the height at the start of an operation, with two slots to spare: a tree of height 3
// has levels 0 to 2 and asks for 5.
Geo_OverflowTable Geo_RTree::newOverflowTable() const {
  return Geo_OverflowTable(size_t(m_stats.m_treeHeight) + 2, 0);
}

// Writes a node under its identifier, or as a new entry when that is negative, and returns the
// identifier. m_nodeBytes is scratch space that only grows here, so just its first size bytes
// belong to this node.
uint32_t Geo_RTree::storeNode(Geo_RTreeNode& node) {
  uint32_t size = node.getByteSize();
  if (m_nodeBytes.size() < size) m_nodeBytes.resize(size);
  node.writeBytes(m_nodeBytes.data(), size);
  bool fresh = node.getIdentifier() < 0;
  uint32_t id = fresh ? ITC_StorageManager::NewEntry : uint32_t(node.getIdentifier());
  m_storage.storeByteArray(id, size, m_nodeBytes.data());
  // The identifier and counters change only once the store has succeeded, so after a failed write
  // a new node still counts as unstored. Rewriting an existing node adds to m_writes alone.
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

// Loads a node into an object taken from the pool of its kind. On failure out is left empty once
// the bytes have been fetched, and untouched if the fetch itself throws.
void Geo_RTree::readNode(Geo_NodePtr& out, uint32_t id) {
  uint32_t length = 0;
  uint8_t* data = nullptr;
  m_storage.loadByteArray(id, length, data);
  // Only a block longer than LoadBufferSize is handed over to this function to free; for a shorter
  // one data points at memory that must not be deleted here.
  std::unique_ptr<uint8_t[]> owned(length > ITC_StorageManager::LoadBufferSize ? data : nullptr);
  // Letting go first can return the caller's previous node to its pool, where the acquire below
  // may pick it up again.
  out.reset();
  uint32_t kind = nodeKind(data, length);

  Geo_ObjectPool<Geo_RTreeNode>& pool = kind == kBranchKind ? m_indexPool : m_leafPool;
  // Passing false keeps the pool from creating anything, because a new node needs the tree and the
  // right class. Separate pools per kind make sure that a spare is of the class the bytes call
  // for.
  Geo_NodePtr node = pool.acquire(false);
  if (!node) {
    if (kind == kBranchKind)
      node = Geo_NodePtr(new Geo_RTreeBranch(this, -1, 0), &pool);
    else
      node = Geo_NodePtr(new Geo_RTreeLeaf(this, -1), &pool);
  }
  // Set from the argument for spares and new nodes alike, so that a later storeNode rewrites this
  // entry instead of adding another.
  node->setIdentifier(int32_t(id));
  node->loadFromBytes(data, length);
  ++m_stats.m_reads;
  out = node;
}

// Insisting that levels fall at every step means a descent must end, even if damaged child ids
// form a cycle. A refused child is released before the exception leaves.
void Geo_RTree::readChild(Geo_NodePtr& out, const Geo_RTreeNode& parent, uint32_t index) {
  readNode(out, uint32_t(parent.getChildId(index)));
  if (out->getLevel() >= parent.getLevel()) {
    out.reset();
    throw Geo_RTree_Exception(GEO_INDEX_BAD_STATE, "Geo_RTree::readChild: Corrupted index node.");
  }
}

// The counters drop only after storage has deleted the entry. The caller's object survives this
// call, but its identifier no longer names a stored node.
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
  // A region from the pool may hold old coordinates; getMBR overwrites them all. With true the
  // pointer is never empty, since Geo_Region has a default constructor.
  Geo_PoolPtr<Geo_Region> mbr = m_regionPool.acquire(true);
  shape.getMBR(*mbr);
  uint8_t* copy = nullptr;
  if (length > 0) {
    copy = new uint8_t[length];
    std::memcpy(copy, data, length);
  }
  // The id is kept signed inside the tree and cast back when a query reports it, so ids above
  // 0x7FFFFFFF survive the round trip.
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
  // A missing entry is reported as false, not as an exception, and the header is written in both
  // cases.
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
  // Counted here and not in insertEntryAtLevel, so entries the node code places through that
  // function do not count as new data. An insertion that throws is not counted either.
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
  // If chosen is the root, the object lives on through that pointer; otherwise the root can go
  // back to its pool before the insertion starts.
  root.reset();
  chosen->insertData(length, owned.release(), mbr, id, path, overflow);
}

bool Geo_RTree::removeEntry(const Geo_Region& mbr, int32_t id) {
  Geo_NodePtr root;
  readNode(root, m_rootID);
  Geo_PathStack path;
  Geo_NodePtr leaf = root->findLeaf(mbr, id, path, root);
  root.reset();
  // No leaf holds the entry, so nothing has changed and m_data must keep its value.
  if (!leaf) return false;
  static_cast<Geo_RTreeLeaf&>(*leaf).deleteData(id, path, leaf);
  --m_stats.m_data;
  return true;
}

void Geo_RTree::containsWhatQuery(Geo_QueryDataFn dataFn, Geo_QueryNodeFn nodeFn, uintptr_t a,
                                  uintptr_t b, uintptr_t c, uintptr_t d, const ITC_Shape& shape) {
  // The window tests in rangeQuery read one coordinate per axis of the tree, so a shape of another
  // dimension has to be refused before they run.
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

uint32_t Geo_RTree::copyNodeBytes(uint32_t id) {
  uint32_t length = 0;
  // Each call overwrites m_queryBytes, so a Geo_NodeBytes made from an earlier copy must no longer
  // be used.
  m_storage.copyByteArray(id, length, m_queryBytes);
  ++m_stats.m_reads;
  return length;
}

Geo_NodeBytes Geo_RTree::queryNode(uint32_t length) const {
  // Called only for its check; the kind itself is not needed, as rangeQuery tells leaves by level
  // 0.
  nodeKind(m_queryBytes.data(), length);
  return Geo_NodeBytes(m_queryBytes.data(), length, m_dimension, m_indexCapacity, m_leafCapacity);
}

void Geo_RTree::rangeQuery(Geo_QueryDataFn dataFn, Geo_QueryNodeFn nodeFn, uintptr_t a, uintptr_t b,
                           uintptr_t c, uintptr_t d, QueryType type, const ITC_Shape& shape) {
  // The flag stays set while callbacks run, so a callback that starts another query, insertion or
  // deletion on this tree gets GEO_INDEX_BUSY. That also protects m_queryBytes, which holds the
  // node being read.
  if (m_busy) throw Geo_RTree_Exception(GEO_INDEX_BUSY, "rangeQuery: cannot acquire a shared lock");
  BusyGuard busy(m_busy);

  // Every node is read as bytes, one copy and no node object (the copy
  // keeps the bytes a callback sees whatever it does with the storage),
  // and its entries tested in the copy. A plain region window (the usual
  // case) is tested directly on the stored coordinates, other shapes
  // through the shape interface on a region made of them.
  const uint32_t dim = m_dimension;
  const Geo_Region* window = dynamic_cast<const Geo_Region*>(&shape);
  std::vector<double> windowLow, windowHigh;
  // The exact type is required because a class derived from Geo_Region may override the virtual
  // tests, which the direct comparison would bypass.
  if (window && typeid(*window) == typeid(Geo_Region)) {
    for (uint32_t k = 0; k < dim; ++k) {
      windowLow.push_back(window->getLow(k));
      windowHigh.push_back(window->getHigh(k));
    }
  }
  const bool direct = !windowLow.empty();
  // The region handed to the callbacks, which may change it: it is made
  // again for every entry.
  Geo_Region region;
  auto regionOf = [&](const double* coords) -> Geo_Region& {
    region.setDimension(dim);
    region.setCoordinates(coords, coords + dim);
    return region;
  };
  // The same tests as intersectsRegion and containsRegion, on lows then highs.
  auto intersects = [&](const double* coords) {
    if (!direct)
      return window ? window->intersectsRegion(regionOf(coords))
                    : shape.intersectsShape(regionOf(coords));
    for (uint32_t k = 0; k < dim; ++k)
      if (windowLow[k] > coords[dim + k] || windowHigh[k] < coords[k]) return false;
    return true;
  };
  auto contains = [&](const double* coords) {
    if (!direct)
      return window ? window->containsRegion(regionOf(coords))
                    : shape.containsShape(regionOf(coords));
    for (uint32_t k = 0; k < dim; ++k)
      if (windowLow[k] > coords[k] || windowHigh[k] < coords[dim + k]) return false;
    return true;
  };

  std::optional<Geo_Stopwatch> watch;
  if (DebugOutputListening()) watch.emplace();

  // Nodes still to enter, by id, with the level of the index node that
  // names them; the last child named is entered first. A child must lie
  // below its parent, so that every descent ends even in a damaged file.
  struct Pending {
    uint32_t id;
    uint64_t parentLevel;
  };
  std::vector<Pending> stack;
  std::vector<double> coords(2 * size_t(dim));
  {
    // The root is tested by its own region, as no parent entry describes it. It is read again when
    // the loop takes it from the stack, so a query that enters it counts two reads for it.
    Geo_NodeBytes root = queryNode(copyNodeBytes(m_rootID));
    root.nodeRegion(coords.data());
    if (root.count() > 0 && intersects(coords.data()))
      stack.push_back({m_rootID, uint64_t(root.level()) + 1});
  }
  while (!stack.empty()) {
    // Copied, not referenced, because pop_back ends the element's life and later pushes may move
    // the storage.
    const Pending step = stack.back();
    stack.pop_back();
    Geo_NodeBytes node = queryNode(copyNodeBytes(step.id));
    if (node.level() >= step.parentLevel)
      throw Geo_RTree_Exception(GEO_INDEX_BAD_STATE, "Geo_RTree::readChild: Corrupted index node.");
    const bool leaf = node.level() == 0;
    for (uint32_t i = 0, count = node.count(); i < count; ++i) {
      int32_t id = 0;
      const uint8_t* data = nullptr;
      uint32_t length = 0;
      // Runs before any test, so that entries skipped below are still consumed and the following
      // call reads the right one.
      node.next(coords.data(), id, data, length);
      if (!leaf) {
        // Intersection steers the descent for both query types: an entry inside the window may sit
        // in a node that only partly overlaps it, so testing containment here would lose results.
        if (!intersects(coords.data())) continue;
        // nodeFn is asked only about children wholly inside the window. A return of 0 skips that
        // whole subtree; any other value enters it as usual.
        if (contains(coords.data()) && nodeFn(a, b, c, &regionOf(coords.data())) == 0) continue;
        stack.push_back({uint32_t(id), node.level()});
        continue;
      }
      if (!(type == ContainmentQuery ? contains(coords.data()) : intersects(coords.data())))
        continue;
      // A nonzero return ends the whole query at once: the entry is not added to m_queryResults
      // and no timing line is written.
      if (dataFn(a, b, c, d, &regionOf(coords.data()), uint32_t(id), data, length) != 0) return;
      ++m_stats.m_queryResults;
    }
  }

  if (watch) {
    watch->mark(1);
    Geo_string line;
    line.format(L"QUERY_TIME = %.6lf\n", watch->elapsed(0, 1));
    OutputDebugStringW(line.c_str());
  }
}

// Walks the whole tree and compares three things: each node's region with the union of its
// entries, that region with the one its parent records, and the nodes found per level with the
// counters.
bool Geo_RTree::checkConsistency() {
  Geo_NodePtr root;
  readNode(root, m_rootID);
  // A root at level 2 needs a height of 3. Returning here also keeps the index into found within
  // range.
  if (root->getLevel() + 1 != m_stats.m_treeHeight) return false;

  bool consistent = true;
  std::vector<uint32_t> found(m_stats.m_treeHeight, 0);
  found[root->getLevel()] = 1;
  std::vector<std::pair<Geo_Region, Geo_NodePtr>> stack;
  // Each node is paired with the region its parent holds for it; the root has no parent and is
  // paired with its own.
  stack.emplace_back(root->nodeMBR(), root);
  root.reset();
  Geo_Region recomputed;
  while (!stack.empty()) {
    Geo_Region expected = stack.back().first;
    Geo_NodePtr node = stack.back().second;
    stack.pop_back();
    // Restarted for every node, since combineRegion only widens and would carry over the previous
    // node's bounds.
    recomputed = m_infiniteRegion;
    for (uint32_t i = 0; i < node->getChildCount(); ++i)
      recomputed.combineRegion(node->childMBR(i));
    if (!(recomputed == node->nodeMBR()) || !(recomputed == expected)) consistent = false;
    if (!node->isBranch()) continue;
    for (uint32_t i = 0; i < node->getChildCount(); ++i) {
      Geo_NodePtr child;
      // Uses readNode, not readChild, so that a wrong level makes the result false instead of
      // throwing.
      readNode(child, uint32_t(node->getChildId(i)));
      // Stricter than readChild: the child must be exactly one level down. A mismatch is not
      // entered, which keeps the walk finite and the index into found valid.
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
  // The per-level counters must also add up to m_nodes, which is kept separately.
  return consistent && sum == m_stats.m_nodes;
}
