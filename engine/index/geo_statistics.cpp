/*
 * Looks up one level's node count, throwing for levels outside the list.
 */
#include "index/geo_statistics.h"

#include "index/geo_rtree_exception.h"

uint32_t Geo_Statistics::getNodesInLevel(uint32_t level) const {
  if (level >= m_nodesInLevel.size()) throw Geo_RTree_Exception(GEO_INDEX_OUT_OF_BOUNDS, level);
  return m_nodesInLevel[level];
}
