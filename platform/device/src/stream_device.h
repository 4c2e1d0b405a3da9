#pragma once
// What a handle of device_file.h stands for: one open stream device.

#include <cstdint>
#include <memory>

#include "device_file.h"

class StreamDevice {
 public:
  virtual ~StreamDevice() = default;
  // Answers control `code` in `answer`; false when the code is unknown or
  // the device could not answer.
  virtual bool Control(DWORD code, std::int32_t* answer) = 0;
};

// The pressure sensor "PRS1:"; null when this machine has none.
std::unique_ptr<StreamDevice> OpenPressureDevice();
