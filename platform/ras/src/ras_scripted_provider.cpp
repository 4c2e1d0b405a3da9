// The scripted Connection Manager of the tests.

#include "ras_scripted_provider.h"

#include <cstring>
#include <cwchar>

bool Ras_ScriptedProvider::waitApiReady(std::uint32_t milliseconds) {
  if (!apiReady) {
    nowMs += milliseconds;
  }
  return apiReady;
}

std::int32_t Ras_ScriptedProvider::enumDestinations(std::uint32_t index,
                                                    Ras_Destination* destination) {
  if (index >= destinations.size() || destination == nullptr) {
    return RAS_E_FAIL;
  }
  // A whole fresh record: the name ends inside it however long it is.
  std::memset(destination, 0, sizeof *destination);
  // The index travels in the network identifier, so a request tells which
  // destination it asked for.
  destination->networkId[0] = static_cast<std::uint8_t>(index);
  destination->networkId[1] = 0xA5;
  std::wcsncpy(destination->description, destinations[index].c_str(), RAS_DESCRIPTION_CHARS - 1);
  return 0;
}

std::int32_t Ras_ScriptedProvider::establishSync(const Ras_ConnectionInfo& info,
                                                 std::uint32_t* handle, std::uint32_t,
                                                 std::uint32_t* status) {
  establishedIndexes.push_back(info.networkId[1] == 0xA5 ? info.networkId[0] : 0xFFFFFFFFu);
  const std::size_t number = establishedIndexes.size() - 1;
  const Attempt attempt =
      number < attempts.size() ? attempts[number] : Attempt{RAS_E_FAIL, 0, false};
  if (attempt.result < 0) {
    return attempt.result;
  }
  *handle = nextHandle++;
  *status = 0;
  connectedAt = nowMs + attempt.connectAfterMs;
  currentConnects = attempt.everConnects;
  return attempt.result;
}

std::int32_t Ras_ScriptedProvider::connectionStatus(std::uint32_t, std::uint32_t* status) {
  *status = currentConnects && nowMs >= connectedAt ? RAS_STATUS_CONNECTED : 0;
  return 0;
}

std::int32_t Ras_ScriptedProvider::releaseConnection(std::uint32_t handle, std::int32_t) {
  releasedHandles.push_back(handle);
  return 0;
}
