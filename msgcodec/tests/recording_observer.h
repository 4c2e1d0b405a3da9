#pragma once
// An observer that keeps a copy of every notice it receives.

#include <cstring>
#include <vector>

#include "obsver.h"

struct Notice {
  uint32_t value;
  int32_t type;
  std::vector<uint8_t> record;  // recordSize bytes copied during the call
  uint16_t idFrom;
  uint16_t idTo;
};

class RecordingObserver : public obsver {
 public:
  explicit RecordingObserver(size_t recordSize = 0) : recordSize(recordSize) {}

  bool update(uint32_t value, int32_t type, void* record, uint16_t idFrom, uint16_t idTo) override {
    const auto* bytes = static_cast<const uint8_t*>(record);
    notices.push_back({value, type, {bytes, bytes + (record ? recordSize : 0)}, idFrom, idTo});
    return true;
  }

  size_t recordSize;
  std::vector<Notice> notices;
};
