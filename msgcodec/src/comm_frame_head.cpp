// Reading a frame's head without consuming the frame: the link's choice of a
// parser and the codec's walks over frames look at the head first.

#include "comm_frame_head.h"

#include <cstring>

#include "comm_fields.h"

bool Comm_ReadFrameHead(Comm_MsgHead& head, const unsigned char* at, uint32_t avail) {
  if (at == nullptr || avail < kCommFrameHeadBytes || at[0] != kCommFrameOpen) return false;
  // Into the head copy, whose bytes are the header's (comm_frame_head.h): a
  // frame still arriving keeps its bytes as received.
  std::memcpy(&head, at + 1, kCommHeaderSize);
  Comm_FieldsToHost(Comm_RecordBytes(head), Comm_LayoutFor<Comm_MsgHead>().plan);
  return true;
}

bool CheckFrameHead(Comm_MsgHead& head, const unsigned char* at, uint32_t avail) {
  return Comm_ReadFrameHead(head, at, avail) && head.length >= kCommHeaderSize;
}
