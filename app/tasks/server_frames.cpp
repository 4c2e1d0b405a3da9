/*
 * Builds a whole frame from a head and a record, and queues it on a link that supplies the
 * sequence number and sender id.
 */
#include "server_frames.h"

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

bool QueueServerFrame(CMapComm& link, const Comm_MessageLayout& layout, std::uint16_t idTo,
                      std::uint16_t type, const void* record) {
  // Type and receiver stand in another order here than in this function's own parameters; both are
  // 16-bit, so a swap would compile.
  std::vector<std::uint8_t> frame =
      MakeServerFrame(layout, type, link.get_sendSeq(), link.getID(), idTo, record);
  return link.appendSendBuf(frame.data(), static_cast<std::int32_t>(frame.size()));
}
