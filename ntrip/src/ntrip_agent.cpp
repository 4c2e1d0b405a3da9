// The library's 21 exports (ntrip_api.h), each a thin entry into the one
// session. The exports check their arguments; the session does the work.
// Only these names leave the library (ntrip_agent.map).

#include <cstring>
#include <mutex>
#include <string>

#include "caster_session.h"
#include "geo_gbk_field.h"
#include "ntrip_api.h"

namespace {

// Built by the first export called, which the main program makes right
// after the load, and ended when the library is unloaded. Not a plain
// global: the library's static objects start in link order, which puts
// this file's first, before the registry's and the code pages' that the
// session's construction reads the settings through.
CasterSession& Session() {
  static CasterSession session;
  return session;
}

// The table as the last GetSTSize reported it. GetSourceTable copies this
// one: a download that lands between the two calls would otherwise hand
// the caller more names than the buffer it sized by the count holds.
struct ReportedTable {
  std::mutex lock;
  int count = 0;
  SourceTableEntries entries{};
};

ReportedTable& Reported() {
  static ReportedTable table;
  return table;
}

// What one mount-point slot of GetSourceTable holds, its zero included.
constexpr int kSourceTableSlot = 32;

// `text` into a field of N bytes: the whole GBK characters that fit in
// N - 1 bytes, then zeros.
template <std::size_t N>
void CopyField(char (&field)[N], const char* text) {
  const std::string bytes(text, strnlen(text, N));
  const std::size_t length = Geo_GbkWholeCharacters(bytes, N - 1);
  std::memcpy(field, bytes.data(), length);
  std::memset(field + length, 0, N - length);
}

}  // namespace

NTRIP_API int IsConNet() { return Session().IsCellularConnected(); }

NTRIP_API int ConnectNet() { return Session().EstablishConnection(Session().CasterUrl()); }

NTRIP_API int GetWorked() { return Session().Running(); }

NTRIP_API void SetBoardType(int boardType) { Session().SetBoardType(boardType); }

NTRIP_API int GetBoardType() { return Session().BoardType(); }

NTRIP_API void SetLocalCoordinate(double latitude, double longitude, double height) {
  Session().SetLocalCoordinate(latitude, longitude, height);
}

NTRIP_API void SetDiffHandle(int serialDescriptor) { Session().SetDiffHandle(serialDescriptor); }

NTRIP_API int OpenDiffPort(int port, int baud) { return Session().OpenSerialPort(port, baud); }

NTRIP_API void GetNtripPara(char* address, int* port, char* user, char* password, char* mount) {
  if (!address || !port || !user || !password || !mount) return;
  const CasterSettings settings = Session().Settings();
  std::memcpy(address, settings.address, sizeof settings.address);
  *port = settings.port;
  std::memcpy(user, settings.user, sizeof settings.user);
  std::memcpy(password, settings.password, sizeof settings.password);
  std::memcpy(mount, settings.mountPoint, sizeof settings.mountPoint);
}

NTRIP_API int ConfigNtrip(const char* address, int port, const char* user, const char* password) {
  if (!address || !user || !password || port < 0) {
    Session().SetStatusText(L"Invalid Ntrip Para,please reinput!");
    return 0;
  }
  CasterSettings settings = Session().Settings();
  CopyField(settings.address, address);
  settings.port = port;
  CopyField(settings.user, user);
  CopyField(settings.password, password);
  Session().SetSettings(settings);
  return 1;
}

NTRIP_API int ConfigMountPoint(const char* mount) {
  if (!mount) return 0;
  CasterSettings settings = Session().Settings();
  CopyField(settings.mountPoint, mount);
  Session().SetSettings(settings);
  return 1;
}

NTRIP_API void GetSTSize(int* count, int* itemSize) {
  if (!count || !itemSize) return;
  ReportedTable& reported = Reported();
  const std::lock_guard<std::mutex> hold(reported.lock);
  reported.entries = Session().Entries(reported.count);
  *count = reported.count;
  *itemSize = kSourceTableSlot;
}

NTRIP_API void GetSourceTable(char* buffer) {
  if (!buffer) return;
  ReportedTable& reported = Reported();
  const std::lock_guard<std::mutex> hold(reported.lock);
  const SourceTableEntries& entries = reported.entries;
  for (int i = 0; i < reported.count; ++i) {
    const char* name = entries[static_cast<std::size_t>(i)].mountPoint;
    const std::string bytes(name, strnlen(name, sizeof entries[0].mountPoint));
    const std::size_t length = Geo_GbkWholeCharacters(bytes, kSourceTableSlot - 1);
    char* slot = buffer + static_cast<std::ptrdiff_t>(i) * kSourceTableSlot;
    std::memcpy(slot, bytes.data(), length);
    slot[length] = '\0';
  }
}

NTRIP_API int GetRevSize() { return Session().ReceivedBytes(); }

// As it is, "%" included: the caller's buffer holds 256 bytes.
NTRIP_API void GetNtripHint(char* out) {
  if (!out) return;
  constexpr std::size_t kHintBytes = 256;
  Geo_FillGbkField(out, kHintBytes, Geo_string(Session().StatusText()), kHintBytes - 1);
}

NTRIP_API int StartNtrip(HWND window) { return Session().StartCorrections(window); }

NTRIP_API int StartGetSourceTable(HWND window) { return Session().StartSourceTableUpdate(window); }

NTRIP_API int Stop(int) { return Session().StopSession(); }

NTRIP_API void SetSendGGAInterval(int seconds) { Session().SetGgaInterval(seconds); }

NTRIP_API int GetSendGGAInterval() { return Session().GgaInterval(); }

NTRIP_API void SetUIHandle(HWND window) { Session().SetWindow(window); }
