// The Linux provider and the choice of provider.
//
// Linux brings its network links up on its own: the service is always
// ready, it lists the two Internet destinations the link looks for, every
// connection to them is connected at once, one active connection stands for
// the system's own link, and every URL is served by the first destination.

#include <atomic>
#include <chrono>
#include <cstring>
#include <cwchar>
#include <thread>

#include "ras_connection_manager.h"

namespace {

const wchar_t* const kLinuxDestinations[] = {L"默认 Internet 设置", L"Internet 设置"};
constexpr std::uint32_t kLinuxDestinationCount = 2;
// The one connection this provider hands out.
constexpr std::uint32_t kLinuxHandle = 1;
const wchar_t* const kLinuxActiveName = L"Linux";

class LinuxProvider final : public Ras_ConnectionManager {
 public:
  bool waitApiReady(std::uint32_t) override { return true; }

  std::int32_t enumDestinations(std::uint32_t index, Ras_Destination* destination) override {
    if (index >= kLinuxDestinationCount || destination == nullptr) {
      return RAS_E_FAIL;
    }
    std::memset(destination, 0, sizeof *destination);
    destination->networkId[0] = static_cast<std::uint8_t>(index + 1);
    std::wcsncpy(destination->description, kLinuxDestinations[index], RAS_DESCRIPTION_CHARS - 1);
    return 0;
  }

  std::int32_t establishSync(const Ras_ConnectionInfo&, std::uint32_t* handle, std::uint32_t,
                             std::uint32_t* status) override {
    *handle = kLinuxHandle;
    *status = RAS_STATUS_CONNECTED;
    return 0;
  }

  std::int32_t connectionStatus(std::uint32_t, std::uint32_t* status) override {
    *status = RAS_STATUS_CONNECTED;
    return 0;
  }

  std::int32_t releaseConnection(std::uint32_t, std::int32_t) override { return 0; }

  std::int32_t enumConnections(Ras_ActiveConnection* connections, std::uint32_t capacity,
                               std::uint32_t* count) override {
    *count = 0;
    if (capacity == 0) return 0;
    std::memset(&connections[0], 0, sizeof connections[0]);
    connections[0].handle = kLinuxHandle;
    std::wcsncpy(connections[0].entryName, kLinuxActiveName, RAS_ENTRY_NAME_CHARS - 1);
    *count = 1;
    return 0;
  }

  std::int32_t connectionState(std::uint32_t, std::uint32_t* state) override {
    *state = RASCS_Connected;
    return 0;
  }

  std::int32_t mapUrl(const wchar_t*, std::uint8_t (&networkId)[16]) override {
    std::memset(networkId, 0, sizeof networkId);
    networkId[0] = 1;
    return 0;
  }

  std::uint64_t tickCount() override {
    using namespace std::chrono;
    return static_cast<std::uint64_t>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
  }

  void sleep(std::uint32_t milliseconds) override {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
  }
};

LinuxProvider linuxProvider;
std::atomic<Ras_ConnectionManager*> installed{nullptr};

}  // namespace

Ras_ConnectionManager& Ras_Provider() {
  Ras_ConnectionManager* provider = installed.load();
  return provider != nullptr ? *provider : linuxProvider;
}

void Ras_SetProvider(Ras_ConnectionManager* provider) { installed.store(provider); }
