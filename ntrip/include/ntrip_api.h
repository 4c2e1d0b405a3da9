#pragma once
// The exports of the NTRIP client library ("NtripAgent.dll", libNtripAgent.so
// in the program folder): 21 plain C functions. Texts are 8-bit text in the
// system code page (GBK); results are 1 for success and 0 for failure. The
// library reports to a window by posting the messages 1424 to 1428
// (win/window_messages.h) to the handle last given to it.
//
// The main program binds them by name through the pointer types below,
// all but OpenDiffPort.

#include "win/window_handle.h"

#define NTRIP_API extern "C" __attribute__((visibility("default")))

// The data connection: up, and brought up (synchronous, at most 60 s).
NTRIP_API int IsConNet();
NTRIP_API int ConnectNet();
// 1 while a worker (source-table download or correction session) runs.
NTRIP_API int GetWorked();
// Board type 0, 1 or 2 selects the receiver's start-up commands; unchecked.
NTRIP_API void SetBoardType(int boardType);
NTRIP_API int GetBoardType();
// Degrees, south and west negative: the position of the GGA reports sent
// to the caster. The height is kept, not used.
NTRIP_API void SetLocalCoordinate(double latitude, double longitude, double height);
// An open serial port's descriptor becomes the correction output; one
// adopted earlier is closed first.
NTRIP_API void SetDiffHandle(int serialDescriptor);
// Opens the correction port itself.
NTRIP_API int OpenDiffPort(int port, int baud);
// Copies the settings out when all five pointers are given; buffers of 32,
// 64, 64 and 64 bytes.
NTRIP_API void GetNtripPara(char* address, int* port, char* user, char* password, char* mount);
// 0 for a missing text or a negative port.
NTRIP_API int ConfigNtrip(const char* address, int port, const char* user, const char* password);
NTRIP_API int ConfigMountPoint(const char* mount);
// The source table: its entry count and the size of one name slot (32).
NTRIP_API void GetSTSize(int* count, int* itemSize);
// Each mount-point name in its own slot of a cleared buffer of count x 32.
NTRIP_API void GetSourceTable(char* buffer);
// Correction bytes received in the current session.
NTRIP_API int GetRevSize();
// The status text, at most 255 bytes and a terminating zero.
NTRIP_API void GetNtripHint(char* out);
// The status text of a library whose stored caster password could not be
// read back (its key is gone): the other settings loaded, the password is
// empty and must be typed again.
inline constexpr char kNtripHintPasswordLost[] = "Saved password unreadable,please reinput!";
// Start the correction session / the source-table download; the window
// receives the reports.
NTRIP_API int StartNtrip(HWND window);
NTRIP_API int StartGetSourceTable(HWND window);
// Stops the running worker; the argument is not used.
NTRIP_API int Stop(int unused);
// 1 to 100 seconds; any other value becomes 5.
NTRIP_API void SetSendGGAInterval(int seconds);
NTRIP_API int GetSendGGAInterval();
// The window that receives the reports from now on.
NTRIP_API void SetUIHandle(HWND window);

using IsConNetProc = decltype(&IsConNet);
using ConnectNetProc = decltype(&ConnectNet);
using GetWorkedProc = decltype(&GetWorked);
using SetBoardTypeProc = decltype(&SetBoardType);
using GetBoardTypeProc = decltype(&GetBoardType);
using SetLocalCoordinateProc = decltype(&SetLocalCoordinate);
using SetDiffHandleProc = decltype(&SetDiffHandle);
using OpenDiffPortProc = decltype(&OpenDiffPort);
using GetNtripParaProc = decltype(&GetNtripPara);
using ConfigNtripProc = decltype(&ConfigNtrip);
using ConfigMountPointProc = decltype(&ConfigMountPoint);
using GetSTSizeProc = decltype(&GetSTSize);
using GetSourceTableProc = decltype(&GetSourceTable);
using GetRevSizeProc = decltype(&GetRevSize);
using GetNtripHintProc = decltype(&GetNtripHint);
using StartNtripProc = decltype(&StartNtrip);
using StartGetSourceTableProc = decltype(&StartGetSourceTable);
using StopProc = decltype(&Stop);
using SetSendGGAIntervalProc = decltype(&SetSendGGAInterval);
using GetSendGGAIntervalProc = decltype(&GetSendGGAInterval);
using SetUIHandleProc = decltype(&SetUIHandle);
