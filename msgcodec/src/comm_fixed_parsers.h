/*
 * Binds each record type to one of three decoder shapes, while frame length, accepted ids and
 * fields come from the record's layout. ParseFrames empties the record list, decodes up to
 * maxRecords frames and notifies per record; GetFirstRecord then copies out the first. The quiet
 * parse does the same without notifying and steps over frames of foreign types. The catalogue
 * needs exactly one class per record, so a new class also needs its list entry and a message type
 * row.
 */
#pragma once
// The parser class of every fixed-size message. Each adds nothing to its
// generic shape; the class name is what the catalogue creates per type id.

#include "comm_defect_records.h"
#include "comm_fixed_parse.h"
#include "comm_geometry_records.h"
#include "comm_meter_records.h"
#include "comm_session_records.h"

// Session, account and task messages.
class Comm_Heart_Parse : public Comm_FixedParse<Comm_MsgHead> {};
// Length 56 is 12 header bytes plus 44 of body, so a whole frame takes 59 bytes.
class Comm_Login_Parse : public Comm_FixedParse<Comm_Login> {};
class Comm_LoginAck_Parse : public Comm_FixedParse<Comm_LoginAck> {};
class Comm_TaskQuery_Parse : public Comm_FixedParse<Comm_TaskQuery> {};
// This shape puts a virtual ParseFramesQuiet before GetFirstRecord; changing to another shape
// would move GetFirstRecord's slot.
class Comm_UpTaskAck_Parse : public Comm_FixedQuietParse<Comm_UpTaskAck> {};
class Comm_DownTaskAck_Parse : public Comm_FixedParse<Comm_DownTaskAck> {};
class Comm_PosOrReport_Parse : public Comm_FixedQuietParse<Comm_PosOrReport> {};
class Comm_ChangePWD_Parse : public Comm_FixedParse<Comm_ChangePWD> {};
class Comm_ChangePWDAck_Parse : public Comm_FixedParse<Comm_ChangePWDAck> {};
class Comm_MsgConfirm_Parse : public Comm_FixedParse<Comm_MsgConfirm> {};
class Comm_Config_Parse : public Comm_FixedParse<Comm_Config> {};
class Comm_PgLayers_Request_Parse : public Comm_FixedParse<Comm_PgLayers_Request> {};
class Comm_PgLayer_Parse : public Comm_FixedElementParse<Comm_PgLayer> {};
class Comm_DataSendInfo_Request_Parase : public Comm_FixedParse<Comm_DataSendInfo_Request> {};
class Comm_GetReplay_Parse : public Comm_FixedParse<Comm_GetReplay> {};
// Shares its field list and length 28 with Comm_GetReplay, so only the type id tells the two
// frames apart.
class Comm_GetReport_Parse : public Comm_FixedParse<Comm_GetReport> {};
class Comm_RegUser_Parse : public Comm_FixedParse<Comm_RegUser> {};
class Comm_RegUserAck_Parse : public Comm_FixedParse<Comm_RegUserAck> {};
class Comm_GetInit_Parse : public Comm_FixedParse<Comm_GetInit> {};
class Comm_NewProj_Ack_Parse : public Comm_FixedParse<Comm_NewProj_Ack> {};
class Comm_GetNewProj_Parse : public Comm_FixedParse<Comm_GetNewProj> {};

// Defect, progress and project-start messages.
class Comm_Defect_Detail_Parse : public Comm_FixedQuietParse<Comm_Defect_Detail> {};
class Comm_ElimDefect_Sta_Request_Parse : public Comm_FixedParse<Comm_ElimDefect_Sta_Request> {};
class Comm_Group_PrjStart_Parse : public Comm_FixedParse<Comm_Group_PrjStart> {};
class Comm_Defect_InPlace_Parse : public Comm_FixedParse<Comm_Defect_InPlace> {};
class Comm_Task_Progress_Parse : public Comm_FixedElementParse<Comm_Task_Progress> {};

// Geometry request and statistics messages.
class Comm_GeoStatisAck_Parse : public Comm_FixedParse<Comm_GeoStatisAck> {};
// The length must be exactly 400: a complete frame of this type declaring 300 is passed over as
// 303 bytes, with no checksum test.
class Comm_GeoMetry_Request_Parse : public Comm_FixedParse<Comm_GeoMetry_Request> {};
class Comm_GeoMetry_Layer_Request_Parse : public Comm_FixedParse<Comm_GeoMetry_Layer_Request> {};
class Comm_GeoMetry_Task_Request_Parse : public Comm_FixedParse<Comm_GeoMetry_Task_Request> {};
class Comm_GeoMetry_Group_Request_Parse : public Comm_FixedParse<Comm_GeoMetry_Group_Request> {};

// Meter messages.
class Comm_Meter_Parse : public Comm_FixedElementParse<Comm_Meter> {};
