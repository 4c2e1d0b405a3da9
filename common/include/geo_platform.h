#pragma once
// Platform names.

#include <cstdint>

// 1 "WIN32", 2 "WIN64", 3 "WINCE", 4 "LINUX32", 5 "LINUX64", 6 "IBMUNIX",
// 7 "HPUNIX", 8 "SUNUNIX", 9 "DIGITALUNIX", any other "unknown".
const wchar_t* Geo_PlatformName(std::uint32_t code);
// This build's platform: "LINUX64".
const wchar_t* Geo_CurrentPlatformName();
