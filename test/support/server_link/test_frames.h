#pragma once
// Frames the server sends in the tests, written byte by byte here (not with
// the codec), and a digest of each decoded record for comparison.

#include <cstdint>
#include <mutex>
#include <random>
#include <string>
#include <vector>

#include "obsver.h"

// Big-endian body writer.
struct Body {
  std::vector<uint8_t> bytes;
  Body& u8(uint8_t v) {
    bytes.push_back(v);
    return *this;
  }
  Body& u16(uint16_t v) { return u8(uint8_t(v >> 8)).u8(uint8_t(v)); }
  Body& u32(uint32_t v) { return u16(uint16_t(v >> 16)).u16(uint16_t(v)); }
  Body& text(const std::string& s, size_t width) {
    for (size_t i = 0; i < width; ++i) u8(i < s.size() ? uint8_t(s[i]) : 0);
    return *this;
  }
  Body& raw(const std::vector<uint8_t>& b) {
    bytes.insert(bytes.end(), b.begin(), b.end());
    return *this;
  }
};

// '{', header (length 12 + body, type, seq, idFrom, idTo), body, XOR, '}'.
std::vector<uint8_t> makeFrame(uint16_t type, const std::vector<uint8_t>& body, uint16_t seq = 1,
                               uint16_t idFrom = 1000, uint16_t idTo = 0x0102);

// The frame with its checksum byte spoiled.
std::vector<uint8_t> badChecksum(std::vector<uint8_t> frame);

// One random frame of a mix of kinds (login answers, keep-alives, position
// lists, task data and gathered features, from both id ranges) and the
// digest its decoded record must give.
struct MixedFrame {
  std::vector<uint8_t> bytes;
  std::string digest;
};
MixedFrame makeMixedFrame(std::mt19937& rng);

// The record of a notice as text; "" for types the tests do not decode.
std::string recordDigest(int32_t type, const void* record);

// An observer that keeps what it is told; safe to read from another thread
// once the calls are over.
class RecordingObserver : public obsver {
 public:
  struct Notice {
    uint32_t value;
    int32_t type;
    bool hasRecord;
    uint16_t idFrom;
    uint16_t idTo;
    std::string digest;
  };
  bool update(uint32_t value, int32_t type, void* record, uint16_t idFrom, uint16_t idTo) override;
  std::vector<Notice> notices();
  size_t lossCount();

  std::mutex mutex;
  std::vector<Notice> seen;
};
