#pragma once
// The message types of the server protocol: one row per type id, the one
// place where an id's number is written. Each row names the id, gives its
// number and the record its frames carry:
//   X(name, id, record)
// The codec derives from these rows which ids each record's frame check
// accepts and which parser class the catalogue makes for each id
// (createDataObj); the set of served ids and the highest id below come from
// them too. Every other user, the server link and the main program, sends
// and dispatches by name.
//
// A name is kMsg and the record's name without Comm_ and underscores (the
// keep-alive, whose record is the header, takes its parser's name Heart).
// A record's first id takes that name alone. A later id takes a suffix: the
// role the terminal gives it where it gives one (Submit, Approved, Repair,
// Query, Other), else its place among the record's ids counted upwards (2
// for the second). A new message type is a new row here, plus its record,
// layout and parser class when it brings a new record.

#include <algorithm>
#include <array>
#include <cstdint>

#define COMM_MESSAGE_TYPES(X)                                                                 \
  X(kMsgLogin, 1, Comm_Login)                    /* the terminal logs in */                   \
  X(kMsgLoginAck, 2, Comm_LoginAck)              /* the server's answer to a login */         \
  X(kMsgTaskQuery, 3, Comm_TaskQuery)            /* the terminal asks for its tasks */        \
  X(kMsgUpTaskAck, 4, Comm_UpTaskAck)            /* a task record */                          \
  X(kMsgTQueryAckGroup, 5, Comm_TQueryAck_Group) /* the task list, answering a query */       \
  X(kMsgDownTask, 6, Comm_DownTask)              /* the terminal asks for a task's content */ \
  X(kMsgUpTask, 7, Comm_UpTask)                  /* a task's content */                       \
  X(kMsgDownTaskAck, 8, Comm_DownTaskAck)        /* the terminal's answer to a content */     \
  X(kMsgUpTaskAckSubmit, 9, Comm_UpTaskAck)      /* the terminal submits a finished task */   \
  X(kMsgDownTaskAckSubmit, 10, Comm_DownTaskAck) /* the server's answer to a submission */    \
  X(kMsgPosOrReport, 11, Comm_PosOrReport)       /* the terminal reports its position */      \
  X(kMsgPosOrReport2, 12, Comm_PosOrReport)                                                   \
  X(kMsgGeoMetry, 13, Comm_GeoMetry) /* a collected feature, uploaded */                      \
  X(kMsgGeoMetryRequest, 14, Comm_GeoMetry_Request)                                           \
  X(kMsgGeoMetry2, 15, Comm_GeoMetry)                                                         \
  X(kMsgGeoMetryRequest2, 16, Comm_GeoMetry_Request)                                          \
  X(kMsgGeoMetry3, 17, Comm_GeoMetry)                                                         \
  X(kMsgHeart, 18, Comm_MsgHead) /* the keep-alive of terminal type 0 */                      \
  X(kMsgChangePWD, 19, Comm_ChangePWD)                                                        \
  X(kMsgChangePWDAck, 20, Comm_ChangePWDAck)                                                  \
  X(kMsgConfirm, 21, Comm_MsgConfirm) /* the server stored an uploaded record */              \
  X(kMsgConfig, 22, Comm_Config)      /* the server's reporting interval */                   \
  X(kMsgGeoStatisAck, 23, Comm_GeoStatisAck)                                                  \
  X(kMsgGeoStatis, 24, Comm_GeoStatis)                                                        \
  X(kMsgGeoMetryLayerRequest, 25, Comm_GeoMetry_Layer_Request)                                \
  X(kMsgGeoMetryGroup, 26, Comm_GeoMetry_Group)                                               \
  X(kMsgGeoMetryTaskRequest, 27, Comm_GeoMetry_Task_Request)                                  \
  X(kMsgGeoMetryGroup2, 28, Comm_GeoMetry_Group)                                              \
  X(kMsgGeoMetryGroup3, 29, Comm_GeoMetry_Group)                                              \
  X(kMsgDefect, 30, Comm_Defect)       /* an inspection record, uploaded */                   \
  X(kMsgDefectRepair, 31, Comm_Defect) /* a repair record, uploaded */                        \
  X(kMsgDefectGroup, 32, Comm_Defect_Group)                                                   \
  X(kMsgElimDefectStaRequest, 33, Comm_ElimDefect_Sta_Request)                                \
  X(kMsgDefectInPlace, 34, Comm_Defect_InPlace) /* an arrival report, and its answer */       \
  X(kMsgMeter, 35, Comm_Meter)                  /* a meter reading, uploaded */               \
  X(kMsgMeterGroup, 36, Comm_Meter_Group)       /* meter records, answering a query */        \
  X(kMsgMeterQuery, 37, Comm_Meter)             /* the terminal asks for a meter record */    \
  X(kMsgPgLayersRequest, 38, Comm_PgLayers_Request)                                           \
  X(kMsgPgLayer, 39, Comm_PgLayer)                                                            \
  X(kMsgPgLayerGroup, 40, Comm_PgLayer_Group)                                                 \
  X(kMsgDataSendInfoRequest, 41, Comm_DataSendInfo_Request) /* what has the server got? */    \
  X(kMsgDataSendInfo, 42, Comm_DataSendInfo)                /* the server's answer to that */ \
  X(kMsgDataSendInfoGroup, 43, Comm_DataSendInfo_Group)     /* the same as a list */          \
  X(kMsgLogin2, 100, Comm_Login)                                                              \
  X(kMsgGetReplay, 101, Comm_GetReplay)                                                       \
  X(kMsgDownTask2, 102, Comm_DownTask)                                                        \
  X(kMsgDownTaskAck3, 103, Comm_DownTaskAck)                                                  \
  X(kMsgUpTask2, 104, Comm_UpTask)                                                            \
  X(kMsgUpTaskAck3, 105, Comm_UpTaskAck)                                                      \
  X(kMsgTaskQuery2, 106, Comm_TaskQuery)                                                      \
  X(kMsgUpTaskAck4, 107, Comm_UpTaskAck)                                                      \
  X(kMsgTQueryAckGroup2, 108, Comm_TQueryAck_Group)                                           \
  X(kMsgDownTask3, 109, Comm_DownTask)                                                        \
  X(kMsgDownTaskAckApproved, 110, Comm_DownTaskAck) /* the server approved a task */          \
  X(kMsgGeoStatis2, 111, Comm_GeoStatis)                                                      \
  X(kMsgGeoStatisAck2, 112, Comm_GeoStatisAck)                                                \
  X(kMsgGeoStatis3, 113, Comm_GeoStatis)                                                      \
  X(kMsgGeoStatisAck3, 114, Comm_GeoStatisAck)                                                \
  X(kMsgHeartOther, 115, Comm_MsgHead) /* the keep-alive of other terminal types */           \
  X(kMsgGetReport, 116, Comm_GetReport)                                                       \
  X(kMsgRegUser, 117, Comm_RegUser)                                                           \
  X(kMsgChangePWD2, 118, Comm_ChangePWD)                                                      \
  X(kMsgChangePWDAck2, 119, Comm_ChangePWDAck)                                                \
  X(kMsgLoginAck2, 120, Comm_LoginAck)                                                        \
  X(kMsgPosOrReport3, 121, Comm_PosOrReport)                                                  \
  X(kMsgGeoMetry4, 122, Comm_GeoMetry)                                                        \
  X(kMsgGeoMetryRequest3, 123, Comm_GeoMetry_Request)                                         \
  X(kMsgGeoMetry5, 124, Comm_GeoMetry)                                                        \
  X(kMsgGeoMetryRequest4, 125, Comm_GeoMetry_Request)                                         \
  X(kMsgGeoMetry6, 126, Comm_GeoMetry)                                                        \
  X(kMsgPosOrReport4, 127, Comm_PosOrReport)                                                  \
  X(kMsgPosOrReport5, 128, Comm_PosOrReport)                                                  \
  X(kMsgPosOrReportGroup, 129, Comm_PosOrReport_Group)                                        \
  X(kMsgMOnlineSta, 130, Comm_MOnlineSta)                                                     \
  X(kMsgRegUserAck, 131, Comm_RegUserAck)                                                     \
  X(kMsgGetInit, 132, Comm_GetInit)                                                           \
  X(kMsgConfig2, 133, Comm_Config)                                                            \
  X(kMsgNewProj, 134, Comm_NewProj)                                                           \
  X(kMsgNewProjAck, 135, Comm_NewProj_Ack)                                                    \
  X(kMsgGetNewProj, 136, Comm_GetNewProj)                                                     \
  X(kMsgLegder, 137, Comm_Legder)                                                             \
  X(kMsgLegder2, 138, Comm_Legder)                                                            \
  X(kMsgLegder3, 139, Comm_Legder)                                                            \
  X(kMsgLegder4, 140, Comm_Legder)                                                            \
  X(kMsgDefect3, 141, Comm_Defect)                                                            \
  X(kMsgDefect4, 142, Comm_Defect)                                                            \
  X(kMsgDefectGroup2, 143, Comm_Defect_Group)                                                 \
  X(kMsgDefectDetail, 144, Comm_Defect_Detail)                                                \
  X(kMsgDefectDetailGroup, 145, Comm_Defect_Detail_Group)                                     \
  X(kMsgGeoStatisAck4, 146, Comm_GeoStatisAck)                                                \
  X(kMsgGeoStatisAck5, 147, Comm_GeoStatisAck)                                                \
  X(kMsgGeoMetryTaskRequest2, 148, Comm_GeoMetry_Task_Request)                                \
  X(kMsgGeoMetryTaskRequest3, 149, Comm_GeoMetry_Task_Request)                                \
  X(kMsgGeoMetryLayerRequest2, 150, Comm_GeoMetry_Layer_Request)                              \
  X(kMsgGeoMetryLayerRequest3, 151, Comm_GeoMetry_Layer_Request)                              \
  X(kMsgGeoMetryRequest5, 152, Comm_GeoMetry_Request)                                         \
  X(kMsgGeoMetryRequest6, 153, Comm_GeoMetry_Request)                                         \
  X(kMsgElimDefectStaRequest2, 154, Comm_ElimDefect_Sta_Request)                              \
  X(kMsgElimDefectStaRequest3, 155, Comm_ElimDefect_Sta_Request)                              \
  X(kMsgElimDefectStaRequest4, 156, Comm_ElimDefect_Sta_Request)                              \
  X(kMsgElimDefectStaRequest5, 157, Comm_ElimDefect_Sta_Request)                              \
  X(kMsgElimDefectStaRequest6, 158, Comm_ElimDefect_Sta_Request)                              \
  X(kMsgElimDefectStaRequest7, 159, Comm_ElimDefect_Sta_Request)                              \
  X(kMsgElimDefectStaRequest8, 160, Comm_ElimDefect_Sta_Request)                              \
  X(kMsgElimDefectStaRequest9, 161, Comm_ElimDefect_Sta_Request)                              \
  X(kMsgLine, 162, Comm_Line)                                                                 \
  X(kMsgLine2, 163, Comm_Line)                                                                \
  X(kMsgLine3, 164, Comm_Line)                                                                \
  X(kMsgLine4, 165, Comm_Line)                                                                \
  X(kMsgLine5, 166, Comm_Line)                                                                \
  X(kMsgLineGroup, 167, Comm_Line_Group)                                                      \
  X(kMsgLinesInfo, 168, Comm_Lines_Info)                                                      \
  X(kMsgGroupPrjStart, 169, Comm_Group_PrjStart)                                              \
  X(kMsgTaskProgress, 170, Comm_Task_Progress)                                                \
  X(kMsgTaskProgressGroup, 171, Comm_Task_Progress_Group)                                     \
  X(kMsgTaskProgress2, 172, Comm_Task_Progress)                                               \
  X(kMsgMeter3, 173, Comm_Meter)                                                              \
  X(kMsgMeterGroup2, 174, Comm_Meter_Group)                                                   \
  X(kMsgMeter4, 175, Comm_Meter)                                                              \
  X(kMsgMeter5, 176, Comm_Meter)                                                              \
  X(kMsgMeter6, 177, Comm_Meter)                                                              \
  X(kMsgMeter7, 178, Comm_Meter)                                                              \
  X(kMsgMeter8, 179, Comm_Meter)                                                              \
  X(kMsgMeter9, 180, Comm_Meter)                                                              \
  X(kMsgPgLayersRequest2, 181, Comm_PgLayers_Request)                                         \
  X(kMsgPgLayer2, 182, Comm_PgLayer)                                                          \
  X(kMsgPgLayerGroup2, 183, Comm_PgLayer_Group)                                               \
  X(kMsgFarmStatic, 184, Comm_Farm_Static)                                                    \
  X(kMsgMOnlineSta2, 185, Comm_MOnlineSta)                                                    \
  X(kMsgFarmDriver, 186, Comm_Farm_Driver)                                                    \
  X(kMsgGeoMetryGroup4, 187, Comm_GeoMetry_Group)                                             \
  X(kMsgGeoStatisAck6, 188, Comm_GeoStatisAck)                                                \
  X(kMsgGeoStatis4, 189, Comm_GeoStatis)                                                      \
  X(kMsgGeoMetryLayerRequest4, 190, Comm_GeoMetry_Layer_Request)                              \
  X(kMsgGeoMetryGroup5, 191, Comm_GeoMetry_Group)                                             \
  X(kMsgGeoMetryTaskRequest4, 192, Comm_GeoMetry_Task_Request)                                \
  X(kMsgGeoMetryGroup6, 193, Comm_GeoMetry_Group)                                             \
  X(kMsgGeoMetryGroupRequest, 194, Comm_GeoMetry_Group_Request)

#define COMM_TYPE_CONSTANT(name, id, Rec) inline constexpr uint16_t name = id;
COMM_MESSAGE_TYPES(COMM_TYPE_CONSTANT)
#undef COMM_TYPE_CONSTANT

// Every id of the table, upwards.
#define COMM_TYPE_ID(name, id, Rec) name,
inline constexpr uint16_t kCommTypeIds[] = {COMM_MESSAGE_TYPES(COMM_TYPE_ID)};
#undef COMM_TYPE_ID

// The highest id of the table: ids above it have no parser.
inline constexpr uint16_t kCommHighestType = std::ranges::max(kCommTypeIds);

// Which ids have a parser, by id. Rows out of order, and so a number written
// twice, stop the build.
inline constexpr std::array<bool, kCommHighestType + 1> kCommTypeServed = [] {
  std::array<bool, kCommHighestType + 1> served{};
  int previous = -1;
  for (uint16_t id : kCommTypeIds) {
    if (id <= previous) throw "the rows of the message types go upwards, one row per id";
    served[id] = true;
    previous = id;
  }
  return served;
}();
