#pragma once
// The record of the GNSS bridge this program folder's program started
// last, kept in the program folder while the bridge may run, so that the
// next start finds a bridge a crashed run left behind (it would hold the
// bridge's port, and no program would ever tell it to exit).

#include <optional>

#include "process_stamp.h"

void KeepBridgeRecord(const Geo_ProcessStamp& bridge);
// None when there is no record, or none that can be read.
std::optional<Geo_ProcessStamp> ReadBridgeRecord();
void ForgetBridgeRecord();
