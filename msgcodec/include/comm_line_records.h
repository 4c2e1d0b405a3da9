#pragma once
// Records of the defect and line messages with attached data and of their
// lists. Fields named valueN and textN, and the attached data of the line
// messages, are carried unchanged; nothing in the system reads them.

#include "comm_defect_records.h"
#include "comm_record_layout.h"

// The inspection (kMsgDefect) and repair (kMsgDefectRepair) upload; its
// attached data is the photo block of the report.
#define COMM_DEFECT_FIELDS(F)                                         \
  F(U32, value1, 0)                                                   \
  F(U32, geoId, 0)    /* the map feature the defect is recorded on */ \
  F(U32, senderId, 0) /* the id the server assigned at login */       \
  F(U32, faultId, 0)                                                  \
  F(TEXT, layerName, 128) /* the layer holding the feature */         \
  F(TEXT, projectName, 128)                                           \
  F(TEXT, text1, 128)                                                 \
  F(TEXT, text2, 128)                                                 \
  F(TEXT, text3, 32)                                                  \
  F(TEXT, text4, 32)                                                  \
  F(TEXT, text5, 32)                                                  \
  F(TEXT, faultInfo, 512) /* description of the defect */             \
  F(TEXT, inspecter, 32)  /* sent empty by the terminal */            \
  F(TEXT, text6, 128)                                                 \
  F(TEXT, text7, 32)                                                  \
  F(U32, value2, 0)                                                   \
  F(U32, value3, 0)                                                   \
  F(U16, disType, 0) /* the terminal sends 1 or 2 */                  \
  F(U32, dataLength, 0)
#define COMM_DEFECT_BLOCKS(B) B(data, dataLength)
COMM_ATTACHED_RECORD(Comm_Defect, COMM_DEFECT_FIELDS, COMM_DEFECT_BLOCKS)

// value3 starts with all bits set; decoding overwrites it.
#define COMM_LINE_FIELDS(F)  \
  F(U32, value1, 0)          \
  F(U32, value2, 0)          \
  F(U32, value3, 0xFFFFFFFF) \
  F(TEXT, text1, 256)        \
  F(U32, value4, 0)          \
  F(TEXT, text2, 64)         \
  F(U32, value5, 0)          \
  F(U32, value6, 0)          \
  F(U32, value7, 0)          \
  F(U32, value8, 0)          \
  F(TEXT, text3, 64)         \
  F(TEXT, text4, 16)         \
  F(U32, value9, 0)          \
  F(U32, dataLength, 0)
#define COMM_LINE_BLOCKS(B) B(data, dataLength)
COMM_ATTACHED_RECORD(Comm_Line, COMM_LINE_FIELDS, COMM_LINE_BLOCKS)

// The length field comes first here; the attached data stays undecoded.
#define COMM_LINES_INFO_FIELDS(F) \
  F(U32, dataLength, 0)           \
  F(U32, value1, 0)
#define COMM_LINES_INFO_BLOCKS(B) B(data, dataLength)
COMM_ATTACHED_RECORD(Comm_Lines_Info, COMM_LINES_INFO_FIELDS, COMM_LINES_INFO_BLOCKS)

#define COMM_ONE_HEAD_WORD(F) F(U32, value1, 0)
#define COMM_TWO_HEAD_WORDS(F) F(U32, value1, 0) F(U32, value2, 0)
COMM_LIST_RECORD(Comm_Defect_Detail_Group, COMM_ONE_HEAD_WORD, Comm_Defect_Detail)
COMM_LIST_RECORD(Comm_Task_Progress_Group, COMM_ONE_HEAD_WORD, Comm_Task_Progress)
COMM_LIST_RECORD(Comm_Defect_Group, COMM_TWO_HEAD_WORDS, Comm_Defect)
COMM_LIST_RECORD(Comm_Line_Group, COMM_ONE_HEAD_WORD, Comm_Line)
