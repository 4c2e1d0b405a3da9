#pragma once
// The byte forms of the nodes queries read, kept by the node cache apart
// from its node objects. A query's walk is bound by the memory it
// touches: here each node is one compact block found through one table,
// where the storage spreads the nodes over a page each and finds them
// through its page lists. At most a fixed number of bytes is kept; nodes
// read once that is reached are not kept.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class Geo_KeptNodeBytes {
 public:
  // The usual bound: room for the nodes of a tree of about a million
  // entries.
  static constexpr size_t kMaxBytes = size_t(64) << 20;
  // Ids the table covers; ids are first pages of the storage, dense below
  // its size, so the table stays near a word or two per page.
  static constexpr uint32_t kMaxIds = 1u << 20;

  explicit Geo_KeptNodeBytes(size_t maxBytes = kMaxBytes) : m_maxBytes(maxBytes) {}

  // The kept bytes of the node and their length; null when not kept.
  const uint8_t* find(uint32_t id, uint32_t& length) const {
    if (id >= m_nodes.size() || !m_nodes[id].bytes) return nullptr;
    length = m_nodes[id].length;
    return m_nodes[id].bytes.get();
  }
  // Keeps a copy of the node's bytes, unless that would pass the bounds.
  void keep(uint32_t id, const uint8_t* data, uint32_t length);
  // The node was stored again: a copy kept follows it.
  void stored(uint32_t id, const uint8_t* data, uint32_t length);
  void forget(uint32_t id);
  void clear();
  // Bytes held over all kept nodes.
  size_t bytes() const { return m_bytes; }

 private:
  struct Node {
    std::unique_ptr<uint8_t[]> bytes;  // null when not kept
    uint32_t length = 0;               // bytes of the node
    uint32_t capacity = 0;             // bytes the block holds
  };
  // Copies the bytes into the node's block, made larger when too small.
  void place(Node& node, const uint8_t* data, uint32_t length);

  std::vector<Node> m_nodes;  // by id
  size_t m_maxBytes;          // most bytes the blocks may hold
  size_t m_bytes = 0;         // sum of the blocks' capacities
};
