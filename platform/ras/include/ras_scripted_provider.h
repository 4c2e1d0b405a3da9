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

  bool apiReady = true;                    // whether the service comes up
  std::vector<std::wstring> destinations;  // names in index order
  std::vector<Attempt> attempts;           // played in order; past the end: refused

  // What the link asked for.
  std::vector<std::uint32_t> establishedIndexes;  // destination index per request
  std::vector<std::uint32_t> releasedHandles;     // handles given back

  bool waitApiReady(std::uint32_t milliseconds) override;
  std::int32_t enumDestinations(std::uint32_t index, Ras_Destination* destination) override;
  std::int32_t establishSync(const Ras_ConnectionInfo& info, std::uint32_t* handle,
                             std::uint32_t timeoutMs, std::uint32_t* status) override;
  std::int32_t connectionStatus(std::uint32_t handle, std::uint32_t* status) override;
  std::int32_t releaseConnection(std::uint32_t handle, std::int32_t cache) override;
  std::uint64_t tickCount() override { return nowMs; }
  void sleep(std::uint32_t milliseconds) override { nowMs += milliseconds; }

  std::uint64_t nowMs = 0;  // the scripted clock

 private:
  std::uint32_t nextHandle = 1;
  std::uint64_t connectedAt = 0;  // clock value at which the current attempt connects
  bool currentConnects = false;
};
