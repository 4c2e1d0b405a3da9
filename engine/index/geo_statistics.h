#pragma once
// The counters an R-tree keeps about itself. The tree owns one and updates
// its members directly; users get a copy through ITC_Statistics.

#include <cstdint>
#include <vector>

class ITC_Statistics {
 public:
  virtual uint32_t getReads() const = 0;
  virtual uint32_t getWrites() const = 0;
  virtual uint32_t getNodeCount() const = 0;
  virtual uint32_t getDataCount() const = 0;
  virtual ~ITC_Statistics() = default;
};

class Geo_Statistics : public ITC_Statistics {
 public:
  Geo_Statistics() = default;
  Geo_Statistics(const Geo_Statistics&) = default;
  Geo_Statistics& operator=(const Geo_Statistics&) = default;

  uint32_t getReads() const override { return m_reads; }
  uint32_t getWrites() const override { return m_writes; }
  uint32_t getNodeCount() const override { return m_nodes; }
  uint32_t getDataCount() const override { return m_data; }
  virtual uint32_t getSplits() const { return m_splits; }
  virtual uint32_t getHits() const { return m_hits; }
  virtual uint32_t getMisses() const { return m_misses; }
  virtual uint32_t getAdjustments() const { return m_adjustments; }
  virtual uint32_t getQueryResults() const { return m_queryResults; }
  virtual uint32_t getTreeHeight() const { return m_treeHeight; }
  // Throws GEO_INDEX_OUT_OF_BOUNDS with the level when it is at or beyond
  // the height list.
  virtual uint32_t getNodesInLevel(uint32_t level) const;

  uint32_t m_reads = 0;                  // nodes read
  uint32_t m_writes = 0;                 // nodes stored
  uint32_t m_splits = 0;                 // nodes split
  uint32_t m_hits = 0;                   // never changed; reported as 0
  uint32_t m_misses = 0;                 // never changed; reported as 0
  uint32_t m_nodes = 0;                  // nodes in storage
  uint32_t m_adjustments = 0;            // MBR adjustments up the tree
  uint32_t m_queryResults = 0;           // data entries reported by queries
  uint32_t m_data = 0;                   // data entries in the tree
  uint32_t m_treeHeight = 0;             // number of levels
  std::vector<uint32_t> m_nodesInLevel;  // node count per level, leaves first
};
