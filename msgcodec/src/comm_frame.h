#pragma once
// Reading and writing server frames; the format is described in comm_frame.cpp.

#include <cstdint>
#include <span>

#include "comm_frame_head.h"
#include "comm_msghead.h"

// XOR of frame bytes 1 to length: what frame byte length + 1 must hold.
uint8_t Comm_FrameChecksum(std::span<const uint8_t> frame, uint32_t length);

// Outcome of one step of a frame reading loop.
enum class Comm_FrameStep {
  decoded,         // a frame passed every check; record and head are filled
  badChecksum,     // a frame was consumed and failed its checksum: stop
  noWholeFrame,    // no whole frame to decode from here; nothing consumed
};

// Walks buf from *pos over frames of layout's fixed size: consumes each frame
// before testing it, stops at the first bad checksum, skips frames that fail
// the delimiter, type or length check, and decodes the first good one into
// record (the bytes of a record struct) and head.
Comm_FrameStep Comm_NextFixedFrame(const Comm_MessageLayout& layout,
                                   unsigned char* buf, int32_t len, int32_t* pos,
                                   std::span<uint8_t> record, Comm_MsgHead* head);
