#pragma once
// The parser class of every message with attached data and of every record
// list. Each adds nothing to its generic shape; the class name is what the
// catalogue creates per type id.

#include "comm_attached_parse.h"
#include "comm_farm_records.h"
#include "comm_fixed_parsers.h"
#include "comm_line_records.h"
#include "comm_list_parse.h"
#include "comm_task_data_records.h"

// Task, project and status messages.
class Comm_DownTask_Parse : public Comm_AttachedParse<Comm_DownTask> {};
class Comm_UpTask_Parse : public Comm_AttachedParse<Comm_UpTask> {};
class Comm_NewProj_Parse : public Comm_AttachedParse<Comm_NewProj> {};
class Comm_MOnlineSta_Parse : public Comm_AttachedParse<Comm_MOnlineSta> {};
class Comm_DataSendInfo_Parase : public Comm_AttachedElementParse<Comm_DataSendInfo> {};

// Defect and line messages.
class Comm_Defect_Parse : public Comm_AttachedElementParse<Comm_Defect> {};
class Comm_Line_Parse : public Comm_AttachedElementParse<Comm_Line> {};
class Comm_Lines_Info_Parse : public Comm_AttachedParse<Comm_Lines_Info> {};

// Farm messages.
class Comm_Farm_Static_Parse : public Comm_AttachedParse<Comm_Farm_Static> {};
class Comm_Farm_Driver_Parse : public Comm_AttachedParse<Comm_Farm_Driver> {};

// Geometry, statistics and ledger messages.
class Comm_GeoMetry_Parse : public Comm_AttachedElementParse<Comm_GeoMetry> {};
class Comm_GeoStatis_Parse : public Comm_AttachedParse<Comm_GeoStatis> {};
class Comm_Legder_Parse : public Comm_AttachedParse<Comm_Legder> {};

// Record lists.
class Comm_TQueryAck_Group_Parse
    : public Comm_ListParse<Comm_TQueryAck_Group, Comm_UpTaskAck_Parse> {};
class Comm_GeoMetry_Group_Parse : public Comm_ListParse<Comm_GeoMetry_Group, Comm_GeoMetry_Parse> {
};
class Comm_Defect_Group_Parse : public Comm_ListParse<Comm_Defect_Group, Comm_Defect_Parse> {};
class Comm_Meter_Group_Parse : public Comm_ListParse<Comm_Meter_Group, Comm_Meter_Parse> {};
class Comm_PgLayer_Group_Parse : public Comm_ListParse<Comm_PgLayer_Group, Comm_PgLayer_Parse> {};
class Comm_DataSendInfo_Group_Parase
    : public Comm_ListParse<Comm_DataSendInfo_Group, Comm_DataSendInfo_Parase> {};
class Comm_PosOrReport_Group_Parse
    : public Comm_ListParse<Comm_PosOrReport_Group, Comm_PosOrReport_Parse> {};
class Comm_Defect_Detail_Group_Parse
    : public Comm_ListParse<Comm_Defect_Detail_Group, Comm_Defect_Detail_Parse> {};
class Comm_Line_Group_Parse : public Comm_ListParse<Comm_Line_Group, Comm_Line_Parse> {};
class Comm_Task_Progress_Group_Parse
    : public Comm_ListParse<Comm_Task_Progress_Group, Comm_Task_Progress_Parse> {};
