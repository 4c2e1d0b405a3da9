#pragma once
// Builds outgoing frames from their records, with the same layout tables
// that the parsers read: whole frames of the fixed-size messages and of the
// messages with attached data, and the start of a frame whose last bytes the
// sender streams itself.

#include <cstdint>
#include <vector>

#include "comm_msghead.h"

// The frame of the message whose layout is given: head's type, seq, idFrom
// and idTo as they are, length from the layout, body from record (ignored
// when the record is the header itself), checksum and delimiters.
std::vector<uint8_t> Comm_WriteFrame(const Comm_MessageLayout& layout, const Comm_MsgHead& head,
                                     const void* record);

template <class Rec>
std::vector<uint8_t> Comm_WriteFrame(const Comm_MsgHead& head, const Rec& body) {
  return Comm_WriteFrame(Comm_LayoutFor<Rec>(), head, &body);
}

// The keep-alive: a header-only frame.
inline std::vector<uint8_t> Comm_WriteFrame(const Comm_MsgHead& head) {
  return Comm_WriteFrame(Comm_LayoutFor<Comm_MsgHead>(), head, nullptr);
}

// The start of a frame of a message with attached data: "{", header, head
// fields and blocks, with a length that counts `trailing` more bytes which
// the sender streams after them; and the XOR of the bytes from the header on,
// which those bytes continue before the checksum and "}" close the frame.
// The head's length fields go out as the record holds them: each names its
// block's size, the last one's counting the streamed bytes it covers.
struct Comm_FrameStart {
  std::vector<uint8_t> bytes;
  uint8_t checksum = 0;
};
Comm_FrameStart Comm_WriteAttachedStart(const Comm_AttachedLayout& layout, const Comm_MsgHead& head,
                                        const void* record, uint32_t trailing);

// The whole frame of a message with attached data.
std::vector<uint8_t> Comm_WriteAttachedFrame(const Comm_AttachedLayout& layout,
                                             const Comm_MsgHead& head, const void* record);

template <class Rec>
std::vector<uint8_t> Comm_WriteAttachedFrame(const Comm_MsgHead& head, const Rec& record) {
  return Comm_WriteAttachedFrame(Comm_AttachedLayoutFor<Rec>(), head, &record);
}
