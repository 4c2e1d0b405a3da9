/*
 * Looks up the NTRIP library's functions by name in the module held by the GNSS source client and
 * publishes them in g_ntripApi. LoadNtripApi binds into a local table and copies it over only when
 * no name is missing, so users of the global table see the previous contents or a complete new
 * set. The module has to be loaded before the call; nothing here loads it.
 */
#include "receiver/ntrip_api_table.h"

#include "gnss_source/parse_nmea.h"
#include "platform_debug.h"
#include "ui/message_box.h"

NtripApiTable g_ntripApi;

namespace {

// Proc is deduced from the table's field, so the address is cast to that field's signature. The
// compiler cannot check that name and field belong together.
template <class Proc>
bool Bind(HMODULE module, const char* name, Proc& entry) {
  entry = reinterpret_cast<Proc>(GetProcAddress(module, name));
  return entry != nullptr;
}

// Stops at the first name missing.
bool BindAll(HMODULE module, NtripApiTable& t) {
  return Bind(module, "IsConNet", t.IsConNet) && Bind(module, "ConnectNet", t.ConnectNet) &&
         Bind(module, "GetWorked", t.GetWorked) && Bind(module, "SetDiffHandle", t.SetDiffHandle) &&
         Bind(module, "GetNtripPara", t.GetNtripPara) &&
         Bind(module, "ConfigNtrip", t.ConfigNtrip) &&
         Bind(module, "ConfigMountPoint", t.ConfigMountPoint) &&
         Bind(module, "GetSTSize", t.GetSTSize) &&
         Bind(module, "GetSourceTable", t.GetSourceTable) &&
         Bind(module, "StartNtrip", t.StartNtrip) && Bind(module, "Stop", t.Stop) &&
         Bind(module, "StartGetSourceTable", t.StartGetSourceTable) &&
         Bind(module, "GetRevSize", t.GetRevSize) && Bind(module, "GetNtripHint", t.GetNtripHint) &&
         Bind(module, "SetLocalCoordinate", t.SetLocalCoordinate) &&
         Bind(module, "SetBoardType", t.SetBoardType) &&
         Bind(module, "SetSendGGAInterval", t.SetSendGGAInterval) &&
         Bind(module, "GetBoardType", t.GetBoardType) &&
         Bind(module, "GetSendGGAInterval", t.GetSendGGAInterval) &&
         Bind(module, "SetUIHandle", t.SetUIHandle);
}

}  // namespace

bool LoadNtripApi() {
  const HMODULE module = CParseNMEA::GetInstance()->GetNtripModule();
  if (!module) {
    AfxMessageBox(L"Dravik板卡驱动初始化失败！");
    return false;
  }
  // Filled aside, so that a library lacking a name leaves the table whole.
  NtripApiTable bound;
  if (!BindAll(module, bound)) return false;
  g_ntripApi = bound;
  OutputDebugString(L"Load API functions successfully!\r\n");
  return true;
}
