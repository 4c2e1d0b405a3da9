#pragma once
// What a handle of device_file.h stands for: one open stream device.

#include <cstdint>
#include <memory>

#include "device_file.h"

// The buffers of one control call, as DeviceIoControl was given them.
struct ControlBuffers {
  void* in;
  DWORD inSize;
  void* out;
  DWORD outSize;
};

class StreamDevice {
 public:
  virtual ~StreamDevice() = default;
  // Runs control `code` on `buffers`: the bytes answered, or -1 when the
  // code is unknown, a buffer will not do or the device could not answer.
  virtual std::int64_t Control(DWORD code, const ControlBuffers& buffers) = 0;
};

// A driver that answers a signed 32-bit number in its input buffer, which
// must hold at least those 4 bytes.
class InputAnswerDevice : public StreamDevice {
 public:
  std::int64_t Control(DWORD code, const ControlBuffers& buffers) final;

 protected:
  // Answers control `code` in `answer`, which holds the buffer's number;
  // false when the code is unknown or the device could not answer.
  virtual bool Answer(DWORD code, std::int32_t* answer) = 0;
};

// The pressure sensor "PRS1:"; null when this machine has none.
std::unique_ptr<StreamDevice> OpenPressureDevice();
// The compass "CPS1:"; null when this machine has none.
std::unique_ptr<StreamDevice> OpenCompassDevice();
