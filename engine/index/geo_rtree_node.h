#pragma once
// The nodes of the R-tree: leaves hold data entries (MBR, id, owned data
// bytes), branches hold child entries (MBR of the child node, its entry id).
// Entry arrays have capacity + 1 slots, so a full node can take one more
// entry while it is split or sheds entries for reinsertion.

#include "index/geo_byte_cursor.h"
#include "index/geo_rtree.h"

#include <memory>

class ITC_Entry : public ITC_Object {
 public:
  virtual int32_t getIdentifier() const = 0;
  // A new copy of the MBR owned by the caller, or null when there is none.
  virtual void getShape(ITC_Shape** out) const = 0;
};

class ITC_Node : public ITC_Entry, public ITC_Serialize {
 public:
  virtual uint32_t getChildCount() const = 0;
  virtual int32_t getChildId(uint32_t index) const = 0;
  virtual void getChildShape(uint32_t index, ITC_Shape** out) const = 0;
  // The node's own block (no copy); length 0 and data untouched when none.
  virtual void getChildData(uint32_t index, uint32_t& length, uint8_t** data) const = 0;
  virtual uint32_t getLevel() const = 0;
  virtual bool isBranch() const = 0;
  virtual bool isLeaf() const = 0;
};

class Geo_RTreeNode : public ITC_Node {
 public:
  Geo_RTreeNode(Geo_RTree* tree, int32_t id, uint32_t level, uint32_t capacity);
  ~Geo_RTreeNode() override;
  // Copies entries, regions and data blocks; both nodes have one capacity.
  Geo_RTreeNode& operator=(const Geo_RTreeNode& other);

  // ITC_Object: nodes are never cloned.
  ITC_Object* clone() override;
  // ITC_Entry
  int32_t getIdentifier() const override { return m_identifier; }
  void getShape(ITC_Shape** out) const override;
  // ITC_Node
  uint32_t getChildCount() const override { return m_children; }
  int32_t getChildId(uint32_t index) const override;
  void getChildShape(uint32_t index, ITC_Shape** out) const override;
  void getChildData(uint32_t index, uint32_t& length, uint8_t** data) const override;
  uint32_t getLevel() const override { return m_level; }
  bool isBranch() const override { return m_level != 0; }
  bool isLeaf() const override { return m_level == 0; }
  // ITC_Serialize: the byte form described in geo_rtree_node.cpp.
  uint32_t getByteSize() const override;
  // Reads everything but the kind word; the identifier is left alone.
  // Counts and lengths that do not fit the node or the bytes throw
  // GEO_INDEX_BAD_STATE.
  void loadFromBytes(const uint8_t* data, uint32_t length) override;
  void storeToBytes(uint8_t** data, uint32_t& length) const override;
  // The byte form into length = getByteSize() bytes at data.
  void writeBytes(uint8_t* data, uint32_t length) const;

  // Appends an entry, taking ownership of the data block; no capacity check.
  virtual void addChild(uint32_t length, uint8_t* data, const Geo_Region& region, int32_t id);
  // Removes one entry; the last entry moves into its slot.
  virtual void removeChild(uint32_t index);
  // Puts an entry into this node, reinserting or splitting when it is
  // full. True when the path above this node was adjusted.
  virtual bool insertData(uint32_t length, uint8_t* data, const Geo_Region& region, int32_t id,
                          Geo_PathStack& path, Geo_OverflowTable& overflow);
  // R*-tree forced reinsertion over the entries plus the new one (placed
  // in the spare slot): the indexes to reinsert and those to keep.
  virtual void selectForReinsert(uint32_t length, uint8_t* data, const Geo_Region& region,
                                 int32_t id, std::vector<uint32_t>& reinsert,
                                 std::vector<uint32_t>& keep);
  virtual void guttmanSplit(uint32_t length, uint8_t* data, const Geo_Region& region, int32_t id,
                            std::vector<uint32_t>& group1, std::vector<uint32_t>& group2);
  virtual void rstarSplit(uint32_t length, uint8_t* data, const Geo_Region& region, int32_t id,
                          std::vector<uint32_t>& group1, std::vector<uint32_t>& group2);
  virtual void pickSeeds(uint32_t& seed1, uint32_t& seed2);
  // Walks up after a removal: underfull nodes leave the tree onto the
  // reinsert stack, ancestors' MBRs follow, a one-child root shrinks.
  virtual void condenseTree(std::vector<Geo_NodePtr>& toReinsert, Geo_PathStack& path,
                            const Geo_NodePtr& self);
  // The node at that level whose subtree should take the region; self is
  // the pointer that holds this node.
  virtual Geo_NodePtr chooseSubtree(const Geo_Region& region, uint32_t level, Geo_PathStack& path,
                                    const Geo_NodePtr& self) = 0;
  // The leaf holding an entry with this id and an equal MBR, or null.
  virtual Geo_NodePtr findLeaf(const Geo_Region& region, int32_t id, Geo_PathStack& path,
                               const Geo_NodePtr& self) = 0;

  const Geo_Region& nodeMBR() const { return m_nodeMBR; }
  const Geo_Region& childMBR(uint32_t index) const { return *m_ptrMBR[index]; }
  void setIdentifier(int32_t id) { m_identifier = id; }

 protected:
  friend class Geo_RTree;
  friend class Geo_RTreeLeaf;
  friend class Geo_RTreeBranch;

  // Frees the data blocks of slots 0 to last and empties the node.
  void clearEntries(uint32_t last);
  // Node MBR = the union of the entries' regions (inverted when none).
  void recomputeMBR();
  // The slot's region becomes a copy of region.
  void setSlotRegion(uint32_t slot, const Geo_Region& region);
  // Places the new entry in the spare slot without counting it.
  void placeSpare(uint32_t length, uint8_t* data, const Geo_Region& region, int32_t id);
  // The union of the entries at positions [first, last) of order.
  void groupRegion(Geo_Region& out, const std::vector<uint32_t>& order, uint32_t first,
                   uint32_t last) const;
  // Splits the entries and the new one between two new nodes of this
  // node's kind by the tree's variant: group, take two nodes, fill them.
  void split(uint32_t length, uint8_t* data, const Geo_Region& region, int32_t id,
             Geo_NodePtr& left, Geo_NodePtr& right);
  // Index of the first entry with this id, or the count when none.
  uint32_t findChild(int32_t id) const;

  Geo_RTree* m_tree;        // the tree; gives parameters, pools, counters
  uint32_t m_capacity;      // most entries at rest
  uint32_t m_level;         // 0 for leaves
  int32_t m_identifier;     // storage entry id; -1 until stored
  Geo_Region m_nodeMBR;     // union of the entries' regions
  uint32_t m_children = 0;  // entries in use
  std::unique_ptr<Geo_PoolPtr<Geo_Region>[]> m_ptrMBR;  // region of each entry
  std::unique_ptr<int32_t[]> m_pIdentifier;             // data id or child node id
  std::unique_ptr<uint8_t*[]> m_pData;                  // owned data block or null
  std::unique_ptr<uint32_t[]> m_pDataLength;            // bytes of each block
  uint32_t m_totalDataLength = 0;                       // sum over the entries in use
};

// A node's byte form read where it lies, for queries that only test the
// entries' regions: no node object, no copies of the entries' data. The
// constructor accepts exactly the nodes loadFromBytes accepts (kind 1 above
// level 0 and kind 2 at it, at most the kind's capacity of entries, every
// length within the bytes, the node MBR after the entries) and throws the
// same failure otherwise; next() then walks the entries in stored order.
class Geo_NodeBytes {
 public:
  Geo_NodeBytes(const uint8_t* data, uint32_t length, uint32_t dimension, uint32_t indexCapacity,
                uint32_t leafCapacity);

  uint32_t level() const { return m_level; }
  uint32_t count() const { return m_count; }
  // The node MBR's lows then highs (2 x dimension values) into coords.
  void nodeRegion(double* coords) const;
  // The next entry: its lows then highs into coords, its id (data id or
  // child node id), and its data where it lies (null when it has none).
  // Inline, as a query passes every entry it reads through here.
  void next(double* coords, int32_t& id, const uint8_t*& data, uint32_t& dataLength) {
    for (uint32_t k = 0; k < 2 * m_dimension; ++k) coords[k] = m_in.f64();
    id = int32_t(m_in.u32());
    dataLength = m_in.u32();
    data = dataLength > 0 ? m_in.view(dataLength) : nullptr;
  }

 private:
  Geo_ByteReader m_in;       // at the next entry
  const uint8_t* m_nodeMBR;  // the node MBR, after the last entry
  uint32_t m_dimension;      // axes of every region
  uint32_t m_level;          // 0 for leaves
  uint32_t m_count;          // entries of the node
};

class Geo_RTreeLeaf : public Geo_RTreeNode {
 public:
  Geo_RTreeLeaf(Geo_RTree* tree, int32_t id);

  Geo_NodePtr chooseSubtree(const Geo_Region& region, uint32_t level, Geo_PathStack& path,
                            const Geo_NodePtr& self) override;
  Geo_NodePtr findLeaf(const Geo_Region& region, int32_t id, Geo_PathStack& path,
                       const Geo_NodePtr& self) override;
  // Removes the entry with the id and restores the tree's invariants.
  virtual void deleteData(int32_t id, Geo_PathStack& path, const Geo_NodePtr& self);
};

class Geo_RTreeBranch : public Geo_RTreeNode {
 public:
  Geo_RTreeBranch(Geo_RTree* tree, int32_t id, uint32_t level);
  // A branch copy of any node, for the node cache.
  explicit Geo_RTreeBranch(const Geo_RTreeNode& other);

  Geo_NodePtr chooseSubtree(const Geo_Region& region, uint32_t level, Geo_PathStack& path,
                            const Geo_NodePtr& self) override;
  Geo_NodePtr findLeaf(const Geo_Region& region, int32_t id, Geo_PathStack& path,
                       const Geo_NodePtr& self) override;

  // The child's MBR changed: update its entry and propagate upwards.
  void adjustTree(Geo_RTreeNode& child, Geo_PathStack& path);
  // The child was split: update its entry, add the sibling, propagate.
  void adjustTree(Geo_RTreeNode& child, Geo_RTreeNode& sibling, Geo_PathStack& path,
                  Geo_OverflowTable& overflow);
  uint32_t leastEnlargementChild(const Geo_Region& region) const;
  uint32_t leastOverlapChild(const Geo_Region& region) const;

 private:
  // Steps 1-5 of adjustTree: the entry takes the child's MBR; true when
  // the node MBR may have changed, so that the path above must follow.
  bool updateChildEntry(Geo_RTreeNode& child);
};
