// A stand-in for the NTRIP client library in the tests: the 21 exports,
// each recording its call as one line "Name(arguments)", keeping what the
// setters set for the getters and behaving as the library does towards its
// caller, without a network. Its workers run on a thread of their own and
// post their reports to the window last given:
//   StartGetSourceTable  takes the scripted source table and posts 1424
//                        (1425 when none is scripted);
//   StartNtrip           posts 1427, then runs until Stop, which ends it
//                        with 1426.
// The test-only exports (NtripStandIn...) script it and read it back;
// NtripDoubleCalls gives the record.

#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "ntrip_api.h"
#include "win/window_messages.h"

namespace {

constexpr int kDefaultSlotSize = 32;

std::mutex g_lock;
std::string g_calls;      // one line a call, oldest first
std::string g_callsCopy;  // what NtripDoubleCalls last handed out

struct Settings {
  std::string address, user, password, mount;
  int port = 0;
  int boardType = 0;
  int ggaInterval = 5;
};
Settings g_settings;

// Under g_lock.
struct State {
  std::vector<std::string> scriptedTable;  // what the next download finds
  std::vector<std::string> table;          // what the last download found
  int slotSize = kDefaultSlotSize;
  int received = 0;
  int diffDescriptor = -1;  // adopted by SetDiffHandle
  bool worked = false;
  bool stopAsked = false;
  WindowHandleRef window;
};
State g_state;
std::condition_variable g_stopped;

void AskStop() {
  {
    std::lock_guard guard(g_lock);
    g_state.stopAsked = true;
  }
  g_stopped.notify_all();
}

// The one worker, started and joined on the caller's thread; a session
// still running at unload is stopped first.
class Worker {
 public:
  ~Worker() {
    AskStop();
    Join();
  }
  void Start(void (*body)()) { m_thread = std::thread(body); }
  void Join() {
    if (m_thread.joinable()) m_thread.join();
  }

 private:
  std::thread m_thread;
};
Worker g_worker;

// Records the call and holds the stand-in's lock for the rest of the caller.
[[nodiscard]] std::unique_lock<std::mutex> Record(const char* name,
                                                  const std::string& arguments = {}) {
  std::unique_lock held(g_lock);
  g_calls += std::string(name) + "(" + arguments + ")\n";
  return held;
}

std::string Number(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.9g", value);
  return text;
}

std::string Text(const char* text) { return text != nullptr ? text : "(null)"; }

// Copies `text` into a buffer of `size` bytes, cut and terminated.
void CopyOut(char* out, std::size_t size, const std::string& text) {
  const std::size_t n = std::min(text.size(), size - 1);
  std::memcpy(out, text.data(), n);
  out[n] = '\0';
}

// Posts outside the lock: the window's side may take its own.
void Report(UINT message) {
  WindowHandleRef window;
  {
    std::lock_guard guard(g_lock);
    window = g_state.window;
  }
  PostMessage(window, message, 0, 0);
}

void DownloadTable() {
  bool found = false;
  {
    std::lock_guard guard(g_lock);
    found = !g_state.scriptedTable.empty();
    if (found) g_state.table = g_state.scriptedTable;
    g_state.worked = false;
  }
  Report(found ? NTRIP_MSG_TABLE_OK : NTRIP_MSG_TABLE_FAILED);
}

void RunSession() {
  Report(NTRIP_MSG_CONNECTED);
  {
    std::unique_lock held(g_lock);
    g_stopped.wait(held, [] { return g_state.stopAsked; });
    g_state.worked = false;
  }
  Report(NTRIP_MSG_STOPPED);
}

void StopWorker() {
  AskStop();
  g_worker.Join();
  std::lock_guard guard(g_lock);
  g_state.worked = false;
}

// Two workers never run at once: one still running is stopped first.
int StartWorker(const char* name, HWND window, void (*body)()) {
  StopWorker();
  {
    const auto held = Record(name);
    g_state.window = window;
    g_state.worked = true;
    g_state.stopAsked = false;
  }
  g_worker.Start(body);
  return 1;
}

}  // namespace

NTRIP_API const char* NtripDoubleCalls() {
  std::lock_guard guard(g_lock);
  g_callsCopy = g_calls;
  return g_callsCopy.c_str();
}

// The mount points the next download finds, one a line, and the size of
// their slots: a name as long as a slot fills it without a terminator.
NTRIP_API void NtripStandInSetSourceTable(const char* names, int slotSize) {
  std::lock_guard guard(g_lock);
  g_state.scriptedTable.clear();
  std::string rest = names;
  for (std::size_t end; !rest.empty(); rest.erase(0, end + 1)) {
    end = std::min(rest.find('\n'), rest.size());
    g_state.scriptedTable.push_back(rest.substr(0, end));
  }
  g_state.slotSize = slotSize;
}

NTRIP_API void NtripStandInSetReceived(int bytes) {
  std::lock_guard guard(g_lock);
  g_state.received = bytes;
}

// The descriptor adopted last, -1 for none.
NTRIP_API int NtripStandInDiffHandle() {
  std::lock_guard guard(g_lock);
  return g_state.diffDescriptor;
}

NTRIP_API int IsConNet() {
  const auto held = Record("IsConNet");
  return 1;
}

NTRIP_API int ConnectNet() {
  const auto held = Record("ConnectNet");
  return 1;
}

NTRIP_API int GetWorked() {
  const auto held = Record("GetWorked");
  return g_state.worked ? 1 : 0;
}

NTRIP_API void SetBoardType(int boardType) {
  const auto held = Record("SetBoardType", std::to_string(boardType));
  g_settings.boardType = boardType;
}

NTRIP_API int GetBoardType() {
  const auto held = Record("GetBoardType");
  return g_settings.boardType;
}

NTRIP_API void SetLocalCoordinate(double latitude, double longitude, double height) {
  const auto held = Record("SetLocalCoordinate",
                           Number(latitude) + "," + Number(longitude) + "," + Number(height));
}

NTRIP_API void SetDiffHandle(int serialDescriptor) {
  const auto held = Record("SetDiffHandle", std::to_string(serialDescriptor));
  if (g_state.diffDescriptor >= 0 && g_state.diffDescriptor != serialDescriptor)
    close(g_state.diffDescriptor);
  g_state.diffDescriptor = serialDescriptor;
}

NTRIP_API int OpenDiffPort(int port, int baud) {
  const auto held = Record("OpenDiffPort", std::to_string(port) + "," + std::to_string(baud));
  return 1;
}

NTRIP_API void GetNtripPara(char* address, int* port, char* user, char* password, char* mount) {
  const auto held = Record("GetNtripPara");
  if (!address || !port || !user || !password || !mount) return;
  CopyOut(address, 32, g_settings.address);
  *port = g_settings.port;
  CopyOut(user, 64, g_settings.user);
  CopyOut(password, 64, g_settings.password);
  CopyOut(mount, 64, g_settings.mount);
}

// The password is recorded only as given or not: a record is no place for it.
NTRIP_API int ConfigNtrip(const char* address, int port, const char* user, const char* password) {
  const auto held = Record("ConfigNtrip", Text(address) + "," + std::to_string(port) + "," +
                                              Text(user) + "," + (password ? "***" : "(null)"));
  if (!address || !user || !password || port < 0) return 0;
  g_settings.address = address;
  g_settings.port = port;
  g_settings.user = user;
  g_settings.password = password;
  return 1;
}

NTRIP_API int ConfigMountPoint(const char* mount) {
  const auto held = Record("ConfigMountPoint", Text(mount));
  if (!mount) return 0;
  g_settings.mount = mount;
  return 1;
}

NTRIP_API void GetSTSize(int* count, int* itemSize) {
  const auto held = Record("GetSTSize");
  if (!count || !itemSize) return;
  *count = static_cast<int>(g_state.table.size());
  *itemSize = g_state.slotSize;
}

NTRIP_API void GetSourceTable(char* buffer) {
  const auto held = Record("GetSourceTable");
  if (!buffer) return;
  const std::size_t slot = static_cast<std::size_t>(g_state.slotSize);
  for (std::size_t i = 0; i < g_state.table.size(); ++i) {
    const std::string& name = g_state.table[i];
    std::memcpy(buffer + i * slot, name.data(), std::min(name.size(), slot));
  }
}

NTRIP_API int GetRevSize() {
  const auto held = Record("GetRevSize");
  return g_state.received;
}

NTRIP_API void GetNtripHint(char* out) {
  const auto held = Record("GetNtripHint");
  if (out) CopyOut(out, 256, "");
}

NTRIP_API int StartNtrip(HWND window) { return StartWorker("StartNtrip", window, RunSession); }

NTRIP_API int StartGetSourceTable(HWND window) {
  return StartWorker("StartGetSourceTable", window, DownloadTable);
}

NTRIP_API int Stop(int unused) {
  { const auto held = Record("Stop", std::to_string(unused)); }
  StopWorker();
  return 1;
}

NTRIP_API void SetSendGGAInterval(int seconds) {
  const auto held = Record("SetSendGGAInterval", std::to_string(seconds));
  g_settings.ggaInterval = seconds >= 1 && seconds <= 100 ? seconds : 5;
}

NTRIP_API int GetSendGGAInterval() {
  const auto held = Record("GetSendGGAInterval");
  return g_settings.ggaInterval;
}

#ifndef NTRIP_STAND_IN_WITHOUT_UI_HANDLE
NTRIP_API void SetUIHandle(HWND window) {
  const auto held = Record("SetUIHandle");
  g_state.window = window;
}
#endif
