// The main frame as the observer of its server link: every decoded message
// and every loss of the connection arrives here during timer 6's receive
// step, on the UI thread, and is routed by its message type.

#include <unordered_map>

#include "main_frame.h"
#include "network_dialogs.h"

namespace {

// The value of the link's connection-lost notice.
constexpr uint32_t kLinkLost = 0xFFFFFFFFu;

template <class Rec>
const Rec* As(void* record) {
  return static_cast<const Rec*>(record);
}

}  // namespace

bool CMainFrame::update(uint32_t value, int32_t type, void* record, uint16_t, uint16_t) {
  if (value == kLinkLost) {
    OnServerDisconnect();
    return true;
  }
  using Route = void (*)(CMainFrame & frame, void* record);
  // Only message 21 carries the acknowledgement layout; the other types
  // the server acknowledges with reach OnDataAck without a record.
  const Route toDataAck = [](CMainFrame& frame, void*) { frame.OnDataAck(nullptr); };
  // Types the program knows without acting on them.
  const Route known = nullptr;
  static const std::unordered_map<int32_t, Route> routes = {
      {2,
       [](CMainFrame& frame, void* record) {
         if (record) frame.OnLoginAck(*As<Comm_LoginAck>(record));
       }},
      {5,
       [](CMainFrame& frame, void* record) { frame.OnTaskList(As<Comm_TQueryAck_Group>(record)); }},
      {7, [](CMainFrame& frame, void* record) { frame.OnTaskContent(As<Comm_UpTask>(record)); }},
      {10,
       [](CMainFrame& frame, void* record) { frame.OnSubmitAck(As<Comm_DownTaskAck>(record)); }},
      {21, [](CMainFrame& frame, void* record) { frame.OnDataAck(As<Comm_MsgConfirm>(record)); }},
      {12, toDataAck},
      {13, toDataAck},
      {19, toDataAck},
      {20, toDataAck},
      {121, toDataAck},
      {122, toDataAck},
      {127, toDataAck},
      {22, [](CMainFrame& frame, void* record) { frame.OnConfig(As<Comm_Config>(record)); }},
      {34, [](CMainFrame& frame,
              void* record) { frame.OnInPlaceAck(As<Comm_Defect_InPlace>(record)); }},
      {36,
       [](CMainFrame& frame, void* record) { frame.OnMeterGroup(As<Comm_Meter_Group>(record)); }},
      {42,
       [](CMainFrame& frame, void* record) { frame.OnSendInfo(As<Comm_DataSendInfo>(record)); }},
      {43, [](CMainFrame& frame,
              void* record) { frame.OnSendInfoGroup(As<Comm_DataSendInfo_Group>(record)); }},
      {110,
       [](CMainFrame& frame, void* record) { frame.OnTaskApproved(As<Comm_DownTaskAck>(record)); }},
      {1, known},
      {4, known},
      {6, known},
      {8, known},
      {11, known},
      {18, known},
      {100, known},
      {101, known},
      {102, known},
      {103, known},
      {104, known},
      {105, known},
      {115, known},
      {116, known},
      {117, known},
      {120, known},
      {130, known},
      {131, known},
      {132, known},
  };
  const auto route = routes.find(type);
  if (route == routes.end()) return false;
  if (route->second) route->second(*this, record);
  return true;
}

void CMainFrame::OnMeterGroup(const Comm_Meter_Group* meters) {
  IMeterTabDlg* tab = MeterTabDlg();
  if (tab && meters && !meters->items.empty()) tab->SetMeterData(meters->items.front());
}

void CMainFrame::OnSendInfo(const Comm_DataSendInfo* info) {
  IDataNotSendDlg* page = DataNotSendDlg();
  if (page && info) page->OnSendInfo(*info);
}

void CMainFrame::OnSendInfoGroup(const Comm_DataSendInfo_Group* infos) {
  IDataNotSendDlg* page = DataNotSendDlg();
  if (page && infos) page->OnSendInfoGroup(*infos);
}
