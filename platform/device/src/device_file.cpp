/*
 * Carries file-style calls to stream devices: CreateFileW picks a device by its exact name,
 * DeviceIoControl passes the buffers to its Control, and CloseHandle deletes it. The handle is the
 * device's own pointer, so the caller owns it and must not use it after closing.
 */
#include "device_file.h"

#include <cstring>
#include <cwchar>

#include "stream_device.h"

std::int64_t InputAnswerDevice::Control(DWORD code, const ControlBuffers& buffers) {
  if (!buffers.in || buffers.inSize < sizeof(std::int32_t)) return -1;
  std::int32_t answer = 0;
  std::memcpy(&answer, buffers.in, sizeof answer);
  if (!Answer(code, &answer)) return -1;
  // Reached only on success, so a failed call leaves the caller's number as it was.
  std::memcpy(buffers.in, &answer, sizeof answer);
  return sizeof answer;
}

HANDLE CreateFileW(const wchar_t* name, DWORD, DWORD, void*, DWORD, DWORD, HANDLE) {
  std::unique_ptr<StreamDevice> device;
  if (name && std::wcscmp(name, L"PRS1:") == 0) device = OpenPressureDevice();
  if (name && std::wcscmp(name, L"CPS1:") == 0) device = OpenCompassDevice();
  return device ? device.release() : INVALID_HANDLE_VALUE;
}

BOOL DeviceIoControl(HANDLE handle, DWORD code, void* in, DWORD inSize, void* out, DWORD outSize,
                     DWORD* returned, void*) {
  if (returned) *returned = 0;
  if (!handle || handle == INVALID_HANDLE_VALUE) return FALSE;
  const std::int64_t answered =
      static_cast<StreamDevice*>(handle)->Control(code, {in, inSize, out, outSize});
  // Only a negative answer is a failure; zero bytes answered still counts as success.
  if (answered < 0) return FALSE;
  if (returned) *returned = static_cast<DWORD>(answered);
  return TRUE;
}

BOOL CloseHandle(HANDLE handle) {
  if (!handle || handle == INVALID_HANDLE_VALUE) return FALSE;
  delete static_cast<StreamDevice*>(handle);
  return TRUE;
}
