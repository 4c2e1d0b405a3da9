#pragma once
// Every fixed-size parser class behind one uniform face, for the table-driven
// tests and the fuzzer.

#include <cstring>
#include <memory>
#include <vector>

#include "comm_fixed_parsers.h"

struct FixedParserEntry {
  const char* className;
  const Comm_MessageLayout* layout;
  std::unique_ptr<Comm_DataImpl> (*make)();
  // GetFirstRecord, with the record's bytes copied to out.
  int (*firstRecord)(Comm_DataImpl& parser, std::vector<uint8_t>& out);
  // ParseFramesQuiet where the class has one, else null.
  int (*quiet)(Comm_DataImpl& parser, unsigned char* buf, int32_t len, int32_t* pos);
};

template <class P, class Rec>
FixedParserEntry MakeFixedParserEntry(const char* className) {
  FixedParserEntry e{className, &Comm_LayoutFor<Rec>(),
                     [] { return std::unique_ptr<Comm_DataImpl>(new P); },
                     [](Comm_DataImpl& p, std::vector<uint8_t>& out) {
                       Rec r;
                       int ok = static_cast<P&>(p).GetFirstRecord(&r);
                       out.resize(sizeof r);
                       std::memcpy(out.data(), &r, sizeof r);
                       return ok;
                     },
                     nullptr};
  if constexpr (requires(P& p) { p.ParseFramesQuiet(nullptr, 0, nullptr); })
    e.quiet = [](Comm_DataImpl& p, unsigned char* buf, int32_t len, int32_t* pos) {
      return static_cast<P&>(p).ParseFramesQuiet(buf, len, pos);
    };
  return e;
}

#define FIXED_PARSER(P, Rec) MakeFixedParserEntry<P, Rec>(#P)

inline const std::vector<FixedParserEntry>& AllFixedParsers() {
  static const std::vector<FixedParserEntry> all = {
      FIXED_PARSER(Comm_Heart_Parse, Comm_MsgHead),
      FIXED_PARSER(Comm_Login_Parse, Comm_Login),
      FIXED_PARSER(Comm_LoginAck_Parse, Comm_LoginAck),
      FIXED_PARSER(Comm_TaskQuery_Parse, Comm_TaskQuery),
      FIXED_PARSER(Comm_UpTaskAck_Parse, Comm_UpTaskAck),
      FIXED_PARSER(Comm_DownTaskAck_Parse, Comm_DownTaskAck),
      FIXED_PARSER(Comm_PosOrReport_Parse, Comm_PosOrReport),
      FIXED_PARSER(Comm_ChangePWD_Parse, Comm_ChangePWD),
      FIXED_PARSER(Comm_ChangePWDAck_Parse, Comm_ChangePWDAck),
      FIXED_PARSER(Comm_MsgConfirm_Parse, Comm_MsgConfirm),
      FIXED_PARSER(Comm_Config_Parse, Comm_Config),
      FIXED_PARSER(Comm_PgLayers_Request_Parse, Comm_PgLayers_Request),
      FIXED_PARSER(Comm_PgLayer_Parse, Comm_PgLayer),
      FIXED_PARSER(Comm_DataSendInfo_Request_Parase, Comm_DataSendInfo_Request),
      FIXED_PARSER(Comm_GetReplay_Parse, Comm_GetReplay),
      FIXED_PARSER(Comm_GetReport_Parse, Comm_GetReport),
      FIXED_PARSER(Comm_RegUser_Parse, Comm_RegUser),
      FIXED_PARSER(Comm_RegUserAck_Parse, Comm_RegUserAck),
      FIXED_PARSER(Comm_GetInit_Parse, Comm_GetInit),
      FIXED_PARSER(Comm_NewProj_Ack_Parse, Comm_NewProj_Ack),
      FIXED_PARSER(Comm_GetNewProj_Parse, Comm_GetNewProj),
      FIXED_PARSER(Comm_Defect_Detail_Parse, Comm_Defect_Detail),
      FIXED_PARSER(Comm_ElimDefect_Sta_Request_Parse, Comm_ElimDefect_Sta_Request),
      FIXED_PARSER(Comm_Group_PrjStart_Parse, Comm_Group_PrjStart),
      FIXED_PARSER(Comm_Defect_InPlace_Parse, Comm_Defect_InPlace),
      FIXED_PARSER(Comm_Task_Progress_Parse, Comm_Task_Progress),
      FIXED_PARSER(Comm_GeoStatisAck_Parse, Comm_GeoStatisAck),
      FIXED_PARSER(Comm_GeoMetry_Request_Parse, Comm_GeoMetry_Request),
      FIXED_PARSER(Comm_GeoMetry_Layer_Request_Parse, Comm_GeoMetry_Layer_Request),
      FIXED_PARSER(Comm_GeoMetry_Task_Request_Parse, Comm_GeoMetry_Task_Request),
      FIXED_PARSER(Comm_GeoMetry_Group_Request_Parse, Comm_GeoMetry_Group_Request),
      FIXED_PARSER(Comm_Meter_Parse, Comm_Meter),
  };
  return all;
}
