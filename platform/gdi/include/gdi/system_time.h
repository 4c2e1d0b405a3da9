// Tick count, FILETIME conversion, and the debugger output of platform/debug.
#pragma once

#include "gdi/gdi_types.h"
#include "platform_debug.h"

#include <cstdint>

// 100-nanosecond intervals from 1601-01-01 to 1970-01-01.
constexpr uint64_t kFileTimeUnixEpoch = 116444736000000000ULL;

extern "C" {
// Milliseconds of a monotonic clock, wrapping at 2^32: compare two ticks by
// their unsigned difference only.
GDI_API DWORD GetTickCount();

GDI_API void GetSystemTimeAsFileTime(FILETIME* out);
// Unix time in 100 ns units <-> FILETIME; times before 1601 are refused.
GDI_API BOOL UnixTimeToFileTime(int64_t unix100ns, FILETIME* out);
GDI_API int64_t FileTimeToUnixTime(const FILETIME* time);
}
