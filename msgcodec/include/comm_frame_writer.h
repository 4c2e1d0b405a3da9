#pragma once
// Builds whole outgoing frames of the fixed-size messages from their records,
// with the same layout tables that the parsers read.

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
