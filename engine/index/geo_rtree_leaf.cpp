// The leaf: the node of data entries, where insertions end, where a
// deletion finds its entry, and where the condensing walk starts.

#include "index/geo_rtree_node.h"

#include "geo_string.h"
#include "platform_debug.h"

Geo_RTreeLeaf::Geo_RTreeLeaf(Geo_RTree* tree, int32_t id)
    : Geo_RTreeNode(tree, id, 0, tree->m_leafCapacity) {}

Geo_NodePtr Geo_RTreeLeaf::chooseSubtree(const Geo_Region&, uint32_t, Geo_PathStack&,
                                         const Geo_NodePtr& self) {
  return self;
}

Geo_NodePtr Geo_RTreeLeaf::findLeaf(const Geo_Region& region, int32_t id, Geo_PathStack&,
                                    const Geo_NodePtr& self) {
  for (uint32_t i = 0; i < m_children; ++i) {
    if (m_pIdentifier[i] != id) continue;
    if (DebugOutputListening()) {
      Geo_string line;
      line.format(L"找到_______id = %d\n", id);
      OutputDebugStringW(line.c_str());
    }
    if (region == *m_ptrMBR[i]) return self;
  }
  return Geo_NodePtr();
}

void Geo_RTreeLeaf::deleteData(int32_t id, Geo_PathStack& path, const Geo_NodePtr& self) {
  Geo_RTree& tree = *m_tree;
  removeChild(findChild(id));
  tree.storeNode(*this);

  std::vector<Geo_NodePtr> toReinsert;
  condenseTree(toReinsert, path, self);

  // The highest node taken out goes back first; entries of a leaf go in
  // at level 0, child entries of a branch at that branch's level.
  while (!toReinsert.empty()) {
    Geo_NodePtr node = toReinsert.back();
    toReinsert.pop_back();
    tree.removeNode(*node);
    for (uint32_t i = 0; i < node->m_children; ++i) {
      Geo_OverflowTable overflow = tree.newOverflowTable();
      uint8_t* block = node->m_pData[i];
      node->m_pData[i] = nullptr;  // the receiving node owns it now
      tree.insertEntryAtLevel(node->m_pDataLength[i], block, *node->m_ptrMBR[i],
                              node->m_pIdentifier[i], node->m_level, overflow);
    }
  }
}
