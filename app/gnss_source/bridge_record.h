#pragma once
// The record of the GNSS bridge this program folder's program started
// last, kept in the program folder while the bridge may run, so that the
// next start finds a bridge a crashed run left behind (it would hold the
// bridge's port, and no program would ever tell it to exit).

#include <optional>
#include <string>

#include "process_stamp.h"

struct BridgeRecord {
  Geo_ProcessStamp bridge;
  // The program folder of the program that started it; empty in the
  // record of an older program, which kept the stamp alone.
  std::string folder;

  // A record that came with a copy of another program folder names that
  // folder, and its bridge is that folder's.
  bool NamesAnotherFolder() const;
};

// Writes the record of `bridge`, started by this program folder's program;
// false when it cannot be written (the folder read-only, a folder of the
// record's name), and nothing else is done.
bool KeepBridgeRecord(const Geo_ProcessStamp& bridge);
// None when there is no record, or none that can be read: anything but a
// small regular file (a folder, a pipe, a device, a link), or text that
// holds no stamp.
std::optional<BridgeRecord> ReadBridgeRecord();
// Removes the record's file, never anything else of its name.
void ForgetBridgeRecord();
