// The file "gnss_bridge.pid" of the program folder holds one line, the
// bridge's process stamp as Geo_ProcessStamp::ToText writes it: its
// process id, its start time in clock ticks after the boot and the boot's
// id, separated by blanks. It is written whole (a crash leaves the old one
// or the new one) and removed once the bridge is known to have ended.

#include "gnss_source/bridge_record.h"

#include <cstdio>
#include <fstream>
#include <iterator>

#include "geo_path.h"
#include "geo_replace_file.h"

namespace {

std::string RecordPath() {
  return Geo_PathToNative(Geo_JoinPath(Geo_GetProgramFolder(), L"gnss_bridge.pid"));
}

}  // namespace

void KeepBridgeRecord(const Geo_ProcessStamp& bridge) {
  Geo_ReplaceFile(RecordPath(), {bridge.ToText()}, 0644);
}

std::optional<Geo_ProcessStamp> ReadBridgeRecord() {
  std::ifstream file(RecordPath());
  if (!file) return std::nullopt;
  return Geo_ProcessStamp::FromText(
      std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()));
}

void ForgetBridgeRecord() { std::remove(RecordPath().c_str()); }
