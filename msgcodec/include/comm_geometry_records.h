#pragma once
// Records of the geometry request, statistics and ledger messages: the
// fixed-size ones, those with attached data and the feature list. Fields
// named valueN and textN, and the statistics' and ledger's data, are carried
// unchanged; no component fills or reads them.

#include "comm_record_layout.h"

#define COMM_GEOSTATISACK_FIELDS(F) \
  F(U32, value1, 0)                 \
  F(U32, value2, 0)                 \
  F(U32, value3, 0)                 \
  F(U32, value4, 0)                 \
  F(U32, value5, 0)                 \
  F(U32, value6, 0)                 \
  F(U32, value7, 0)                 \
  F(U32, value8, 0)                 \
  F(TEXT, text1, 64)
COMM_RECORD(Comm_GeoStatisAck, COMM_GEOSTATISACK_FIELDS)

#define COMM_GEOMETRY_REQUEST_FIELDS(F) \
  F(TEXT, text1, 256)                   \
  F(TEXT, text2, 128)                   \
  F(U32, value1, 0)
COMM_RECORD(Comm_GeoMetry_Request, COMM_GEOMETRY_REQUEST_FIELDS)

#define COMM_GEOMETRY_LAYER_REQUEST_FIELDS(F) \
  F(TEXT, text1, 256)                         \
  F(U32, value1, 0)                           \
  F(U32, value2, 0)                           \
  F(U32, value3, 0xFFFFEE)
COMM_RECORD(Comm_GeoMetry_Layer_Request, COMM_GEOMETRY_LAYER_REQUEST_FIELDS)

#define COMM_GEOMETRY_TASK_REQUEST_FIELDS(F) F(TEXT, text1, 128)
COMM_RECORD(Comm_GeoMetry_Task_Request, COMM_GEOMETRY_TASK_REQUEST_FIELDS)

#define COMM_GEOMETRY_GROUP_REQUEST_FIELDS(F) F(TEXT, text1, 32)
COMM_RECORD(Comm_GeoMetry_Group_Request, COMM_GEOMETRY_GROUP_REQUEST_FIELDS)

// The gathered-feature upload (kMsgGeoMetry): geometry as WKB, the attribute text
// with its terminating zero byte, and the picture block of its photo files.
#define COMM_GEOMETRY_FIELDS(F)                                   \
  F(TEXT, dataId, 32)     /* identifier of the gathered record */ \
  F(TEXT, layerName, 128) /* the layer holding the feature */     \
  F(TEXT, projectName, 128)                                       \
  F(U32, geoId, 0) /* the feature's id in its layer */            \
  F(U32, ledgerId, 0)                                             \
  F(U32, geometryLength, 0)                                       \
  F(U32, attributeLength, 0)                                      \
  F(U32, pictureLength, 0)                                        \
  F(U32, gpsTime, 0) /* time of the position fix */               \
  F(U16, disType, 0)
#define COMM_GEOMETRY_BLOCKS(B)  \
  B(geometry, geometryLength)    \
  B(attributes, attributeLength) \
  B(pictures, pictureLength)
COMM_ATTACHED_RECORD(Comm_GeoMetry, COMM_GEOMETRY_FIELDS, COMM_GEOMETRY_BLOCKS)

#define COMM_GEOSTATIS_FIELDS(F) \
  F(U32, value1, 0)              \
  F(U32, value2, 0)              \
  F(U32, value3, 0)              \
  F(U32, dataLength, 0)
#define COMM_GEOSTATIS_BLOCKS(B) B(data, dataLength)
COMM_ATTACHED_RECORD(Comm_GeoStatis, COMM_GEOSTATIS_FIELDS, COMM_GEOSTATIS_BLOCKS)

// The ledger message; its length field is not the head's last field.
#define COMM_LEGDER_FIELDS(F) \
  F(U16, value1, 0)           \
  F(TEXT, text1, 64)          \
  F(U32, dataLength, 0)       \
  F(U32, value2, 0)
#define COMM_LEGDER_BLOCKS(B) B(data, dataLength)
COMM_ATTACHED_RECORD(Comm_Legder, COMM_LEGDER_FIELDS, COMM_LEGDER_BLOCKS)

COMM_LIST_RECORD(Comm_GeoMetry_Group, COMM_NO_FIELDS, Comm_GeoMetry)
