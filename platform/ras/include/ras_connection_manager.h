#pragma once
// The Connection Manager calls that bring up the cellular data link, behind
// one small interface, with the clock its waits run on.
//
// Two providers: the Linux one leaves the data link to the operating system
// and reports it connected; the scripted one plays a script so that tests
// reach every branch of a bring-up without waiting in real time.

#include <cstddef>
#include <cstdint>

// Results below zero are failures; this one also ends the destination list.
constexpr std::int32_t RAS_E_FAIL = static_cast<std::int32_t>(0x80004005u);
// The status that counts as connected.
constexpr std::uint32_t RAS_STATUS_CONNECTED = 0x10;
// Characters of a destination's description, terminator included.
constexpr std::size_t RAS_DESCRIPTION_CHARS = 129;
// Characters of an active connection's entry name, terminator included.
constexpr std::size_t RAS_ENTRY_NAME_CHARS = 21;
// The state of an active connection that counts as connected.
constexpr std::uint32_t RASCS_Connected = 0x2000;

// One destination of the list.
struct Ras_Destination {
  std::uint8_t networkId[16];                  // the destination's network identifier
  wchar_t description[RAS_DESCRIPTION_CHARS];  // its name, null-terminated
};

// One active Remote Access connection.
struct Ras_ActiveConnection {
  std::uint32_t handle;                     // what connectionState takes
  wchar_t entryName[RAS_ENTRY_NAME_CHARS];  // its phone-book entry, null-terminated
};

// A synchronous connection request.
struct Ras_ConnectionInfo {
  std::uint32_t size;          // 64: the request's size on the handheld
  std::uint32_t parameters;    // 1: the destination network is given
  std::uint32_t flags;         // 15
  std::uint32_t priority;      // 0x8000
  std::int32_t exclusive;      // 0
  std::int32_t disabled;       // 0
  std::uint8_t networkId[16];  // copied from the chosen destination
};

class Ras_ConnectionManager {
 public:
  // True when the service can take requests within `milliseconds`.
  virtual bool waitApiReady(std::uint32_t milliseconds) = 0;
  // Fills the destination at `index`; RAS_E_FAIL past the end.
  virtual std::int32_t enumDestinations(std::uint32_t index, Ras_Destination* destination) = 0;
  // Result >= 0: accepted, `handle` set.
  virtual std::int32_t establishSync(const Ras_ConnectionInfo& info, std::uint32_t* handle,
                                     std::uint32_t timeoutMs, std::uint32_t* status) = 0;
  virtual std::int32_t connectionStatus(std::uint32_t handle, std::uint32_t* status) = 0;
  virtual std::int32_t releaseConnection(std::uint32_t handle, std::int32_t cache) = 0;
  // The active Remote Access connections: at most `capacity` records, the
  // number written in `count`; 0 on success.
  virtual std::int32_t enumConnections(Ras_ActiveConnection* connections, std::uint32_t capacity,
                                       std::uint32_t* count) = 0;
  // The state of an active connection (RASCS_Connected...); 0 on success.
  virtual std::int32_t connectionState(std::uint32_t handle, std::uint32_t* state) = 0;
  // The destination network that serves `url`; result >= 0 when mapped.
  virtual std::int32_t mapUrl(const wchar_t* url, std::uint8_t (&networkId)[16]) = 0;
  // The clock of the bring-up's waits: a tick count and a sleep.
  virtual std::uint64_t tickCount() = 0;
  virtual void sleep(std::uint32_t milliseconds) = 0;

 protected:
  ~Ras_ConnectionManager() = default;
};

// The provider of this process: the Linux one unless a test installed
// another (null puts the Linux one back).
Ras_ConnectionManager& Ras_Provider();
void Ras_SetProvider(Ras_ConnectionManager* provider);
