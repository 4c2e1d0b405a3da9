// Platform names.

#include "geo_platform.h"

const wchar_t* Geo_PlatformName(std::uint32_t code) {
  static const wchar_t* const names[] = {L"WIN32",   L"WIN64",   L"WINCE",
                                         L"LINUX32", L"LINUX64", L"IBMUNIX",
                                         L"HPUNIX",  L"SUNUNIX", L"DIGITALUNIX"};
  // Codes count from 1, so code 5 reads index 4, L"LINUX64". Code 0 and codes above 9 give
  // L"unknown" instead of indexing outside the table.
  if (code < 1 || code > sizeof names / sizeof names[0]) {
    return L"unknown";
  }
  return names[code - 1];
}

const wchar_t* Geo_CurrentPlatformName() {
  constexpr std::uint32_t kLinux64 = 5;
  return Geo_PlatformName(kLinux64);
}
