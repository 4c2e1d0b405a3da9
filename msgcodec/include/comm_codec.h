#pragma once
// The two exports of the codec library (libmsgcodec_ce.so), which the server
// link loads at run time and binds by these names.

#include <cstdint>

#include "comm_idata.h"

extern "C" {
// A new parser object for a message type id of the catalogue (a row of
// comm_message_types.h), null when no memory is left. Any other id throws
// Geo_Exception "Invalid data type." with code 0.
__attribute__((visibility("default"))) Comm_IData* createDataObj(uint32_t type);
// Destroys an object made by createDataObj of the same library; null is
// ignored.
__attribute__((visibility("default"))) void destroyDataObj(Comm_IData* object);
}

using Comm_CreateDataObjFn = Comm_IData* (*)(uint32_t type);
using Comm_DestroyDataObjFn = void (*)(Comm_IData* object);
