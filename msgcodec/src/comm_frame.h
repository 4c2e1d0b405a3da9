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
  decoded,       // a frame passed every check; record and head are filled
  badChecksum,   // a frame was consumed and failed its checksum: stop
  noWholeFrame,  // no whole frame to decode from here; nothing consumed
};

// What a reading loop makes of a frame, after the loop's first one, whose
// type its message does not accept.
enum class Comm_Walk {
  stream,    // the link's bytes: the frame ends the loop, unconsumed, so the
             // link hands it to the parser of its own type
  elements,  // a list's element frames, the list's own data: it is skipped
};

// True when a frame ends a loop of layout's message before it is consumed:
// in a stream, after the loop's first frame, a frame with a readable head
// (`readable`, null when the head is not readable) of a type the message
// does not accept.
bool Comm_FrameEndsWalk(const Comm_MessageLayout& layout, Comm_Walk walk, bool first,
                        const Comm_MsgHead* readable);

// Walks buf from *pos over frames of layout's message: consumes each frame
// before testing it, stops at the first bad checksum, skips frames that fail
// the delimiter, type or length check, and decodes the first good one into
// record (the bytes of a record struct) and head.
Comm_FrameStep Comm_NextFixedFrame(const Comm_MessageLayout& layout, Comm_Walk walk,
                                   unsigned char* buf, int32_t len, int32_t* pos,
                                   std::span<uint8_t> record, Comm_MsgHead* head);
