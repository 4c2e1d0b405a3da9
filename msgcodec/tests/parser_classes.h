/*
 * Holds two macros that each apply a caller-supplied macro X to one class and record pair after
 * another, so a table is built without repeating the names. AllParsers passes PARSER_ENTRY and
 * expands the fixed list, then the variable one, into a single vector initializer. A pair's place
 * therefore becomes its table index, which the fuzzer reaches with input byte 0 modulo the table
 * size when no class is named. With 55 pairs, byte 57 gives index 2, Comm_LoginAck_Parse; one more
 * pair appended would make it index 1, Comm_Login_Parse, so saved inputs shift to other classes.
 */
#pragma once
// Every parser class of the codec with its record struct, as X-macro lists
// for the tables of the tests and the fuzzer.

#include "comm_variable_parsers.h"

// X must bring its own separator, since none stands between the pairs: PARSER_ENTRY turns the
// second one into parser_table::Entry<Comm_Login_Parse, Comm_Login>("Comm_Login_Parse"), with the
// trailing comma. The class name's spelling becomes the string FindParser compares, so it has to
// match what the golden frames and MSGCODEC_FUZZ_CLASS use. Being in this list does not make a
// record fixed-size; ShapeOf decides that from the record type, when it has neither an attached
// layout nor an items member. Each line but the last needs its backslash, or the macro ends early.
#define TEST_FIXED_PARSERS(X)                                       \
  X(Comm_Heart_Parse, Comm_MsgHead)                                 \
  X(Comm_Login_Parse, Comm_Login)                                   \
  X(Comm_LoginAck_Parse, Comm_LoginAck)                             \
  X(Comm_TaskQuery_Parse, Comm_TaskQuery)                           \
  X(Comm_UpTaskAck_Parse, Comm_UpTaskAck)                           \
  X(Comm_DownTaskAck_Parse, Comm_DownTaskAck)                       \
  X(Comm_PosOrReport_Parse, Comm_PosOrReport)                       \
  X(Comm_ChangePWD_Parse, Comm_ChangePWD)                           \
  X(Comm_ChangePWDAck_Parse, Comm_ChangePWDAck)                     \
  X(Comm_MsgConfirm_Parse, Comm_MsgConfirm)                         \
  X(Comm_Config_Parse, Comm_Config)                                 \
  X(Comm_PgLayers_Request_Parse, Comm_PgLayers_Request)             \
  X(Comm_PgLayer_Parse, Comm_PgLayer)                               \
  X(Comm_DataSendInfo_Request_Parase, Comm_DataSendInfo_Request)    \
  X(Comm_GetReplay_Parse, Comm_GetReplay)                           \
  X(Comm_GetReport_Parse, Comm_GetReport)                           \
  X(Comm_RegUser_Parse, Comm_RegUser)                               \
  X(Comm_RegUserAck_Parse, Comm_RegUserAck)                         \
  X(Comm_GetInit_Parse, Comm_GetInit)                               \
  X(Comm_NewProj_Ack_Parse, Comm_NewProj_Ack)                       \
  X(Comm_GetNewProj_Parse, Comm_GetNewProj)                         \
  X(Comm_Defect_Detail_Parse, Comm_Defect_Detail)                   \
  X(Comm_ElimDefect_Sta_Request_Parse, Comm_ElimDefect_Sta_Request) \
  X(Comm_Group_PrjStart_Parse, Comm_Group_PrjStart)                 \
  X(Comm_Defect_InPlace_Parse, Comm_Defect_InPlace)                 \
  X(Comm_Task_Progress_Parse, Comm_Task_Progress)                   \
  X(Comm_GeoStatisAck_Parse, Comm_GeoStatisAck)                     \
  X(Comm_GeoMetry_Request_Parse, Comm_GeoMetry_Request)             \
  X(Comm_GeoMetry_Layer_Request_Parse, Comm_GeoMetry_Layer_Request) \
  X(Comm_GeoMetry_Task_Request_Parse, Comm_GeoMetry_Task_Request)   \
  X(Comm_GeoMetry_Group_Request_Parse, Comm_GeoMetry_Group_Request) \
  X(Comm_Meter_Parse, Comm_Meter)

// Messages with attached data, then the record lists.
#define TEST_VARIABLE_PARSERS(X)                              \
  X(Comm_DownTask_Parse, Comm_DownTask)                       \
  X(Comm_UpTask_Parse, Comm_UpTask)                           \
  X(Comm_NewProj_Parse, Comm_NewProj)                         \
  X(Comm_MOnlineSta_Parse, Comm_MOnlineSta)                   \
  X(Comm_DataSendInfo_Parase, Comm_DataSendInfo)              \
  X(Comm_Defect_Parse, Comm_Defect)                           \
  X(Comm_Line_Parse, Comm_Line)                               \
  X(Comm_Lines_Info_Parse, Comm_Lines_Info)                   \
  X(Comm_Farm_Static_Parse, Comm_Farm_Static)                 \
  X(Comm_Farm_Driver_Parse, Comm_Farm_Driver)                 \
  X(Comm_GeoMetry_Parse, Comm_GeoMetry)                       \
  X(Comm_GeoStatis_Parse, Comm_GeoStatis)                     \
  X(Comm_Legder_Parse, Comm_Legder)                           \
  X(Comm_TQueryAck_Group_Parse, Comm_TQueryAck_Group)         \
  X(Comm_GeoMetry_Group_Parse, Comm_GeoMetry_Group)           \
  X(Comm_Defect_Group_Parse, Comm_Defect_Group)               \
  X(Comm_Meter_Group_Parse, Comm_Meter_Group)                 \
  X(Comm_PgLayer_Group_Parse, Comm_PgLayer_Group)             \
  X(Comm_DataSendInfo_Group_Parase, Comm_DataSendInfo_Group)  \
  X(Comm_PosOrReport_Group_Parse, Comm_PosOrReport_Group)     \
  X(Comm_Defect_Detail_Group_Parse, Comm_Defect_Detail_Group) \
  X(Comm_Line_Group_Parse, Comm_Line_Group)                   \
  X(Comm_Task_Progress_Group_Parse, Comm_Task_Progress_Group)
