#pragma once
// Records of the fixed-size defect, progress and project-start messages.
// Fields named valueN and textN are carried unchanged; nothing reads them.

#include "comm_record_layout.h"

#define COMM_DEFECT_DETAIL_FIELDS(F) \
  F(U32, value1, 0)                  \
  F(U32, value2, 0)                  \
  F(TEXT, text1, 64)                 \
  F(TEXT, text2, 16)
COMM_RECORD(Comm_Defect_Detail, COMM_DEFECT_DETAIL_FIELDS)

#define COMM_ELIMDEFECT_STA_REQUEST_FIELDS(F) \
  F(U32, value1, 0)                           \
  F(U32, value2, 0)                           \
  F(U32, value3, 0)                           \
  F(U32, value4, 0)                           \
  F(U32, value5, 0)                           \
  F(TEXT, text1, 128)                         \
  F(U32, value6, 0)                           \
  F(U32, value7, 0)                           \
  F(U32, value8, 0)
COMM_RECORD(Comm_ElimDefect_Sta_Request, COMM_ELIMDEFECT_STA_REQUEST_FIELDS)

#define COMM_GROUP_PRJSTART_FIELDS(F) \
  F(U32, value1, 0)                   \
  F(U32, value2, 0)
COMM_RECORD(Comm_Group_PrjStart, COMM_GROUP_PRJSTART_FIELDS)

// The arrival report at an inspected device; the server echoes it with
// state 2 to acknowledge it.
#define COMM_DEFECT_INPLACE_FIELDS(F)                                   \
  F(TEXT, projectName, 128) /* project open when the report was made */ \
  F(TEXT, layerName, 128)   /* layer holding the device */              \
  F(U32, geoId, 0)          /* the device's feature id in that layer */ \
  F(U32, reserved, 0)       /* sent as 0, read by nobody */             \
  F(U32, state, 0)          /* 1 in the report, 2 in the server's answer */
COMM_RECORD(Comm_Defect_InPlace, COMM_DEFECT_INPLACE_FIELDS)

#define COMM_TASK_PROGRESS_FIELDS(F) \
  F(TEXT, text1, 128)                \
  F(TEXT, text2, 32)                 \
  F(U32, value1, 0)                  \
  F(U32, value2, 0)                  \
  F(U32, value3, 0)                  \
  F(U32, value4, 0)                  \
  F(U32, value5, 0)
COMM_RECORD(Comm_Task_Progress, COMM_TASK_PROGRESS_FIELDS)
