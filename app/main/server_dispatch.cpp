// The main frame as the observer of its server link: every decoded message
// and every loss of the connection arrives here during timer 6's receive
// step, on the UI thread, and is routed by its message type.

#include <unordered_map>

#include "comm_message_types.h"
#include "login/network_dialogs.h"
#include "main/main_frame.h"

namespace {

// The value of the link's connection-lost notice.
constexpr uint32_t kLinkLost = 0xFFFFFFFFu;

// The cast is unchecked: the message type is the only evidence of what the record points to, so
// each route must name the struct that the link decodes for its type. A null record stays null.
template <class Rec>
const Rec* As(void* record) {
  return static_cast<const Rec*>(record);
}

}  // namespace

// Returns true for a lost link and for every type in the table, even one with nothing to do, and
// false only for a type the table lacks.
bool CMainFrame::update(uint32_t value, int32_t type, void* record, uint16_t, uint16_t) {
  // Tested before the type is looked up, so the notice counts whatever type and record come with
  // it.
  if (value == kLinkLost) {
    OnServerDisconnect();
    return true;
  }
  using Route = void (*)(CMainFrame & frame, void* record);
  // Only kMsgConfirm carries the acknowledgement layout; the other types
  // the server acknowledges with reach OnDataAck without a record.
  const Route toDataAck = [](CMainFrame& frame, void*) { frame.OnDataAck(nullptr); };
  // Types the program knows without acting on them.
  const Route known = nullptr;
  // Built once, on the first message, and shared by later calls. The lambdas therefore capture
  // nothing, which also lets them convert to plain function pointers, and get the frame as a
  // parameter.
  static const std::unordered_map<int32_t, Route> routes = {
      {kMsgLoginAck,
       [](CMainFrame& frame, void* record) {
         // OnLoginAck takes a reference, so a null record has to stop here; the handlers that take
         // a pointer test it themselves.
         if (record) frame.OnLoginAck(*As<Comm_LoginAck>(record));
       }},
      {kMsgTQueryAckGroup,
       [](CMainFrame& frame, void* record) { frame.OnTaskList(As<Comm_TQueryAck_Group>(record)); }},
      {kMsgUpTask,
       [](CMainFrame& frame, void* record) { frame.OnTaskContent(As<Comm_UpTask>(record)); }},
      {kMsgDownTaskAckSubmit,
       [](CMainFrame& frame, void* record) { frame.OnSubmitAck(As<Comm_DownTaskAck>(record)); }},
      {kMsgConfirm,
       [](CMainFrame& frame, void* record) { frame.OnDataAck(As<Comm_MsgConfirm>(record)); }},
      {kMsgPosOrReport2, toDataAck},
      {kMsgGeoMetry, toDataAck},
      {kMsgChangePWD, toDataAck},
      {kMsgChangePWDAck, toDataAck},
      {kMsgPosOrReport3, toDataAck},
      {kMsgGeoMetry4, toDataAck},
      {kMsgPosOrReport4, toDataAck},
      {kMsgConfig,
       [](CMainFrame& frame, void* record) { frame.OnConfig(As<Comm_Config>(record)); }},
      {kMsgDefectInPlace,
       [](CMainFrame& frame, void* record) {
         frame.OnInPlaceAck(As<Comm_Defect_InPlace>(record));
       }},
      {kMsgMeterGroup,
       [](CMainFrame& frame, void* record) { frame.OnMeterGroup(As<Comm_Meter_Group>(record)); }},
      {kMsgDataSendInfo,
       [](CMainFrame& frame, void* record) { frame.OnSendInfo(As<Comm_DataSendInfo>(record)); }},
      {kMsgDataSendInfoGroup,
       [](CMainFrame& frame, void* record) {
         frame.OnSendInfoGroup(As<Comm_DataSendInfo_Group>(record));
       }},
      {kMsgDownTaskAckApproved,
       [](CMainFrame& frame, void* record) { frame.OnTaskApproved(As<Comm_DownTaskAck>(record)); }},
      {kMsgLogin, known},
      {kMsgUpTaskAck, known},
      {kMsgDownTask, known},
      {kMsgDownTaskAck, known},
      {kMsgPosOrReport, known},
      {kMsgHeart, known},
      {kMsgLogin2, known},
      {kMsgGetReplay, known},
      {kMsgDownTask2, known},
      {kMsgDownTaskAck3, known},
      {kMsgUpTask2, known},
      {kMsgUpTaskAck3, known},
      {kMsgHeartOther, known},
      {kMsgGetReport, known},
      {kMsgRegUser, known},
      {kMsgLoginAck2, known},
      {kMsgMOnlineSta, known},
      {kMsgRegUserAck, known},
      {kMsgGetInit, known},
  };
  const auto route = routes.find(type);
  if (route == routes.end()) return false;
  // A known type without a handler holds a null pointer, which must not be called. The types
  // routed through toDataAck do call OnDataAck, which returns at once on its null record.
  if (route->second) route->second(*this, record);
  return true;
}

// Only the first meter of the group reaches the tab. An empty group is tested first because
// front() on an empty container is undefined; without a tab the group is dropped.
void CMainFrame::OnMeterGroup(const Comm_Meter_Group* meters) {
  IMeterTabDlg* tab = MeterTabDlg();
  if (tab && meters && !meters->items.empty()) tab->SetMeterData(meters->items.front());
}

// Nothing is kept for later: an answer that arrives while there is no page is dropped.
void CMainFrame::OnSendInfo(const Comm_DataSendInfo* info) {
  IDataNotSendDlg* page = DataNotSendDlg();
  if (page && info) page->OnSendInfo(*info);
}

void CMainFrame::OnSendInfoGroup(const Comm_DataSendInfo_Group* infos) {
  // The page is asked for anew with each message rather than remembered, so no pointer to a dialog
  // outlives this call.
  IDataNotSendDlg* page = DataNotSendDlg();
  if (page && infos) page->OnSendInfoGroup(*infos);
}
