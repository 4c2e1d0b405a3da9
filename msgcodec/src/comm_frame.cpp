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
// Reading a fixed-size frame, N = the message's fixed length + 3:
//   1. N bytes must remain; the read position moves past them at once.
//   2. The XOR of bytes 1 to N - 3 must equal byte N - 2 (the range comes
//      from the fixed length, not from the frame's own length field).
//   3. The header and every number of the body are rewritten to host order
//      in place (frames need not be aligned).
//   4. Byte 0 is "{", byte N - 1 is "}", type is one the message accepts and
//      length equals the fixed length; a frame that fails is skipped.
//   5. The body is copied field by field into the record.

#include "comm_frame.h"

#include "comm_bytes.h"
#include "comm_fields.h"
#include "comm_frame_writer.h"
#include "geo_checksum.h"

uint8_t Comm_FrameChecksum(std::span<const uint8_t> frame, uint32_t length) {
  constexpr int kXor = 0;  // ByteChecksum's mode that XORs
  return ByteChecksum(Comm_Bytes(frame, 1, length).data(), static_cast<int>(length), kXor);
}

Comm_FrameStep Comm_NextFixedFrame(const Comm_MessageLayout& layout,
                                   unsigned char* buf, int32_t len, int32_t* pos,
                                   std::span<uint8_t> record, Comm_MsgHead* head) {
  const Comm_FieldPlan& headPlan = Comm_LayoutFor<Comm_MsgHead>().plan;
  const int64_t n = int64_t{layout.length} + kCommFrameOverhead;
  // A position outside the caller's data would read outside it.
  if (buf == nullptr || pos == nullptr || *pos < 0) return Comm_FrameStep::noWholeFrame;
  while (int64_t{len} - *pos >= n) {
    std::span<uint8_t> frame(buf + *pos, static_cast<size_t>(n));
    *pos += static_cast<int32_t>(n);
    if (Comm_FrameChecksum(frame, layout.length) != frame[n - 2])
      return Comm_FrameStep::badChecksum;
    std::span<uint8_t> header = Comm_Bytes(frame, 1, kCommHeaderSize);
    std::span<uint8_t> body = Comm_Bytes(frame, 1 + kCommHeaderSize, layout.length - kCommHeaderSize);
    Comm_FieldsToHost(header, headPlan);
    if (!layout.recordIsHeader) Comm_FieldsToHost(body, layout.plan);
    Comm_FieldsToRecord(header, headPlan, Comm_RecordBytes(*head));
    if (frame[0] != kCommFrameOpen || frame[n - 1] != kCommFrameClose ||
        !Comm_Accepts(layout, head->type) || head->length != layout.length)
      continue;
    Comm_FieldsToRecord(layout.recordIsHeader ? header : body, layout.plan, record);
    return Comm_FrameStep::decoded;
  }
  return Comm_FrameStep::noWholeFrame;
}

std::vector<uint8_t> Comm_WriteFrame(const Comm_MessageLayout& layout,
                                     const Comm_MsgHead& head, const void* record) {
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
