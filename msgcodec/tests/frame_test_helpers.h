#pragma once
// Small builders of test frames: a well-formed frame of any fixed-size
// message, and the patches a test applies to it before parsing.

#include <cstdint>
#include <vector>

#include "comm_frame_writer.h"

// A valid frame of the message: the record given, or a zeroed one.
inline std::vector<uint8_t> TestFrame(const Comm_MessageLayout& layout, uint16_t type,
                                      const void* record = nullptr) {
  Comm_MsgHead head;
  head.type = type;
  head.seq = 7;
  head.idFrom = 0x0102;
  head.idTo = kCommServerId;
  std::vector<uint8_t> zero(layout.recordSize);
  return Comm_WriteFrame(layout, head, record ? record : zero.data());
}

// Recomputes the XOR byte of a frame over bytes 1 to size - 3.
inline void Reseal(std::vector<uint8_t>& frame) {
  uint8_t x = 0;
  for (size_t i = 1; i + 2 < frame.size(); ++i) x ^= frame[i];
  frame[frame.size() - 2] = x;
}

inline void PutBE(std::vector<uint8_t>& frame, size_t off, uint32_t v, size_t width) {
  for (size_t i = width; i-- > 0; v >>= 8) frame[off + i] = static_cast<uint8_t>(v);
}

inline void SetType(std::vector<uint8_t>& frame, uint16_t type) { PutBE(frame, 5, type, 2); }
inline void SetLength(std::vector<uint8_t>& frame, uint32_t length) { PutBE(frame, 1, length, 4); }

inline std::vector<uint8_t> Concat(std::vector<uint8_t> a, const std::vector<uint8_t>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// A frame of a message with attached data or of a list, head length h: the
// head's body zero but for the given 32-bit words (body offset, value), then
// the attached bytes, a correct checksum and the delimiters.
inline std::vector<uint8_t> VariableFrame(
    uint32_t h, uint16_t type, const std::vector<uint8_t>& attached,
    const std::vector<std::pair<uint16_t, uint32_t>>& headWords = {}) {
  std::vector<uint8_t> frame(1 + h, 0);
  frame[0] = 0x7B;
  SetLength(frame, static_cast<uint32_t>(h + attached.size()));
  SetType(frame, type);
  PutBE(frame, 11, kCommServerId, 2);
  for (auto [offset, value] : headWords) PutBE(frame, 13 + offset, value, 4);
  frame.insert(frame.end(), attached.begin(), attached.end());
  frame.push_back(0);
  frame.push_back(0x7D);
  Reseal(frame);
  return frame;
}
