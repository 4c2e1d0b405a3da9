// The cellular data link the caster is reached over, through the
// Connection Manager of platform/ras.

#include <cstring>

#include "caster_session.h"
#include "ntrip_log.h"
#include "ras_connection_manager.h"
#include "registry/registry.h"

namespace {

// The request as the service takes it: the destination network given,
// HTTP proxies allowed, user-interactive priority, not exclusive.
constexpr std::uint32_t kRequestSize = 64;
constexpr std::uint32_t kRequestHasDestination = 1;
constexpr std::uint32_t kRequestFlags = 15;
constexpr std::uint32_t kRequestPriority = 0x8000;
constexpr std::uint32_t kEstablishTimeoutMs = 60000;
// The handheld's cradle link, which carries no data for the caster.
const wchar_t kCradleEntry[] = L"`USB";
constexpr std::uint32_t kMaxConnections = 16;
// An address this short cannot be a caster's dotted address.
constexpr std::size_t kShortestAddress = 6;
// The default caster when the installer set none: this machine.
const wchar_t kBuiltInCaster[] = L"127.0.0.1";

}  // namespace

int CasterSession::IsCellularConnected() {
  Ras_ConnectionManager& manager = Ras_Provider();
  Ras_ActiveConnection connections[kMaxConnections];
  std::uint32_t count = 0;
  if (manager.enumConnections(connections, kMaxConnections, &count) != 0) return 0;
  for (std::uint32_t i = 0; i < count; ++i) {
    if (std::wcscmp(connections[i].entryName, kCradleEntry) == 0) continue;
    std::uint32_t state = 0;
    if (manager.connectionState(connections[i].handle, &state) != 0) {
      WriteLog("RASCS_Get Status Failed");
      continue;
    }
    if (state == RASCS_Connected) return 1;
  }
  return 0;
}

int CasterSession::EstablishConnection(const std::wstring& url) {
  Ras_ConnectionManager& manager = Ras_Provider();
  Ras_ConnectionInfo info{};
  if (manager.mapUrl(url.c_str(), info.networkId) < 0) return 0;
  ReleaseDataConnection();
  info.size = kRequestSize;
  info.parameters = kRequestHasDestination;
  info.flags = kRequestFlags;
  info.priority = kRequestPriority;
  std::uint32_t handle = 0;
  std::uint32_t status = 0;
  if (manager.establishSync(info, &handle, kEstablishTimeoutMs, &status) < 0) return 0;
  std::lock_guard guard(m_lock);
  m_dataConnection = handle;
  m_hasDataConnection = true;
  return status == RAS_STATUS_CONNECTED ? 1 : 0;
}

void CasterSession::ReleaseDataConnection() {
  std::uint32_t handle = 0;
  {
    std::lock_guard guard(m_lock);
    if (!m_hasDataConnection) return;
    handle = m_dataConnection;
    m_hasDataConnection = false;
  }
  Ras_Provider().releaseConnection(handle, 0);
}

std::wstring CasterSession::CasterUrl() const {
  {
    std::lock_guard guard(m_lock);
    if (strnlen(m_address, sizeof m_address) > kShortestAddress) {
      return L"http://" + std::wstring(Geo_string(m_address));
    }
  }
  wchar_t address[64] = {};
  HKEY key = nullptr;
  if (RegOpenKeyEx(HKEY_CURRENT_USER, L"software\\Ombrix", &key) == ERROR_SUCCESS) {
    std::uint32_t type = 0;
    std::uint32_t size = sizeof address - sizeof(wchar_t);
    if (RegQueryValueEx(key, L"NtripDefaultCaster", &type, reinterpret_cast<std::uint8_t*>(address),
                        &size) != ERROR_SUCCESS ||
        type != REG_SZ) {
      address[0] = L'\0';
    }
    RegCloseKey(key);
  }
  return std::wstring(L"http://") + (address[0] != L'\0' ? address : kBuiltInCaster);
}
