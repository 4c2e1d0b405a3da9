/*
 * Keeps node bytes in a table indexed by id, one block per node. keep adds nodes within the
 * bounds, while stored only updates those already there. m_bytes counts capacities, so a shorter
 * node leaves it unchanged.
 */
#include "index/geo_kept_node_bytes.h"

#include <algorithm>
#include <cstring>

void Geo_KeptNodeBytes::place(Node& node, const uint8_t* data, uint32_t length) {
  if (node.capacity < length) {
    node.bytes = std::make_unique_for_overwrite<uint8_t[]>(length);
    m_bytes += length - node.capacity;
    node.capacity = length;
  }
  if (length > 0) std::memcpy(node.bytes.get(), data, length);
  node.length = length;
}

void Geo_KeptNodeBytes::keep(uint32_t id, const uint8_t* data, uint32_t length) {
  // A block of no bytes would not tell a kept node from one not kept.
  if (length == 0 || id >= kMaxIds || m_bytes + length > m_maxBytes) return;
  // Doubles, or reaches the id if that is further: from 100 places, id 150 gives 200 and id 500
  // gives 501.
  if (id >= m_nodes.size())
    m_nodes.resize(std::clamp<size_t>(2 * m_nodes.size(), size_t(id) + 1, kMaxIds));
  place(m_nodes[id], data, length);
}

void Geo_KeptNodeBytes::stored(uint32_t id, const uint8_t* data, uint32_t length) {
  if (id >= m_nodes.size() || !m_nodes[id].bytes) return;
  Node& node = m_nodes[id];
  // With no room to grow, the old bytes must go, being stale.
  if (length > node.capacity && m_bytes + (length - node.capacity) > m_maxBytes)
    forget(id);
  else
    place(node, data, length);
}

void Geo_KeptNodeBytes::forget(uint32_t id) {
  if (id >= m_nodes.size()) return;
  Node& node = m_nodes[id];
  m_bytes -= node.capacity;
  node = Node();
}

void Geo_KeptNodeBytes::clear() {
  m_nodes.clear();
  m_nodes.shrink_to_fit();
  m_bytes = 0;
}
