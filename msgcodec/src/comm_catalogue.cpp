// The message catalogue: which parser class serves each type id. Each row of
// the message types (comm_message_types.h) gets the class of the list below
// that decodes the record the row names, so every id of the table belongs to
// exactly one class (the test of the built library walks every id); all
// other ids are refused.

#include <array>
#include <new>
#include <type_traits>

#include "comm_codec.h"
#include "comm_frame_head.h"
#include "comm_record_ids.h"
#include "comm_variable_parsers.h"
#include "geo_error.h"

namespace {

using Make = Comm_DataImpl* (*)();

template <class Parser>
Comm_DataImpl* MakeParser() {
  return new (std::nothrow) Parser;
}

template <class... Parsers>
struct ParserList {};

// Every parser class of the codec.
using CatalogueClasses = ParserList<
    // Fixed-size messages.
    Comm_Login_Parse, Comm_LoginAck_Parse, Comm_TaskQuery_Parse, Comm_UpTaskAck_Parse,
    Comm_DownTaskAck_Parse, Comm_PosOrReport_Parse, Comm_GeoMetry_Request_Parse, Comm_Heart_Parse,
    Comm_ChangePWD_Parse, Comm_ChangePWDAck_Parse, Comm_MsgConfirm_Parse, Comm_Config_Parse,
    Comm_GeoStatisAck_Parse, Comm_GeoMetry_Layer_Request_Parse, Comm_GeoMetry_Task_Request_Parse,
    Comm_ElimDefect_Sta_Request_Parse, Comm_Defect_InPlace_Parse, Comm_Meter_Parse,
    Comm_PgLayers_Request_Parse, Comm_PgLayer_Parse, Comm_DataSendInfo_Request_Parase,
    Comm_GetReplay_Parse, Comm_GetReport_Parse, Comm_RegUser_Parse, Comm_RegUserAck_Parse,
    Comm_GetInit_Parse, Comm_NewProj_Ack_Parse, Comm_GetNewProj_Parse, Comm_Defect_Detail_Parse,
    Comm_Group_PrjStart_Parse, Comm_Task_Progress_Parse, Comm_GeoMetry_Group_Request_Parse,
    // Messages with attached data.
    Comm_DownTask_Parse, Comm_UpTask_Parse, Comm_GeoMetry_Parse, Comm_GeoStatis_Parse,
    Comm_Defect_Parse, Comm_DataSendInfo_Parase, Comm_MOnlineSta_Parse, Comm_NewProj_Parse,
    Comm_Legder_Parse, Comm_Line_Parse, Comm_Lines_Info_Parse, Comm_Farm_Static_Parse,
    Comm_Farm_Driver_Parse,
    // Record lists.
    Comm_TQueryAck_Group_Parse, Comm_GeoMetry_Group_Parse, Comm_Defect_Group_Parse,
    Comm_Meter_Group_Parse, Comm_PgLayer_Group_Parse, Comm_DataSendInfo_Group_Parase,
    Comm_PosOrReport_Group_Parse, Comm_Defect_Detail_Group_Parse, Comm_Line_Group_Parse,
    Comm_Task_Progress_Group_Parse>;

// The record a parser class decodes into (declared only: read by decltype).
template <class Rec>
Rec RecordOf(const Comm_Data<Rec>*);

template <class Parser>
using RecordOfParser = decltype(RecordOf(static_cast<Parser*>(nullptr)));

// The maker of the one class of the list whose record is Rec; a record that
// no class or two classes decode into stops the build, and so does a class
// whose record no row names.
template <class Rec, class... Parsers>
constexpr Make MakerFor(ParserList<Parsers...>) {
  static_assert((std::is_same_v<Rec, RecordOfParser<Parsers>> + ...) == 1,
                "a record of the message types has no parser class, or two");
  static_assert(((Comm_IdCountOf<RecordOfParser<Parsers>>() > 0) && ...),
                "a parser class serves no message type");
  Make make = nullptr;
  (..., (make = std::is_same_v<Rec, RecordOfParser<Parsers>> ? MakeParser<Parsers> : make));
  return make;
}

// The maker of each id's class, by id; empty for the ids of no row.
constexpr std::array<Make, kCommHighestType + 1> kCatalogue = [] {
  std::array<Make, kCommHighestType + 1> byId{};
#define COMM_CATALOGUE_ROW(name, id, Rec) byId[name] = MakerFor<Rec>(CatalogueClasses{});
  COMM_MESSAGE_TYPES(COMM_CATALOGUE_ROW)
#undef COMM_CATALOGUE_ROW
  return byId;
}();

}  // namespace

Comm_IData* createDataObj(uint32_t type) {
  if (Comm_IsCatalogueType(type)) return kCatalogue[type]();
  throw Geo_Exception(Geo_string(L"Invalid data type."), 0);
}

void destroyDataObj(Comm_IData* object) {
  // Every object of the catalogue is a Comm_DataImpl, whose destructor is
  // virtual; Comm_IData itself has none.
  delete static_cast<Comm_DataImpl*>(object);
}
