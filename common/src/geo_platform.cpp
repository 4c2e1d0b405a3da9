// Platform names, the CRC-16, the text of a point in time and the bounded
// backward byte search.

#include "geo_datetime.h"
#include "geo_platform.h"

const wchar_t* Geo_PlatformName(std::uint32_t code) {
  static const wchar_t* const names[] = {L"WIN32",   L"WIN64",  L"WINCE",   L"LINUX32",
                                         L"LINUX64", L"IBMUNIX", L"HPUNIX", L"SUNUNIX",
                                         L"DIGITALUNIX"};
  if (code < 1 || code > sizeof names / sizeof names[0]) {
    return L"unknown";
  }
  return names[code - 1];
}

const wchar_t* Geo_CurrentPlatformName() {
  constexpr std::uint32_t kLinux64 = 5;
  return Geo_PlatformName(kLinux64);
}

std::uint16_t Geo_CRC16(const void* data, std::uint32_t len) {
  const auto* p = static_cast<const std::uint8_t*>(data);
  std::uint16_t crc = 0xFFFF;
  for (std::uint32_t i = 0; i < len; ++i) {
    crc ^= p[i];
    for (int bit = 0; bit < 8; ++bit) {
      crc = (crc & 1) ? static_cast<std::uint16_t>((crc >> 1) ^ 0xA001)
                      : static_cast<std::uint16_t>(crc >> 1);
    }
  }
  // This library hands the register out with its bytes exchanged.
  return static_cast<std::uint16_t>((crc << 8) | (crc >> 8));
}

Geo_string Geo_FormatDateTime(std::uint32_t seconds, const wchar_t* format) {
  if (format == nullptr || *format == L'\0') {
    format = L"%04d-%02d-%02d %02d:%02d:%02d";
  }
  int year, month, day, hour, minute, second;
  Geo_SecondsToDate(seconds, year, month, day, hour, minute, second);
  Geo_string text;
  text.format(format, year, month, day, hour, minute, second);
  return text;
}

const unsigned char* Geo_FindByteBackward(const unsigned char* base, signed char value,
                                          std::int32_t start) {
  if (base == nullptr) {
    return nullptr;
  }
  const auto wanted = static_cast<unsigned char>(value);
  for (std::int32_t i = start - 1; i >= 0; --i) {
    if (base[i] == wanted) {
      return base + i;
    }
  }
  return nullptr;
}
