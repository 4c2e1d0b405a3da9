// Writing frames of messages with attached data; their format is described
// in comm_variable_frame.cpp.

#include <cstring>
#include <limits>
#include <stdexcept>
#include <utility>

#include "comm_bytes.h"
#include "comm_fields.h"
#include "comm_frame_head.h"
#include "comm_frame_writer.h"
#include "geo_checksum.h"

// Serialises a record with attached blocks into one frame: open byte, header, head fields, then
// the blocks in layout order. Comm_WriteAttachedStart builds all of that and the XOR over it, and
// Comm_WriteAttachedFrame closes it with checksum and end byte. Bytes announced in trailing count
// in the header's length but are neither written nor included in the returned checksum.
Comm_FrameStart Comm_WriteAttachedStart(const Comm_AttachedLayout& layout, const Comm_MsgHead& head,
                                        const void* record, uint32_t trailing) {
  const Comm_MessageLayout& headLayout = layout.head;
  // The blocks are only read; bytesOf hands out the vector of any record.
  void* blocksOf = const_cast<void*>(record);
  // Summed in 64 bits so that large blocks cannot wrap the total before the limit test.
  uint64_t length = uint64_t{headLayout.length} + trailing;
  for (const Comm_BlockSpec& block : layout.blocks) length += block.bytesOf(blocksOf).size();
  // The header's length field has 32 bits and the checksum walks an int.
  if (length > static_cast<uint64_t>(std::numeric_limits<int>::max()))
    throw std::length_error("frame longer than its length field holds");

  Comm_MsgHead h = head;
  h.length = static_cast<uint32_t>(length);
  Comm_FrameStart start;
  // The open byte is outside length: a Comm_DownTask with 10 data bytes has length 12 + 136 + 10 =
  // 158 and fills 159 bytes here.
  start.bytes.resize(1 + h.length - trailing);
  std::span<uint8_t> bytes(start.bytes);
  bytes[0] = kCommFrameOpen;
  Comm_RecordToWire(Comm_RecordBytes(h), Comm_LayoutFor<Comm_MsgHead>().fields,
                    Comm_Bytes(bytes, 1, kCommHeaderSize));
  // The blocks' length fields go out as the record holds them, so the caller must set them to the
  // vectors' sizes first.
  Comm_RecordToWire({static_cast<const uint8_t*>(record), headLayout.recordSize}, headLayout.fields,
                    Comm_Bytes(bytes, 1 + kCommHeaderSize, headLayout.length - kCommHeaderSize));
  size_t at = 1 + headLayout.length;
  for (const Comm_BlockSpec& block : layout.blocks) {
    const std::vector<uint8_t>& data = block.bytesOf(blocksOf);
    // An empty vector's data() may be null, which memcpy must not get even for zero bytes.
    if (!data.empty())
      std::memcpy(Comm_Bytes(bytes, at, data.size()).data(), data.data(), data.size());
    at += data.size();
  }
  constexpr int kXor = 0;  // ByteChecksum's mode that XORs
  start.checksum = ByteChecksum(bytes.data() + 1, static_cast<int>(bytes.size() - 1), kXor);
  return start;
}

std::vector<uint8_t> Comm_WriteAttachedFrame(const Comm_AttachedLayout& layout,
                                             const Comm_MsgHead& head, const void* record) {
  Comm_FrameStart start = Comm_WriteAttachedStart(layout, head, record, 0);
  start.bytes.push_back(start.checksum);
  start.bytes.push_back(kCommFrameClose);
  return std::move(start.bytes);
}
