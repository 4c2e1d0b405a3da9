// The icon library's contract: the one function the program finds in it
// by name (GetProcAddress) once it is loaded as "resource.dll".
//
// The library's pictures are PNG files, 54 x 72 pixels, 24-bit RGB without
// alpha. Ids 1000-1019, 1023-1025 and 1050 are the normal set, 1026-1048
// and 1052 the high-resolution set; it has nothing for 1020, 1021, 1022,
// 1049 and 1051.
#pragma once

#include <cstdint>

#ifndef ICON_LIBRARY_API
#define ICON_LIBRARY_API __attribute__((visibility("default")))
#endif

// The PNG bytes of the picture `id`: returns 1 and sets *bytes and *size;
// the bytes are the library's own and stay valid while it is loaded.
// Returns 0 for an id it has no picture for, or a null out-pointer.
extern "C" ICON_LIBRARY_API int GetIconResource(uint32_t id, const uint8_t** bytes, uint32_t* size);
using GetIconResourceFunction = int (*)(uint32_t id, const uint8_t** bytes, uint32_t* size);

constexpr const char* kIconResourceExport = "GetIconResource";

// The ids of the two sets: the launcher's ten buttons, two pictures each,
// then the tools page's four entries.
constexpr uint32_t kNormalIconIds[] = {1004, 1010, 1000, 1011, 1005, 1012, 1006, 1013,
                                       1007, 1014, 1008, 1015, 1009, 1016, 1001, 1017,
                                       1002, 1018, 1003, 1019, 1023, 1025, 1024, 1050};
constexpr uint32_t kHiResIconIds[] = {1035, 1045, 1026, 1036, 1027, 1037, 1028, 1038,
                                      1029, 1039, 1030, 1040, 1031, 1041, 1032, 1042,
                                      1033, 1043, 1034, 1044, 1046, 1048, 1047, 1052};
