#pragma once
// Records of the fixed-size geometry request and statistics messages. No
// component fills or reads these fields; they are carried unchanged.

#include "comm_record_layout.h"

#define COMM_GEOSTATISACK_FIELDS(F)                                        \
  F(U32, value1, 0)                                                        \
  F(U32, value2, 0)                                                        \
  F(U32, value3, 0)                                                        \
  F(U32, value4, 0)                                                        \
  F(U32, value5, 0)                                                        \
  F(U32, value6, 0)                                                        \
  F(U32, value7, 0)                                                        \
  F(U32, value8, 0)                                                        \
  F(TEXT, text1, 64)
COMM_RECORD(Comm_GeoStatisAck, COMM_GEOSTATISACK_FIELDS)

#define COMM_GEOMETRY_REQUEST_FIELDS(F)                                    \
  F(TEXT, text1, 256)                                                      \
  F(TEXT, text2, 128)                                                      \
  F(U32, value1, 0)
COMM_RECORD(Comm_GeoMetry_Request, COMM_GEOMETRY_REQUEST_FIELDS)

#define COMM_GEOMETRY_LAYER_REQUEST_FIELDS(F)                              \
  F(TEXT, text1, 256)                                                      \
  F(U32, value1, 0)                                                        \
  F(U32, value2, 0)                                                        \
  F(U32, value3, 0xFFFFEE)
COMM_RECORD(Comm_GeoMetry_Layer_Request, COMM_GEOMETRY_LAYER_REQUEST_FIELDS)

#define COMM_GEOMETRY_TASK_REQUEST_FIELDS(F) F(TEXT, text1, 128)
COMM_RECORD(Comm_GeoMetry_Task_Request, COMM_GEOMETRY_TASK_REQUEST_FIELDS)

#define COMM_GEOMETRY_GROUP_REQUEST_FIELDS(F) F(TEXT, text1, 32)
COMM_RECORD(Comm_GeoMetry_Group_Request, COMM_GEOMETRY_GROUP_REQUEST_FIELDS)
