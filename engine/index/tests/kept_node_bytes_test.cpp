// The node bytes the R-tree's cache keeps for queries: copies that follow
// every store, within a bound on the bytes held.

#include "index/geo_kept_node_bytes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

Bytes filled(size_t size, uint8_t value) { return Bytes(size, value); }

// The kept bytes of the node, empty when it is not kept.
Bytes kept(const Geo_KeptNodeBytes& nodes, uint32_t id) {
  uint32_t length = 0;
  const uint8_t* bytes = nodes.find(id, length);
  return bytes ? Bytes(bytes, bytes + length) : Bytes();
}

}  // namespace

TEST(KeptNodeBytes, CopiesFollowStoresWithinTheBound) {
  Geo_KeptNodeBytes nodes(100);
  const Bytes a = filled(60, 1), b = filled(50, 2), c = filled(40, 3);
  nodes.keep(1, a.data(), uint32_t(a.size()));
  nodes.keep(2, b.data(), uint32_t(b.size()));  // 110 bytes: not kept
  nodes.keep(3, c.data(), uint32_t(c.size()));
  EXPECT_EQ(kept(nodes, 1), a);
  EXPECT_EQ(kept(nodes, 2), Bytes());
  EXPECT_EQ(kept(nodes, 3), c);
  EXPECT_EQ(nodes.bytes(), 100u);

  // A shorter store stays in its block; a store of a node not kept keeps
  // nothing; one that grows past the bound lets the node go.
  const Bytes shorter = filled(30, 4), longer = filled(70, 5);
  nodes.stored(3, shorter.data(), uint32_t(shorter.size()));
  nodes.stored(2, b.data(), uint32_t(b.size()));
  nodes.stored(1, longer.data(), uint32_t(longer.size()));
  EXPECT_EQ(kept(nodes, 3), shorter);
  EXPECT_EQ(kept(nodes, 2), Bytes());
  EXPECT_EQ(kept(nodes, 1), Bytes());
  EXPECT_EQ(nodes.bytes(), 40u);

  // Growing within the bound moves the node to a larger block.
  nodes.stored(3, longer.data(), uint32_t(longer.size()));
  EXPECT_EQ(kept(nodes, 3), longer);
  EXPECT_EQ(nodes.bytes(), 70u);
  nodes.forget(3);
  EXPECT_EQ(kept(nodes, 3), Bytes());
  EXPECT_EQ(nodes.bytes(), 0u);
}

TEST(KeptNodeBytes, IdsPastTheTableAndEmptyNodesAreNotKeptAndClearLetsAllGo) {
  Geo_KeptNodeBytes nodes;
  const Bytes a = filled(44, 7);
  nodes.keep(Geo_KeptNodeBytes::kMaxIds, a.data(), uint32_t(a.size()));
  nodes.keep(5, a.data(), 0);
  nodes.keep(Geo_KeptNodeBytes::kMaxIds - 1, a.data(), uint32_t(a.size()));
  EXPECT_EQ(kept(nodes, Geo_KeptNodeBytes::kMaxIds), Bytes());
  EXPECT_EQ(kept(nodes, 5), Bytes());
  EXPECT_EQ(kept(nodes, Geo_KeptNodeBytes::kMaxIds - 1), a);
  nodes.clear();
  EXPECT_EQ(kept(nodes, Geo_KeptNodeBytes::kMaxIds - 1), Bytes());
  EXPECT_EQ(nodes.bytes(), 0u);
}
