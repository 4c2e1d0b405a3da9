/*
 * Builds frames from records and appends them to a link's send buffer. MakeServerFrame and
 * PackServerFrame take their header values from the caller, while the functions that queue a
 * record get theirs from the link through NextServerHead. Both of those end in QueueServerBytes,
 * whose result is the link's own answer.
 */
#include "upload/server_frames.h"

#include <algorithm>

#include "map_comm.h"

std::vector<std::uint8_t> MakeServerFrame(const Comm_MessageLayout& layout, std::uint16_t type,
                                          std::uint16_t seq, std::uint16_t idFrom,
                                          std::uint16_t idTo, const void* record) {
  Comm_MsgHead head;
  head.type = type;
  head.seq = seq;
  head.idFrom = idFrom;
  head.idTo = idTo;
  return Comm_WriteFrame(layout, head, record);
}

std::size_t PackServerFrame(std::span<std::uint8_t> out, const Comm_MessageLayout& layout,
                            const Comm_MsgHead& head, const void* record) {
  // Checked before the copy, which has no bound of its own. A larger buffer is accepted, so
  // callers must go by the returned count and not by the size of `out`.
  if (out.size() < layout.length + kCommFrameOverhead) return 0;
  const std::vector<std::uint8_t> frame = Comm_WriteFrame(layout, head, record);
  std::copy(frame.begin(), frame.end(), out.begin());
  return frame.size();
}

// Call it once for each frame: the sequence number is drawn here, before the frame is written, and
// is not handed back if the link then refuses the bytes.
Comm_MsgHead NextServerHead(CMapComm& link, std::uint16_t idTo, std::uint16_t type) {
  Comm_MsgHead head;
  head.type = type;
  head.seq = link.get_sendSeq();
  head.idFrom = link.getID();
  head.idTo = idTo;
  return head;
}

bool QueueServerBytes(CMapComm& link, std::span<const std::uint8_t> frame) {
  // The link's buffer takes the bytes by copy; it never writes through them.
  return link.appendSendBuf(const_cast<std::uint8_t*>(frame.data()),
                            static_cast<std::int32_t>(frame.size()));
}

bool QueueServerFrame(CMapComm& link, const Comm_MessageLayout& layout, std::uint16_t idTo,
                      std::uint16_t type, const void* record) {
  // The temporary vector lives to the end of the full expression, so the span over it stays valid
  // during the append.
  return QueueServerBytes(link, Comm_WriteFrame(layout, NextServerHead(link, idTo, type), record));
}

bool QueueServerAttachedFrame(CMapComm& link, const Comm_AttachedLayout& layout, std::uint16_t idTo,
                              std::uint16_t type, const void* record) {
  return QueueServerBytes(
      link, Comm_WriteAttachedFrame(layout, NextServerHead(link, idTo, type), record));
}
