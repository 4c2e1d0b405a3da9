#pragma once
// The one exception of the spatial index: the layout of Geo_Exception (a
// message and a code), so a handler for Geo_Exception catches it too. The
// code is the kind of failure; the message starts with a prefix chosen by
// the kind.

#include "geo_error.h"

#include <cstdint>

// The kinds of failure. Their numbers are the exception's code, which
// callers compare, so they never change.
enum Geo_IndexError : int {
  GEO_INDEX_OUT_OF_BOUNDS = 0,  // index or level outside its range; thrown with it
  GEO_INDEX_BAD_ARGUMENT = 1,   // refused argument or property; file not opened
  GEO_INDEX_BAD_STATE = 2,      // bytes that cannot be read or do not hold
                                // together; a shape test not implemented
  GEO_INDEX_BUSY = 4,           // the tree is already running an operation
  GEO_INDEX_NOT_SUPPORTED = 5,  // operation not supported
  GEO_INDEX_UNKNOWN_PAGE = 6,   // entry id the storage manager does not hold; thrown with it
};

class GEO_EXPORT Geo_RTree_Exception : public Geo_Exception {
 public:
  // Prefix "GEOERR_ARGUMENT--" (bad argument, busy, not supported),
  // "GEOERR_STATE--" (bad state) or "GEOERR_UNKNOW--" (others), then the
  // text as given.
  Geo_RTree_Exception(Geo_IndexError kind, const char* text);
  // Prefix by kind, then the number in decimal read as a signed 32-bit value.
  Geo_RTree_Exception(Geo_IndexError kind, uint32_t number);
};
