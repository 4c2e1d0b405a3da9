#include "geo_rtree_exception.h"

namespace {

Geo_string textMessage(int kind, const char* text)
{
    const char* prefix = "GEOERR_UNKNOW--";
    if (kind == 1 || kind == 3 || kind == 4 || kind == 5)
        prefix = "GEOERR_ARGUMENT--";
    else if (kind == 2)
        prefix = "GEOERR_STATE--";
    return Geo_string(prefix) + Geo_string(text);
}

Geo_string numberMessage(int kind, uint32_t number)
{
    const char* prefix = "GEOERR_UNKNOW-- ";
    if (kind == 0)
        prefix = "GEOERR_INDEXOUtOfBOUNDS--Invalid index ";
    else if (kind == 6)
        prefix = "GEOERR_INVALIDPAGE--Unknown page id ";
    return Geo_string(prefix) + Geo_string(static_cast<int>(number));
}

} // namespace

Geo_RTree_Exception::Geo_RTree_Exception(int kind, const char* text)
    : Geo_Exception(textMessage(kind, text), kind)
{
}

Geo_RTree_Exception::Geo_RTree_Exception(int kind, uint32_t number)
    : Geo_Exception(numberMessage(kind, number), kind)
{
}
