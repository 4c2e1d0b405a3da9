// The message catalogue: which parser class serves each type id. Every id
// from 1 to 43 and from 100 to 194 belongs to exactly one class (the test of
// the built library walks every id); all others are refused.

#include <array>
#include <new>

#include "comm_codec.h"
#include "comm_variable_parsers.h"
#include "geo_error.h"

namespace {

using Make = Comm_DataImpl* (*)();

template <class Parser>
Comm_DataImpl* MakeParser() {
  return new (std::nothrow) Parser;
}

struct CatalogueRow {
  Make make;
  std::initializer_list<uint16_t> ids;
};

constexpr uint16_t kHighestId = 194;

const std::array<Make, kHighestId + 1>& Catalogue() {
  static const std::array<Make, kHighestId + 1> byId = [] {
    const CatalogueRow rows[] = {
        // Fixed-size messages.
        {MakeParser<Comm_Login_Parse>, {1, 100}},
        {MakeParser<Comm_LoginAck_Parse>, {2, 120}},
        {MakeParser<Comm_TaskQuery_Parse>, {3, 106}},
        {MakeParser<Comm_UpTaskAck_Parse>, {4, 9, 105, 107}},
        {MakeParser<Comm_DownTaskAck_Parse>, {8, 10, 103, 110}},
        {MakeParser<Comm_PosOrReport_Parse>, {11, 12, 121, 127, 128}},
        {MakeParser<Comm_GeoMetry_Request_Parse>, {14, 16, 123, 125, 152, 153}},
        {MakeParser<Comm_Heart_Parse>, {18, 115}},
        {MakeParser<Comm_ChangePWD_Parse>, {19, 118}},
        {MakeParser<Comm_ChangePWDAck_Parse>, {20, 119}},
        {MakeParser<Comm_MsgConfirm_Parse>, {21}},
        {MakeParser<Comm_Config_Parse>, {22, 133}},
        {MakeParser<Comm_GeoStatisAck_Parse>, {23, 112, 114, 146, 147, 188}},
        {MakeParser<Comm_GeoMetry_Layer_Request_Parse>, {25, 150, 151, 190}},
        {MakeParser<Comm_GeoMetry_Task_Request_Parse>, {27, 148, 149, 192}},
        {MakeParser<Comm_ElimDefect_Sta_Request_Parse>,
         {33, 154, 155, 156, 157, 158, 159, 160, 161}},
        {MakeParser<Comm_Defect_InPlace_Parse>, {34}},
        {MakeParser<Comm_Meter_Parse>, {35, 37, 173, 175, 176, 177, 178, 179, 180}},
        {MakeParser<Comm_PgLayers_Request_Parse>, {38, 181}},
        {MakeParser<Comm_PgLayer_Parse>, {39, 182}},
        {MakeParser<Comm_DataSendInfo_Request_Parase>, {41}},
        {MakeParser<Comm_GetReplay_Parse>, {101}},
        {MakeParser<Comm_GetReport_Parse>, {116}},
        {MakeParser<Comm_RegUser_Parse>, {117}},
        {MakeParser<Comm_RegUserAck_Parse>, {131}},
        {MakeParser<Comm_GetInit_Parse>, {132}},
        {MakeParser<Comm_NewProj_Ack_Parse>, {135}},
        {MakeParser<Comm_GetNewProj_Parse>, {136}},
        {MakeParser<Comm_Defect_Detail_Parse>, {144}},
        {MakeParser<Comm_Group_PrjStart_Parse>, {169}},
        {MakeParser<Comm_Task_Progress_Parse>, {170, 172}},
        {MakeParser<Comm_GeoMetry_Group_Request_Parse>, {194}},
        // Messages with attached data.
        {MakeParser<Comm_DownTask_Parse>, {6, 102, 109}},
        {MakeParser<Comm_UpTask_Parse>, {7, 104}},
        {MakeParser<Comm_GeoMetry_Parse>, {13, 15, 17, 122, 124, 126}},
        {MakeParser<Comm_GeoStatis_Parse>, {24, 111, 113, 189}},
        {MakeParser<Comm_Defect_Parse>, {30, 31, 141, 142}},
        {MakeParser<Comm_DataSendInfo_Parase>, {42}},
        {MakeParser<Comm_MOnlineSta_Parse>, {130, 185}},
        {MakeParser<Comm_NewProj_Parse>, {134}},
        {MakeParser<Comm_Legder_Parse>, {137, 138, 139, 140}},
        {MakeParser<Comm_Line_Parse>, {162, 163, 164, 165, 166}},
        {MakeParser<Comm_Lines_Info_Parse>, {168}},
        {MakeParser<Comm_Farm_Static_Parse>, {184}},
        {MakeParser<Comm_Farm_Driver_Parse>, {186}},
        // Record lists.
        {MakeParser<Comm_TQueryAck_Group_Parse>, {5, 108}},
        {MakeParser<Comm_GeoMetry_Group_Parse>, {26, 28, 29, 187, 191, 193}},
        {MakeParser<Comm_Defect_Group_Parse>, {32, 143}},
        {MakeParser<Comm_Meter_Group_Parse>, {36, 174}},
        {MakeParser<Comm_PgLayer_Group_Parse>, {40, 183}},
        {MakeParser<Comm_DataSendInfo_Group_Parase>, {43}},
        {MakeParser<Comm_PosOrReport_Group_Parse>, {129}},
        {MakeParser<Comm_Defect_Detail_Group_Parse>, {145}},
        {MakeParser<Comm_Line_Group_Parse>, {167}},
        {MakeParser<Comm_Task_Progress_Group_Parse>, {171}},
    };
    std::array<Make, kHighestId + 1> table{};
    for (const CatalogueRow& row : rows)
      for (uint16_t id : row.ids) table[id] = row.make;
    return table;
  }();
  return byId;
}

}  // namespace

Comm_IData* createDataObj(uint32_t type) {
  if (type <= kHighestId && Catalogue()[type] != nullptr) return Catalogue()[type]();
  throw Geo_Exception(Geo_string(L"Invalid data type."), 0);
}

void destroyDataObj(Comm_IData* object) {
  // Every object of the catalogue is a Comm_DataImpl, whose destructor is
  // virtual; Comm_IData itself has none.
  delete static_cast<Comm_DataImpl*>(object);
}
