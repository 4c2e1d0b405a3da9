#pragma once
// Records of the task, project and status messages with attached data, and
// of the lists of task, position, layer and sending-status records. Fields
// named valueN and textN, data2 of the uploaded task and the blocks of the
// new-project and online-status messages are carried unchanged; nothing in
// the system reads them.

#include "comm_record_layout.h"
#include "comm_session_records.h"

// The terminal's request for a task's content: value1 0, no attached data.
#define COMM_DOWNTASK_FIELDS(F)                                    \
  F(U32, value1, 0)                                                \
  F(TEXT, taskName, 128) /* the task whose content is asked for */ \
  F(U32, dataLength, 0)
#define COMM_DOWNTASK_BLOCKS(B) B(data, dataLength)
COMM_ATTACHED_RECORD(Comm_DownTask, COMM_DOWNTASK_FIELDS, COMM_DOWNTASK_BLOCKS)

// The server's answer: the content of the task's file. The numbers from
// value5 on sit unaligned on the wire.
#define COMM_UPTASK_FIELDS(F)                                 \
  F(U32, value1, 0)                                           \
  F(U32, value2, 0)                                           \
  F(TEXT, taskName, 128) /* the task whose content this is */ \
  F(U32, value3, 0)                                           \
  F(U32, value4, 0)                                           \
  F(TEXT, text1, 255)                                         \
  F(U32, value5, 0)                                           \
  F(U32, value6, 0)                                           \
  F(U32, taskFileLength, 0)                                   \
  F(U32, dataLength2, 0)
#define COMM_UPTASK_BLOCKS(B)                                       \
  B(taskFile, taskFileLength) /* the task's file; empty: ignored */ \
  B(data2, dataLength2)
COMM_ATTACHED_RECORD(Comm_UpTask, COMM_UPTASK_FIELDS, COMM_UPTASK_BLOCKS)

#define COMM_NEWPROJ_FIELDS(F) \
  F(TEXT, text1, 64)           \
  F(TEXT, text2, 64)           \
  F(U32, value1, 0)            \
  F(U32, dataLength1, 0)       \
  F(U32, dataLength2, 0)       \
  F(U32, value2, 0)
#define COMM_NEWPROJ_BLOCKS(B) B(data1, dataLength1) B(data2, dataLength2)
COMM_ATTACHED_RECORD(Comm_NewProj, COMM_NEWPROJ_FIELDS, COMM_NEWPROJ_BLOCKS)

#define COMM_MONLINESTA_FIELDS(F) \
  F(TEXT, text1, 12)              \
  F(U32, value1, 0)               \
  F(U32, value2, 0)               \
  F(U32, value3, 0)               \
  F(U32, value4, 0)               \
  F(U32, value5, 0)               \
  F(TEXT, text2, 64)              \
  F(U32, dataLength, 0)
#define COMM_MONLINESTA_BLOCKS(B) B(data, dataLength)
COMM_ATTACHED_RECORD(Comm_MOnlineSta, COMM_MONLINESTA_FIELDS, COMM_MONLINESTA_BLOCKS)

// The answer to a sending-status request; data is text: items separated by
// ";", each item two parts separated by ",".
#define COMM_DATASENDINFO_FIELDS(F)                                         \
  F(U32, value1, 0)                                                         \
  F(TEXT, projectName, 128) /* the project the answer is about */           \
  F(TEXT, text1, 128)       /* compared with a column of the unsent list */ \
  F(U32, dataLength, 0)
#define COMM_DATASENDINFO_BLOCKS(B) B(data, dataLength)
COMM_ATTACHED_RECORD(Comm_DataSendInfo, COMM_DATASENDINFO_FIELDS, COMM_DATASENDINFO_BLOCKS)

COMM_LIST_RECORD(Comm_PosOrReport_Group, COMM_NO_FIELDS, Comm_PosOrReport)
COMM_LIST_RECORD(Comm_PgLayer_Group, COMM_NO_FIELDS, Comm_PgLayer)
// The answer to a task query: the task records.
COMM_LIST_RECORD(Comm_TQueryAck_Group, COMM_NO_FIELDS, Comm_UpTaskAck)
COMM_LIST_RECORD(Comm_DataSendInfo_Group, COMM_NO_FIELDS, Comm_DataSendInfo)
