// The steps of one bring-up of the cellular data link.

#include "conn_mgr_link.h"

#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

// How long the service gets to come up.
constexpr uint32_t kApiReadyWaitMs = 2000;
// One connection request may take this long.
constexpr uint32_t kEstablishTimeoutMs = 30000;
// After a request, how long the link waits for the connected state.
constexpr uint32_t kConnectWaitSeconds = 150;
constexpr uint32_t kStatusPollMs = 100;
constexpr int kAttempts = 3;
// The request's fields as the service takes them.
constexpr uint32_t kRequestSize = 64;
constexpr uint32_t kRequestHasDestination = 1;
constexpr uint32_t kRequestFlags = 15;
constexpr uint32_t kRequestPriority = 0x8000;

const wchar_t* const kPreferred[] = {L"默认 Internet 设置", L"默认单位设置", L"Internet 设置",
                                     L"单位设置"};
const wchar_t* const kReleaseDestination = L"Internet 设置";

class ConnMgrLink {
 public:
  explicit ConnMgrLink(Ras_ConnectionManager& manager) : cm(manager) {}

  bool waitForService() { return cm.waitApiReady(kApiReadyWaitMs); }

  void readDestinations() {
    names.clear();
    for (uint32_t index = 0;; ++index) {
      Ras_Destination destination{};
      if (cm.enumDestinations(index, &destination) == RAS_E_FAIL) {
        return;
      }
      destination.description[RAS_DESCRIPTION_CHARS - 1] = L'\0';
      names.emplace_back(destination.description);
    }
  }

  bool establish(uint32_t index) {
    release();
    Ras_Destination destination{};
    if (cm.enumDestinations(index, &destination) < 0) {
      return false;
    }
    Ras_ConnectionInfo info{};
    info.size = kRequestSize;
    info.parameters = kRequestHasDestination;
    info.flags = kRequestFlags;
    info.priority = kRequestPriority;
    std::memcpy(info.networkId, destination.networkId, sizeof info.networkId);
    uint32_t status = 0;
    if (cm.establishSync(info, &handle, kEstablishTimeoutMs, &status) < 0) {
      handle = 0;
      return false;
    }
    return true;
  }

  bool waitConnected(uint32_t seconds) {
    const uint64_t start = cm.tickCount();
    while (cm.tickCount() - start < uint64_t{seconds} * 1000) {
      if (handle != 0) {
        uint32_t status = 0;
        if (cm.connectionStatus(handle, &status) >= 0 && status == RAS_STATUS_CONNECTED) {
          return true;
        }
      }
      cm.sleep(kStatusPollMs);
    }
    return false;
  }

  bool attempts(uint32_t index) {
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
      if (establish(index) && waitConnected(kConnectWaitSeconds)) {
        return true;
      }
    }
    return false;
  }

  void release() {
    if (handle != 0) {
      cm.releaseConnection(handle, 0);
      handle = 0;
    }
  }

  std::vector<std::wstring> names;  // destination names in index order

 private:
  Ras_ConnectionManager& cm;
  uint32_t handle = 0;  // the connection held, 0 for none
};

}  // namespace

bool Svr_ConnectGprs(Ras_ConnectionManager& manager) {
  ConnMgrLink link(manager);
  if (!link.waitForService()) {
    return false;
  }
  link.readDestinations();
  std::map<std::wstring, uint32_t> byName;  // a later index of one name wins
  for (uint32_t index = 0; index < link.names.size(); ++index) {
    byName[link.names[index]] = index;
  }
  for (const wchar_t* name : kPreferred) {
    auto found = byName.find(name);
    if (found != byName.end() && link.attempts(found->second)) {
      return true;  // the connection stays up after the link forgets it
    }
  }
  return false;
}

bool Svr_DisconnectGprs(Ras_ConnectionManager& manager) {
  ConnMgrLink link(manager);
  if (!link.waitForService()) {
    return false;
  }
  link.readDestinations();
  uint32_t index = static_cast<uint32_t>(link.names.size());
  for (uint32_t i = 0; i < link.names.size(); ++i) {
    if (link.names[i] == kReleaseDestination) {
      index = i;
      break;
    }
  }
  if (!link.attempts(index)) {
    return false;
  }
  link.release();
  return true;
}
