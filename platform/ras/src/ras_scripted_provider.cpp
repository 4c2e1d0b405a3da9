// The scripted Connection Manager of the tests.

#include "ras_scripted_provider.h"

#include <algorithm>
#include <cstring>
#include <cwchar>

// A service that is down uses up the whole wait on the scripted clock; one that is up answers
// without moving it.
bool Ras_ScriptedProvider::waitApiReady(std::uint32_t milliseconds) {
  if (!apiReady) {
    nowMs += milliseconds;
  }
  return apiReady;
}

// An index past the last name fails with the record untouched, which marks the end of the list.
std::int32_t Ras_ScriptedProvider::enumDestinations(std::uint32_t index,
                                                    Ras_Destination* destination) {
  if (index >= destinations.size() || destination == nullptr) {
    return RAS_E_FAIL;
  }
  // A whole fresh record: the name ends inside it however long it is.
  std::memset(destination, 0, sizeof *destination);
  networkIdOf(index, destination->networkId);
  std::wcsncpy(destination->description, destinations[index].c_str(), RAS_DESCRIPTION_CHARS - 1);
  return 0;
}

// One byte carries the index, so it reads back unchanged from 0 to 255. The second byte marks the
// identifier as made here: index 3 gives 03 A5 and then zeros.
void Ras_ScriptedProvider::networkIdOf(std::uint32_t index, std::uint8_t (&networkId)[16]) {
  std::memset(networkId, 0, sizeof networkId);
  networkId[0] = static_cast<std::uint8_t>(index);
  networkId[1] = 0xA5;
}

std::int32_t Ras_ScriptedProvider::establishSync(const Ras_ConnectionInfo& info,
                                                 std::uint32_t* handle, std::uint32_t,
                                                 std::uint32_t* status) {
  // Recorded before the outcome is known, so refused requests count too. An identifier without the
  // mark is kept as 0xFFFFFFFF and cannot pass for a destination.
  establishedIndexes.push_back(info.networkId[1] == 0xA5 ? info.networkId[0] : 0xFFFFFFFFu);
  const std::size_t number = establishedIndexes.size() - 1;
  // The request just recorded picks its attempt: the second request plays attempts[1].
  const Attempt attempt =
      number < attempts.size() ? attempts[number] : Attempt{RAS_E_FAIL, 0, false};
  // A refusal leaves handle and status unwritten and the connection state of the previous attempt
  // in place.
  if (attempt.result < 0) {
    return attempt.result;
  }
  *handle = nextHandle++;
  // A synchronous request reports the state it ends in: connected only for
  // an attempt that connects at once.
  *status = attempt.everConnects && attempt.connectAfterMs == 0 ? RAS_STATUS_CONNECTED : 0;
  // A request at clock 5000 with connectAfterMs 300 connects at 5300; a status query at 5299 still
  // reads 0. The request itself does not move the clock.
  connectedAt = nowMs + attempt.connectAfterMs;
  currentConnects = attempt.everConnects;
  return attempt.result;
}

// The handle is ignored: the answer is for the latest attempt that was not refused.
std::int32_t Ras_ScriptedProvider::connectionStatus(std::uint32_t, std::uint32_t* status) {
  *status = currentConnects && nowMs >= connectedAt ? RAS_STATUS_CONNECTED : 0;
  return 0;
}

// Only the journal changes; a later status query answers as before the release.
std::int32_t Ras_ScriptedProvider::releaseConnection(std::uint32_t handle, std::int32_t) {
  releasedHandles.push_back(handle);
  return 0;
}

std::int32_t Ras_ScriptedProvider::enumConnections(Ras_ActiveConnection* connections,
                                                   std::uint32_t capacity, std::uint32_t* count) {
  const std::uint32_t listed = std::min<std::uint32_t>(capacity, active.size());
  for (std::uint32_t i = 0; i < listed; ++i) {
    std::memset(&connections[i], 0, sizeof connections[i]);
    // The handle is the position in `active`, which connectionState uses to find the entry again.
    connections[i].handle = i;
    std::wcsncpy(connections[i].entryName, active[i].name.c_str(), RAS_ENTRY_NAME_CHARS - 1);
  }
  *count = listed;
  return 0;
}

std::int32_t Ras_ScriptedProvider::connectionState(std::uint32_t handle, std::uint32_t* state) {
  // An unknown handle and a scripted failure both leave `state` unwritten, but the latter returns
  // its own code.
  if (handle >= active.size() || active[handle].stateResult < 0) {
    return handle >= active.size() ? RAS_E_FAIL : active[handle].stateResult;
  }
  *state = active[handle].state;
  return 0;
}

std::int32_t Ras_ScriptedProvider::mapUrl(const wchar_t* url, std::uint8_t (&networkId)[16]) {
  // Kept before the result is looked at, so URLs that fail to map are listed as well. The URL must
  // not be null, as a string is built from it.
  mappedUrls.emplace_back(url);
  if (mapUrlResult < 0) {
    return mapUrlResult;
  }
  // The same bytes enumDestinations gives for this index, so a caller can find the destination by
  // comparing identifiers.
  networkIdOf(mappedIndex, networkId);
  return mapUrlResult;
}
