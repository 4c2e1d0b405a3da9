#pragma once
// The one exception of the spatial index: the layout of Geo_Exception (a
// message and a code), so a handler for Geo_Exception catches it too. The
// code is the kind of failure; the message starts with a prefix chosen by
// the kind.
//
//   kind  failure                                           usual form
//   0     index or level outside its range                  number
//   1     refused argument or property; file not opened     text
//   2     bytes that cannot be read or do not hold together text
//   4     the tree is already running an operation          text
//   5     operation not supported                           text
//   6     entry id the storage manager does not hold        number

#include "geo_error.h"

#include <cstdint>

class GEO_EXPORT Geo_RTree_Exception : public Geo_Exception {
public:
    // Prefix "GEOERR_ARGUMENT--" (kinds 1, 3, 4, 5), "GEOERR_STATE--" (2) or
    // "GEOERR_UNKNOW--" (others), then the text as given.
    Geo_RTree_Exception(int kind, const char* text);
    // Prefix by kind, then the number in decimal read as a signed 32-bit value.
    Geo_RTree_Exception(int kind, uint32_t number);
};
