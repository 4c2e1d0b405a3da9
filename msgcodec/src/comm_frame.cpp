// Server frames: the one place that reads and writes them.
//
// A frame carries one message; all numbers are big-endian on the wire:
//
//   offset   width    field
//   0        1        opening delimiter 0x7B "{"
//   1        4        length: header plus body bytes (12 + body length)
//   5        2        type: message type id
//   7        2        seq: sender's sequence number (never tested)
//   9        2        idFrom: sender id
//   11       2        idTo: receiver id (1000 for the server)
//   13       L - 12   body: the record's fields in declared order, no gaps
//   L + 1    1        checksum: XOR of bytes 1 to L
//   L + 2    1        closing delimiter 0x7D "}"
//
// so a frame is L + 3 bytes, 15 for the header-only keep-alive. Body fields
// are uint8, uint16, uint32, int32, f32 (IEEE single, bits big-endian) and
// char arrays copied unchanged; each record's field list is its declaration
// in the records headers (comm_record_layout.h says how to read them).
//
// The sender computes the checksum over the network-order bytes. Converting
// a field between host and network order only reorders bytes within it, so
// the XOR is the same before and after: fixed-size frames are tested first
// and converted afterwards.
//
// A parser walks the frames from the read position until it decodes one, a
// checksum fails or no whole frame is left. A frame's head is readable when
// "{" and the whole header are there and its length is at least 12: the
// frame is then length + 3 bytes, and a frame still arriving is never
// consumed. In the link's stream, a frame after the walk's first one whose
// readable head carries a type the message does not accept ends the walk
// unconsumed: it is another message's, and the link hands it to the parser
// of its own type. The walk's first frame is the one the link chose the
// parser for; a frame of a type its class does not accept (two ids are
// created for classes that do not take them, comm_record_layouts.cpp) is
// skipped, as inside a list, where foreign element frames are the list's
// own data and skipped too.
//
// Reading a fixed-size frame, N = the message's fixed length + 3:
//   1. The frame is its own length + 3 bytes when its head is readable, else
//      N bytes; they must all be there. The read position moves past them.
//   2. A readable head whose length is not the fixed length: the frame is
//      skipped as received (no checksum range of this message fits it).
//   3. The XOR of bytes 1 to N - 3 must equal byte N - 2.
//   4. The header and every number of the body are rewritten to host order
//      in place (frames need not be aligned).
//   5. Byte 0 is "{", byte N - 1 is "}", type is one the message accepts and
//      length equals the fixed length; a frame that fails is skipped.
//   6. The body is copied field by field into the record.

#include "comm_frame.h"

#include <cstring>

#include "comm_bytes.h"
#include "comm_fields.h"
#include "comm_frame_writer.h"
#include "geo_checksum.h"

uint8_t Comm_FrameChecksum(std::span<const uint8_t> frame, uint32_t length) {
  constexpr int kXor = 0;  // ByteChecksum's mode that XORs
  return ByteChecksum(Comm_Bytes(frame, 1, length).data(), static_cast<int>(length), kXor);
}

bool Comm_FrameEndsWalk(const Comm_MessageLayout& layout, Comm_Walk walk, bool first,
                        const Comm_MsgHead* readable) {
  return walk == Comm_Walk::stream && !first && readable != nullptr &&
         !Comm_Accepts(layout, readable->type);
}

Comm_FrameStep Comm_NextFixedFrame(const Comm_MessageLayout& layout, Comm_Walk walk,
                                   unsigned char* buf, int32_t len, int32_t* pos,
                                   std::span<uint8_t> record, Comm_MsgHead* head) {
  const Comm_FieldPlan& headPlan = Comm_LayoutFor<Comm_MsgHead>().plan;
  const int64_t fixedSize = int64_t{layout.length} + kCommFrameOverhead;
  // A position outside the caller's data would read outside it.
  if (buf == nullptr || pos == nullptr || *pos < 0) return Comm_FrameStep::noWholeFrame;
  for (bool first = true;; first = false) {
    const int64_t remaining = int64_t{len} - *pos;
    if (remaining < kCommFrameHeadBytes) return Comm_FrameStep::noWholeFrame;
    unsigned char* at = buf + *pos;
    const auto avail = static_cast<uint32_t>(remaining);
    Comm_MsgHead own;
    // A header is there: false only for a frame that does not open with "{".
    const bool opened = Comm_ReadFrameHead(own, at, avail);
    const bool readable = opened && own.length >= kCommHeaderSize;  // as CheckFrameHead judges it
    if (Comm_FrameEndsWalk(layout, walk, first, readable ? &own : nullptr))
      return Comm_FrameStep::noWholeFrame;
    const int64_t n = readable ? int64_t{own.length} + kCommFrameOverhead : fixedSize;
    if (remaining < n) return Comm_FrameStep::noWholeFrame;
    std::span<uint8_t> frame(at, static_cast<size_t>(n));
    *pos += static_cast<int32_t>(n);
    if (n != fixedSize) continue;
    if (Comm_FrameChecksum(frame, layout.length) != frame[n - 2])
      return Comm_FrameStep::badChecksum;
    std::span<uint8_t> header = Comm_Bytes(frame, 1, kCommHeaderSize);
    std::span<uint8_t> body =
        Comm_Bytes(frame, 1 + kCommHeaderSize, layout.length - kCommHeaderSize);
    // The header to host order where it lies: the head read above holds its
    // bytes turned already.
    if (opened)
      std::memcpy(header.data(), &own, kCommHeaderSize);
    else
      Comm_FieldsToHost(header, headPlan);
    if (!layout.recordIsHeader) Comm_FieldsToHost(body, layout.plan);
    std::memcpy(head, header.data(), kCommHeaderSize);  // the head record's own bytes
    if (frame[0] != kCommFrameOpen || frame[n - 1] != kCommFrameClose ||
        !Comm_Accepts(layout, head->type) || head->length != layout.length)
      continue;
    Comm_FieldsToRecord(layout.recordIsHeader ? header : body, layout.plan, record);
    return Comm_FrameStep::decoded;
  }
}

std::vector<uint8_t> Comm_WriteFrame(const Comm_MessageLayout& layout, const Comm_MsgHead& head,
                                     const void* record) {
  Comm_MsgHead h = head;
  h.length = layout.length;
  std::vector<uint8_t> frame(layout.length + kCommFrameOverhead);
  std::span<uint8_t> bytes(frame);
  bytes[0] = kCommFrameOpen;
  Comm_RecordToWire(Comm_RecordBytes(h), Comm_LayoutFor<Comm_MsgHead>().fields,
                    Comm_Bytes(bytes, 1, kCommHeaderSize));
  if (!layout.recordIsHeader)
    Comm_RecordToWire({static_cast<const uint8_t*>(record), layout.recordSize}, layout.fields,
                      Comm_Bytes(bytes, 1 + kCommHeaderSize, layout.length - kCommHeaderSize));
  bytes[layout.length + 1] = Comm_FrameChecksum(bytes, layout.length);
  bytes[layout.length + 2] = kCommFrameClose;
  return frame;
}
