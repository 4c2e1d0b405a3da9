#pragma once
// The handheld's stream devices, opened by their device names and queried
// with control codes (CreateFile, DeviceIoControl, CloseHandle). The
// devices the program opens are the pressure sensor "PRS1:"
// (device_pressure.h) and the compass "CPS1:" (device_compass.h); any other
// name fails to open.

#include <cstdint>

// The same types as the drawing layer's gdi/gdi_types.h: a unit may include
// both, and a mismatch would not compile there.
typedef int32_t BOOL;
typedef uint32_t DWORD;
#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

typedef void* HANDLE;
inline HANDLE const INVALID_HANDLE_VALUE = reinterpret_cast<HANDLE>(-1);

constexpr DWORD GENERIC_READ = 0x80000000;
constexpr DWORD GENERIC_WRITE = 0x40000000;
constexpr DWORD FILE_SHARE_READ = 0x1;
constexpr DWORD OPEN_EXISTING = 3;
constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x80;

// The device `name` ("PRS1:", "CPS1:"); INVALID_HANDLE_VALUE when there is no such
// device on this machine. Access, sharing and flags are taken as given.
HANDLE CreateFileW(const wchar_t* name, DWORD access, DWORD share, void* security,
                   DWORD disposition, DWORD flags, HANDLE templateFile);
inline HANDLE CreateFile(const wchar_t* name, DWORD access, DWORD share, void* security,
                         DWORD disposition, DWORD flags, HANDLE templateFile) {
  return CreateFileW(name, access, share, security, disposition, flags, templateFile);
}

// Runs control `code` on the device. The pressure sensor answers in the
// input buffer, which must hold at least 4 bytes, the compass in the output
// buffer; `returned` (when given) gets the bytes answered. FALSE when the
// handle is not an open device, the buffer is too small, the code unknown
// or the device could not answer.
BOOL DeviceIoControl(HANDLE device, DWORD code, void* in, DWORD inSize, void* out, DWORD outSize,
                     DWORD* returned, void* overlapped);

// Closes a handle CreateFile gave; FALSE for a null or invalid one.
BOOL CloseHandle(HANDLE device);
