/*
 * Builds the exception's message from a prefix picked by kind plus a text or a number, and hands
 * it with the kind as code to Geo_Exception.
 */
#include "index/geo_rtree_exception.h"

namespace {

Geo_string textMessage(Geo_IndexError kind, const char* text) {
  // Kinds meant to be thrown with a number keep this prefix when given a text.
  const char* prefix = "GEOERR_UNKNOW--";
  if (kind == GEO_INDEX_BAD_ARGUMENT || kind == GEO_INDEX_BUSY || kind == GEO_INDEX_NOT_SUPPORTED)
    prefix = "GEOERR_ARGUMENT--";
  else if (kind == GEO_INDEX_BAD_STATE)
    prefix = "GEOERR_STATE--";
  return Geo_string(prefix) + Geo_string(text);
}

Geo_string numberMessage(Geo_IndexError kind, uint32_t number) {
  const char* prefix = "GEOERR_UNKNOW-- ";
  if (kind == GEO_INDEX_OUT_OF_BOUNDS)
    prefix = "GEOERR_INDEXOUtOfBOUNDS--Invalid index ";
  else if (kind == GEO_INDEX_UNKNOWN_PAGE)
    prefix = "GEOERR_INVALIDPAGE--Unknown page id ";
  // The cast makes id 4294967295 read -1.
  return Geo_string(prefix) + Geo_string(static_cast<int>(number));
}

}  // namespace

Geo_RTree_Exception::Geo_RTree_Exception(Geo_IndexError kind, const char* text)
    : Geo_Exception(textMessage(kind, text), kind) {}

Geo_RTree_Exception::Geo_RTree_Exception(Geo_IndexError kind, uint32_t number)
    : Geo_Exception(numberMessage(kind, number), kind) {}
