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

// The pictures, named like the program's other resource ids: each
// launcher button's picture and its disabled look (_OFF), each tools-page
// entry's picture, at both resolutions (_HIRES).
inline constexpr uint32_t IDB_ICON_TASK = 1000;
inline constexpr uint32_t IDB_ICON_TASK_OFF = 1011;
inline constexpr uint32_t IDB_ICON_TASK_HIRES = 1026;
inline constexpr uint32_t IDB_ICON_TASK_OFF_HIRES = 1036;
inline constexpr uint32_t IDB_ICON_NET_TASK = 1004;
inline constexpr uint32_t IDB_ICON_NET_TASK_OFF = 1010;
inline constexpr uint32_t IDB_ICON_NET_TASK_HIRES = 1035;
inline constexpr uint32_t IDB_ICON_NET_TASK_OFF_HIRES = 1045;
inline constexpr uint32_t IDB_ICON_LAYER = 1005;
inline constexpr uint32_t IDB_ICON_LAYER_OFF = 1012;
inline constexpr uint32_t IDB_ICON_LAYER_HIRES = 1027;
inline constexpr uint32_t IDB_ICON_LAYER_OFF_HIRES = 1037;
inline constexpr uint32_t IDB_ICON_COORD_SYS = 1006;
inline constexpr uint32_t IDB_ICON_COORD_SYS_OFF = 1013;
inline constexpr uint32_t IDB_ICON_COORD_SYS_HIRES = 1028;
inline constexpr uint32_t IDB_ICON_COORD_SYS_OFF_HIRES = 1038;
inline constexpr uint32_t IDB_ICON_QUERY = 1007;
inline constexpr uint32_t IDB_ICON_QUERY_OFF = 1014;
inline constexpr uint32_t IDB_ICON_QUERY_HIRES = 1029;
inline constexpr uint32_t IDB_ICON_QUERY_OFF_HIRES = 1039;
inline constexpr uint32_t IDB_ICON_GNSS_PORT = 1008;
inline constexpr uint32_t IDB_ICON_GNSS_PORT_OFF = 1015;
inline constexpr uint32_t IDB_ICON_GNSS_PORT_HIRES = 1030;
inline constexpr uint32_t IDB_ICON_GNSS_PORT_OFF_HIRES = 1040;
inline constexpr uint32_t IDB_ICON_SETTINGS = 1009;
inline constexpr uint32_t IDB_ICON_SETTINGS_OFF = 1016;
inline constexpr uint32_t IDB_ICON_SETTINGS_HIRES = 1031;
inline constexpr uint32_t IDB_ICON_SETTINGS_OFF_HIRES = 1041;
inline constexpr uint32_t IDB_ICON_TOOLS = 1001;
inline constexpr uint32_t IDB_ICON_TOOLS_OFF = 1017;
inline constexpr uint32_t IDB_ICON_TOOLS_HIRES = 1032;
inline constexpr uint32_t IDB_ICON_TOOLS_OFF_HIRES = 1042;
inline constexpr uint32_t IDB_ICON_LOGIN = 1002;
inline constexpr uint32_t IDB_ICON_LOGIN_OFF = 1018;
inline constexpr uint32_t IDB_ICON_LOGIN_HIRES = 1033;
inline constexpr uint32_t IDB_ICON_LOGIN_OFF_HIRES = 1043;
inline constexpr uint32_t IDB_ICON_SPARE = 1003;
inline constexpr uint32_t IDB_ICON_SPARE_OFF = 1019;
inline constexpr uint32_t IDB_ICON_SPARE_HIRES = 1034;
inline constexpr uint32_t IDB_ICON_SPARE_OFF_HIRES = 1044;
inline constexpr uint32_t IDB_ICON_EXPORT = 1023;
inline constexpr uint32_t IDB_ICON_EXPORT_HIRES = 1046;
inline constexpr uint32_t IDB_ICON_ALTIMETER = 1025;
inline constexpr uint32_t IDB_ICON_ALTIMETER_HIRES = 1048;
inline constexpr uint32_t IDB_ICON_COMPASS = 1024;
inline constexpr uint32_t IDB_ICON_COMPASS_HIRES = 1047;
inline constexpr uint32_t IDB_ICON_RFID = 1050;
inline constexpr uint32_t IDB_ICON_RFID_HIRES = 1052;

// The ids of the two sets: the launcher's ten buttons, two pictures each,
// then the tools page's four entries.
constexpr uint32_t kNormalIconIds[] = {
    IDB_ICON_NET_TASK, IDB_ICON_NET_TASK_OFF, IDB_ICON_TASK,      IDB_ICON_TASK_OFF,
    IDB_ICON_LAYER,    IDB_ICON_LAYER_OFF,    IDB_ICON_COORD_SYS, IDB_ICON_COORD_SYS_OFF,
    IDB_ICON_QUERY,    IDB_ICON_QUERY_OFF,    IDB_ICON_GNSS_PORT, IDB_ICON_GNSS_PORT_OFF,
    IDB_ICON_SETTINGS, IDB_ICON_SETTINGS_OFF, IDB_ICON_TOOLS,     IDB_ICON_TOOLS_OFF,
    IDB_ICON_LOGIN,    IDB_ICON_LOGIN_OFF,    IDB_ICON_SPARE,     IDB_ICON_SPARE_OFF,
    IDB_ICON_EXPORT,   IDB_ICON_ALTIMETER,    IDB_ICON_COMPASS,   IDB_ICON_RFID};
constexpr uint32_t kHiResIconIds[] = {
    IDB_ICON_NET_TASK_HIRES,  IDB_ICON_NET_TASK_OFF_HIRES,  IDB_ICON_TASK_HIRES,
    IDB_ICON_TASK_OFF_HIRES,  IDB_ICON_LAYER_HIRES,         IDB_ICON_LAYER_OFF_HIRES,
    IDB_ICON_COORD_SYS_HIRES, IDB_ICON_COORD_SYS_OFF_HIRES, IDB_ICON_QUERY_HIRES,
    IDB_ICON_QUERY_OFF_HIRES, IDB_ICON_GNSS_PORT_HIRES,     IDB_ICON_GNSS_PORT_OFF_HIRES,
    IDB_ICON_SETTINGS_HIRES,  IDB_ICON_SETTINGS_OFF_HIRES,  IDB_ICON_TOOLS_HIRES,
    IDB_ICON_TOOLS_OFF_HIRES, IDB_ICON_LOGIN_HIRES,         IDB_ICON_LOGIN_OFF_HIRES,
    IDB_ICON_SPARE_HIRES,     IDB_ICON_SPARE_OFF_HIRES,     IDB_ICON_EXPORT_HIRES,
    IDB_ICON_ALTIMETER_HIRES, IDB_ICON_COMPASS_HIRES,       IDB_ICON_RFID_HIRES};
