// A double of the NTRIP client library for the tests: the 21 exports, each
// recording its call as one line "Name(arguments)" and keeping what the
// setters set for the getters. It never connects and never posts; its
// workers are never running. NtripDoubleCalls gives the record.

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>

#include "ntrip_api.h"

namespace {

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

// Records the call and holds the double's lock for the rest of the caller.
[[nodiscard]] std::unique_lock<std::mutex> Record(const char* name,
                                                  const std::string& arguments = {}) {
  std::unique_lock held(g_lock);
  g_calls += std::string(name) + "(" + arguments + ")\n";
  return held;
}

std::string Number(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

std::string Text(const char* text) { return text != nullptr ? text : "(null)"; }

// Copies `text` into a buffer of `size` bytes, cut and terminated.
void CopyOut(char* out, std::size_t size, const std::string& text) {
  const std::size_t n = std::min(text.size(), size - 1);
  std::memcpy(out, text.data(), n);
  out[n] = '\0';
}

}  // namespace

NTRIP_API const char* NtripDoubleCalls() {
  std::lock_guard guard(g_lock);
  g_callsCopy = g_calls;
  return g_callsCopy.c_str();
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
  return 0;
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
  *count = 0;
  *itemSize = 32;
}

NTRIP_API void GetSourceTable(char*) { const auto held = Record("GetSourceTable"); }

NTRIP_API int GetRevSize() {
  const auto held = Record("GetRevSize");
  return 0;
}

NTRIP_API void GetNtripHint(char* out) {
  const auto held = Record("GetNtripHint");
  if (out) CopyOut(out, 256, "");
}

NTRIP_API int StartNtrip(HWND) {
  const auto held = Record("StartNtrip");
  return 1;
}

NTRIP_API int StartGetSourceTable(HWND) {
  const auto held = Record("StartGetSourceTable");
  return 1;
}

NTRIP_API int Stop(int unused) {
  const auto held = Record("Stop", std::to_string(unused));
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

NTRIP_API void SetUIHandle(HWND) { const auto held = Record("SetUIHandle"); }
