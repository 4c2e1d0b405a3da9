#pragma once
// The one way the program's own frames reach the server link: the record
// written as a whole frame by the codec's writer (comm_frame_writer.h),
// sender id the link's terminal id, the link's next sequence number, and
// appended to the link's send buffer. The frame leaves with the link's next
// send step.

#include <cstdint>
#include <vector>

#include "comm_frame_writer.h"

class CMapComm;

// The frame of `record` laid out by `layout`, as message `type` from
// `idFrom` to `idTo` with sequence `seq`.
std::vector<std::uint8_t> MakeServerFrame(const Comm_MessageLayout& layout, std::uint16_t type,
                                          std::uint16_t seq, std::uint16_t idFrom,
                                          std::uint16_t idTo, const void* record);

// Queues the frame of `record` to `idTo`; false when the link refused it.
bool QueueServerFrame(CMapComm& link, const Comm_MessageLayout& layout, std::uint16_t idTo,
                      std::uint16_t type, const void* record);

template <class Rec>
bool QueueServerFrame(CMapComm& link, std::uint16_t idTo, std::uint16_t type, const Rec& record) {
  return QueueServerFrame(link, Comm_LayoutFor<Rec>(), idTo, type, &record);
}
