#pragma once
// Records of the two farm messages. Nothing in the system builds or reads
// them; every field and the attached data are carried unchanged.

#include "comm_record_layout.h"

#define COMM_FARM_STATIC_FIELDS(F) \
  F(U32, value1, 0)                \
  F(U32, value2, 0)                \
  F(U32, value3, 0)                \
  F(U32, value4, 0)                \
  F(TEXT, text1, 32)               \
  F(U32, value5, 0)                \
  F(U32, value6, 0)                \
  F(U32, value7, 0)                \
  F(U32, value8, 0)                \
  F(U32, dataLength, 0)
#define COMM_FARM_BLOCKS(B) B(data, dataLength)
COMM_ATTACHED_RECORD(Comm_Farm_Static, COMM_FARM_STATIC_FIELDS, COMM_FARM_BLOCKS)

#define COMM_FARM_DRIVER_FIELDS(F) \
  F(U32, value1, 0)                \
  F(U32, dataLength, 0)
COMM_ATTACHED_RECORD(Comm_Farm_Driver, COMM_FARM_DRIVER_FIELDS, COMM_FARM_BLOCKS)
