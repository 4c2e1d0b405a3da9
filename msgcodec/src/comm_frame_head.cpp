// Reading a frame's head without consuming the frame: the link's choice of a
// parser and the codec's walks over frames look at the head first.

#include "comm_frame_head.h"

#include <array>
#include <cstring>

#include "comm_fields.h"

bool Comm_ReadFrameHead(Comm_MsgHead& head, const unsigned char* at, uint32_t avail) {
  if (at == nullptr || avail < kCommFrameHeadBytes || at[0] != kCommFrameOpen) return false;
  // A copy: a frame still arriving keeps its bytes as received.
  std::array<uint8_t, kCommHeaderSize> header;
  std::memcpy(header.data(), at + 1, kCommHeaderSize);
  const Comm_FieldPlan& plan = Comm_LayoutFor<Comm_MsgHead>().plan;
  Comm_FieldsToHost(header, plan);
  Comm_FieldsToRecord(header, plan, Comm_RecordBytes(head));
  return true;
}

bool CheckFrameHead(Comm_MsgHead& head, const unsigned char* at, uint32_t avail) {
  return Comm_ReadFrameHead(head, at, avail) && head.length >= kCommHeaderSize;
}
