#pragma once
// The interface through which the vector layers reach their R-tree. The
// slot order is fixed: insertData, deleteData, getRootShape,
// containsWhatQuery, intersectsWithQuery, getTreeProperties,
// checkConsistency, copyStatistics, destructor. Every failure is thrown as
// Geo_RTree_Exception.

#include "index/geo_propset.h"
#include "index/geo_statistics.h"
#include "index/itc_shape.h"

#include <cstdint>

enum RTREE_TYPE : uint32_t {
  LINEAR = 0,     // Guttman's linear split
  QUADRATIC = 1,  // Guttman's quadratic split
  RSTAR = 2,      // R*-tree: overlap-aware descent, forced reinsertion
};

// Called for each matching leaf entry; non-zero stops the query. The four
// user arguments pass through untouched and are pointer-sized, because the
// layers pass pointers to their own state through them. The MBR and the
// data belong to the node being searched and live only during the call.
using Geo_QueryDataFn = uint32_t (*)(uintptr_t a, uintptr_t b, uintptr_t c, uintptr_t d,
                                     ITC_Shape* mbr, uint32_t id, const uint8_t* data,
                                     uint32_t length);
// Called for a child whose MBR lies wholly inside the query shape: non-zero
// descends into it, 0 skips its whole subtree.
using Geo_QueryNodeFn = uint32_t (*)(uintptr_t a, uintptr_t b, uintptr_t c, ITC_Shape* mbr);

class ITC_SpatialIndex {
 public:
  // Adds an entry; a non-zero length copies the data, which the tree keeps.
  virtual void insertData(uint32_t length, const uint8_t* data, const ITC_Shape& shape,
                          uint32_t id) = 0;
  // Removes the entry with this id whose MBR equals the shape's.
  virtual bool deleteData(const ITC_Shape& shape, uint32_t id) = 0;
  // A new copy of the root's MBR owned by the caller, or null for an empty tree.
  virtual void getRootShape(ITC_Shape** out) = 0;
  virtual void containsWhatQuery(Geo_QueryDataFn dataFn, Geo_QueryNodeFn nodeFn, uintptr_t a,
                                 uintptr_t b, uintptr_t c, uintptr_t d, const ITC_Shape& shape) = 0;
  virtual void intersectsWithQuery(Geo_QueryDataFn dataFn, Geo_QueryNodeFn nodeFn, uintptr_t a,
                                   uintptr_t b, uintptr_t c, uintptr_t d,
                                   const ITC_Shape& shape) = 0;
  virtual void getTreeProperties(Geo_PropSet& out) = 0;
  virtual bool checkConsistency() = 0;
  // A new copy of the counters, owned by the caller.
  virtual void copyStatistics(ITC_Statistics** out) = 0;
  // Stays inside the engine library, so it keeps its virtual destructor.
  virtual ~ITC_SpatialIndex() = default;
};
