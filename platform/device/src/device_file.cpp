#include "device_file.h"

#include <cstring>
#include <cwchar>

#include "stream_device.h"

HANDLE CreateFileW(const wchar_t* name, DWORD, DWORD, void*, DWORD, DWORD, HANDLE) {
  std::unique_ptr<StreamDevice> device;
  if (name && std::wcscmp(name, L"PRS1:") == 0) device = OpenPressureDevice();
  return device ? device.release() : INVALID_HANDLE_VALUE;
}

BOOL DeviceIoControl(HANDLE handle, DWORD code, void* in, DWORD inSize, void*, DWORD,
                     DWORD* returned, void*) {
  if (returned) *returned = 0;
  if (!handle || handle == INVALID_HANDLE_VALUE || !in || inSize < sizeof(std::int32_t))
    return FALSE;
  std::int32_t answer = 0;
  std::memcpy(&answer, in, sizeof answer);
  if (!static_cast<StreamDevice*>(handle)->Control(code, &answer)) return FALSE;
  std::memcpy(in, &answer, sizeof answer);
  if (returned) *returned = sizeof answer;
  return TRUE;
}

BOOL CloseHandle(HANDLE handle) {
  if (!handle || handle == INVALID_HANDLE_VALUE) return FALSE;
  delete static_cast<StreamDevice*>(handle);
  return TRUE;
}
