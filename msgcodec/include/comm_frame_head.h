#pragma once
// The head of a server frame: its delimiters and sizes, the type ids the
// catalogue serves (the rows of comm_message_types.h), and the head test that the server link
// applies before it picks a parser and the parsers apply before they consume a frame. The frame
// format is described once, in comm_frame.cpp.

#include <cstddef>
#include <cstdint>

#include "comm_message_types.h"
#include "comm_msghead.h"

constexpr uint8_t kCommFrameOpen = 0x7B;   // "{"
constexpr uint8_t kCommFrameClose = 0x7D;  // "}"
// The header; also the smallest length field, that of a header-only frame.
constexpr uint32_t kCommHeaderSize = 12;
// Delimiters and checksum: a frame is its length field plus these bytes.
constexpr uint32_t kCommFrameOverhead = 3;
// Bytes a head test needs: the opening delimiter and the header.
constexpr uint32_t kCommFrameHeadBytes = 1 + kCommHeaderSize;

// The head record holds the header's fields in wire order, back to back:
// its bytes are the header's, the numbers in host order once the header's
// are turned, so a header is read into it with one copy.
static_assert(sizeof(Comm_MsgHead) == kCommHeaderSize && offsetof(Comm_MsgHead, type) == 4 &&
              offsetof(Comm_MsgHead, seq) == 6 && offsetof(Comm_MsgHead, idFrom) == 8 &&
              offsetof(Comm_MsgHead, idTo) == 10);

// True for the type ids that the catalogue gives a parser class.
constexpr bool Comm_IsCatalogueType(uint32_t type) {
  return type <= kCommHighestType && kCommTypeServed[type];
}

// True when the avail bytes at `at` start with "{" and a whole header;
// head then holds the header in host order. Nothing at `at` is changed.
bool Comm_ReadFrameHead(Comm_MsgHead& head, const unsigned char* at, uint32_t avail);

// True when the avail bytes at `at` start with a readable head: "{" and a
// header whose length is at least the header's own, so that the frame's
// size is known. head then holds the header in host order. Whether a parser
// serves its type is the caller's question (Comm_IsCatalogueType).
bool CheckFrameHead(Comm_MsgHead& head, const unsigned char* at, uint32_t avail);
