#pragma once
// Platform names, the CRC-16, the text of a point in time and a bounded
// backward byte search.

#include <cstdint>

#include "geo_string.h"

// 1 "WIN32", 2 "WIN64", 3 "WINCE", 4 "LINUX32", 5 "LINUX64", 6 "IBMUNIX",
// 7 "HPUNIX", 8 "SUNUNIX", 9 "DIGITALUNIX", any other "unknown".
const wchar_t* Geo_PlatformName(std::uint32_t code);
// This build's platform: "LINUX64".
const wchar_t* Geo_CurrentPlatformName();

// CRC-16/MODBUS (reflected 0x8005, start 0xFFFF) with its two bytes
// exchanged: "123456789" gives 0x374B.
std::uint16_t Geo_CRC16(const void* data, std::uint32_t len);

// The local date and time (Geo_SecondsToDate) of seconds, printed with a
// wide format that receives year, month, day, hour, minute and second in
// that order; null or empty takes "%04d-%02d-%02d %02d:%02d:%02d".
Geo_string Geo_FormatDateTime(std::uint32_t seconds, const wchar_t* format = nullptr);

// The last byte equal to `value` among base[start-1] down to base[0]; null
// when there is none or start <= 0. Never reads before base.
const unsigned char* Geo_FindByteBackward(const unsigned char* base, signed char value,
                                          std::int32_t start);
