// Frames of messages with attached data and of record lists: the one place
// that reads them. The frame is the one of comm_frame.cpp; its body is a head
// of fixed size followed by attached data:
//
//   offset       width        field
//   0            1            opening delimiter 0x7B "{"
//   1            12           header; length = h + size of the attached data
//   13           h - 12       the head's own fields (numbers big-endian)
//   1 + h        length - h   attached data
//   1 + length   1            checksum: XOR of bytes 1 to length
//   2 + length   1            closing delimiter 0x7D "}"
//
// h, the head length, is the value of length when nothing is attached; the
// head is the header and the head's own fields.
//
// Message with attached data: the head holds one U32 length field per block,
// and the attached data is the blocks back to back in the order of their
// length fields (a block of length 0 takes no bytes), so that length must
// equal h plus the sum of the length fields. The record gets the head's
// fields and one byte vector per block.
//
// Record list: the attached data is a run of whole frames of the element
// message, back to back, each with its own delimiters, header, body and
// checksum; the list's head may hold one or two U32 words of its own.
//
// Reading one frame at the read position, with remaining = len - *pos; the
// walk from frame to frame, and what ends it, are those of comm_frame.cpp:
//   1. No "{" and whole header at the position, or (in the link's stream,
//      after the walk's first frame) a readable head of a type the message
//      does not accept: stop, nothing consumed.
//   2. Fewer than length + 3 bytes remaining: the frame is still arriving;
//      stop, nothing consumed, not a byte changed.
//   3. The frame is consumed from here on: the read position moves past it.
//      A length below h ends the frame inside the head: it is skipped wholly
//      as received, back to 1 with the next frame.
//   4. Head check on the big-endian header and head: type one the message
//      accepts, and for a message with attached data length equal to h plus
//      its length fields, summed in 64 bits so that crafted lengths cannot
//      wrap around to a matching value.
//   5. The header and head numbers are rewritten to host order in place (the
//      attached data stays as received). A frame that failed the head check
//      is skipped: back to 1 with the next frame.
//   6. The XOR of bytes 1 to length must equal byte 1 + length; a mismatch
//      stops the call.
//   7. Record check: byte 2 + length is "}"; a frame that fails is skipped
//      (back to 1). The head check has already tied the blocks to length.
//   8. The head's fields go into the record, each block into its vector, or
//      for a list, the attached data into the caller's copy.
// All sizes are compared as 64-bit values, so a length near the top of the
// 32-bit range is never taken for a short frame.

#include "comm_variable_frame.h"

#include "comm_bytes.h"
#include "comm_fields.h"

namespace {

// A whole frame that passed the checks, its head in host order.
struct Comm_CheckedFrame {
  std::span<const uint8_t> body;      // the head's own fields
  std::span<const uint8_t> attached;  // the attached data, as received
};

// Sum of the block lengths that the big-endian head declares.
uint64_t DeclaredBytes(std::span<const uint8_t> body, std::span<const Comm_BlockSpec> blocks) {
  uint64_t sum = 0;
  for (const Comm_BlockSpec& b : blocks) sum += Comm_LoadBE(body, b.lengthOffset, 4);
  return sum;
}

// Steps 1 to 7 above. blocks is empty for a list, whose attached data the
// head does not declare.
Comm_FrameStep NextFrame(const Comm_MessageLayout& layout, std::span<const Comm_BlockSpec> blocks,
                         Comm_Walk walk, unsigned char* buf, int32_t len, int32_t* pos,
                         Comm_MsgHead* head, Comm_CheckedFrame* out) {
  const Comm_FieldPlan& headPlan = Comm_LayoutFor<Comm_MsgHead>().plan;
  const uint32_t h = layout.length;
  // A position outside the caller's data would read outside it.
  if (buf == nullptr || pos == nullptr || *pos < 0) return Comm_FrameStep::noWholeFrame;
  for (bool first = true;; first = false) {
    const int64_t remaining = int64_t{len} - *pos;
    if (remaining < kCommFrameHeadBytes) return Comm_FrameStep::noWholeFrame;
    unsigned char* at = buf + *pos;
    const auto avail = static_cast<uint32_t>(remaining);
    Comm_MsgHead peek;
    if (!Comm_ReadFrameHead(peek, at, avail)) return Comm_FrameStep::noWholeFrame;
    const bool readable = peek.length >= kCommHeaderSize;  // as CheckFrameHead judges it
    if (Comm_FrameEndsWalk(layout, walk, first, readable ? &peek : nullptr))
      return Comm_FrameStep::noWholeFrame;
    const uint32_t length = peek.length;
    const int64_t n = int64_t{length} + kCommFrameOverhead;
    if (remaining < n) return Comm_FrameStep::noWholeFrame;

    std::span<uint8_t> frame(at, static_cast<size_t>(n));
    *pos += static_cast<int32_t>(n);
    if (length < h) continue;
    std::span<uint8_t> body = Comm_Bytes(frame, 1 + kCommHeaderSize, h - kCommHeaderSize);
    const bool headOk = Comm_Accepts(layout, peek.type) &&
                        (blocks.empty() || uint64_t{length} == h + DeclaredBytes(body, blocks));
    std::span<uint8_t> header = Comm_Bytes(frame, 1, kCommHeaderSize);
    Comm_FieldsToHost(header, headPlan);
    Comm_FieldsToHost(body, layout.plan);
    if (!headOk) continue;
    if (Comm_FrameChecksum(frame, length) != frame[n - 2]) return Comm_FrameStep::badChecksum;
    if (frame[n - 1] != kCommFrameClose) continue;
    Comm_FieldsToRecord(header, headPlan, Comm_RecordBytes(*head));
    *out = {body, Comm_Bytes(frame, 1 + h, length - h)};
    return Comm_FrameStep::decoded;
  }
}

}  // namespace

Comm_FrameStep Comm_NextAttachedFrame(const Comm_AttachedLayout& layout, Comm_Walk walk,
                                      unsigned char* buf, int32_t len, int32_t* pos, void* record,
                                      Comm_MsgHead* head) {
  Comm_CheckedFrame frame;
  const Comm_FrameStep step =
      NextFrame(layout.head, layout.blocks, walk, buf, len, pos, head, &frame);
  if (step != Comm_FrameStep::decoded) return step;
  Comm_FieldsToRecord(frame.body, layout.head.plan,
                      {static_cast<uint8_t*>(record), layout.head.recordSize});
  size_t at = 0;
  for (const Comm_BlockSpec& b : layout.blocks) {
    const size_t size = Comm_LoadHost(frame.body, b.lengthOffset, 4);
    std::span<const uint8_t> block = Comm_Bytes(frame.attached, at, size);
    b.bytesOf(record).assign(block.begin(), block.end());
    at += size;
  }
  return step;
}

Comm_FrameStep Comm_NextListFrame(const Comm_MessageLayout& layout, unsigned char* buf, int32_t len,
                                  int32_t* pos, void* record, std::vector<uint8_t>* elements,
                                  Comm_MsgHead* head) {
  Comm_CheckedFrame frame;
  const Comm_FrameStep step = NextFrame(layout, {}, Comm_Walk::stream, buf, len, pos, head, &frame);
  if (step != Comm_FrameStep::decoded) return step;
  Comm_FieldsToRecord(frame.body, layout.plan, {static_cast<uint8_t*>(record), layout.recordSize});
  elements->assign(frame.attached.begin(), frame.attached.end());
  return step;
}
