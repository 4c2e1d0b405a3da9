// The head test of the frame splitter. The frame itself (brace, 12-byte
// big-endian header, body, XOR, brace) is read and written by the codec; the
// splitter only needs the header to choose the parser, and leaves the
// checksum, the closing brace and the body to it.

#include "frame_head.h"

namespace {

constexpr uint8_t kOpenBrace = 0x7B;
constexpr uint32_t kHeaderLength = 12;  // a header-only frame's length

uint32_t readU32(const unsigned char* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

uint16_t readU16(const unsigned char* p) {
  return static_cast<uint16_t>((p[0] << 8) | p[1]);
}

bool knownType(uint16_t type) {
  return (type >= 1 && type <= 43) || (type >= 100 && type <= 194);
}

}  // namespace

bool CheckFrameHead(Comm_MsgHead& head, const unsigned char* at, uint32_t avail) {
  if (avail < kFrameHeadBytes || at[0] != kOpenBrace) {
    return false;
  }
  head.length = readU32(at + 1);
  head.type = readU16(at + 5);
  head.seq = readU16(at + 7);
  head.idFrom = readU16(at + 9);
  head.idTo = readU16(at + 11);
  return head.length >= kHeaderLength && knownType(head.type);
}
