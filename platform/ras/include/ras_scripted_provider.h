#pragma once
// A Connection Manager that plays a script on a clock of its own: waits and
// sleeps advance the clock at once instead of passing real time.

#include <cstdint>
#include <string>
#include <vector>

#include "ras_connection_manager.h"

class Ras_ScriptedProvider final : public Ras_ConnectionManager {
 public:
  // What one establishing attempt does.
  struct Attempt {
    std::int32_t result = 0;           // the request's result; below 0 refuses it
    std::uint32_t connectAfterMs = 0;  // status turns connected this long after the request
    bool everConnects = true;          // false: the status never turns connected
  };

  // One active connection as the scripted service lists it.
  struct Active {
    std::wstring name;
    std::uint32_t state = RASCS_Connected;
    std::int32_t stateResult = 0;  // below 0: asking its state fails
  };

  bool apiReady = true;                    // whether the service comes up
  std::vector<std::wstring> destinations;  // names in index order
  std::vector<Attempt> attempts;           // played in order; past the end: refused
  std::vector<Active> active;              // the active connections
  std::int32_t mapUrlResult = 0;           // below 0: no destination serves a URL
  std::uint32_t mappedIndex = 0;           // the destination every URL maps to

  // What the link asked for.
  std::vector<std::uint32_t> establishedIndexes;  // destination index per request
  std::vector<std::uint32_t> releasedHandles;     // handles given back
  std::vector<std::wstring> mappedUrls;           // URLs asked for, in order

  bool waitApiReady(std::uint32_t milliseconds) override;
  std::int32_t enumDestinations(std::uint32_t index, Ras_Destination* destination) override;
  std::int32_t establishSync(const Ras_ConnectionInfo& info, std::uint32_t* handle,
                             std::uint32_t timeoutMs, std::uint32_t* status) override;
  std::int32_t connectionStatus(std::uint32_t handle, std::uint32_t* status) override;
  std::int32_t releaseConnection(std::uint32_t handle, std::int32_t cache) override;
  std::int32_t enumConnections(Ras_ActiveConnection* connections, std::uint32_t capacity,
                               std::uint32_t* count) override;
  std::int32_t connectionState(std::uint32_t handle, std::uint32_t* state) override;
  std::int32_t mapUrl(const wchar_t* url, std::uint8_t (&networkId)[16]) override;
  std::uint64_t tickCount() override { return nowMs; }
  void sleep(std::uint32_t milliseconds) override { nowMs += milliseconds; }

  std::uint64_t nowMs = 0;  // the scripted clock

 private:
  // The index travels in the network identifier, so a request tells which
  // destination it asked for.
  static void networkIdOf(std::uint32_t index, std::uint8_t (&networkId)[16]);

  std::uint32_t nextHandle = 1;
  std::uint64_t connectedAt = 0;  // clock value at which the current attempt connects
  bool currentConnects = false;
};
