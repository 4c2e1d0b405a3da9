#pragma once
// The one way the program's own frames reach the server link: the record
// written as a whole frame by the codec's writers (comm_frame_writer.h),
// sender id the link's terminal id, the link's next sequence number, and
// appended to the link's send buffer. The frame leaves with the link's next
// send step.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "comm_frame_head.h"
#include "comm_frame_writer.h"

class CMapComm;

// The frame of `record` laid out by `layout`, as message `type` from
// `idFrom` to `idTo` with sequence `seq`.
std::vector<std::uint8_t> MakeServerFrame(const Comm_MessageLayout& layout, std::uint16_t type,
                                          std::uint16_t seq, std::uint16_t idFrom,
                                          std::uint16_t idTo, const void* record);

// The same frame written into `out`: its byte count, or 0 (nothing written)
// when `out` cannot hold it.
std::size_t PackServerFrame(std::span<std::uint8_t> out, const Comm_MessageLayout& layout,
                            const Comm_MsgHead& head, const void* record);

// The header of the link's next frame of `type` to `idTo`: the link's
// terminal id and a sequence number drawn from it.
Comm_MsgHead NextServerHead(CMapComm& link, std::uint16_t idTo, std::uint16_t type);

// Appends a whole frame to the link's send buffer; false when it refused it.
bool QueueServerBytes(CMapComm& link, std::span<const std::uint8_t> frame);

// Queues the frame of `record` to `idTo`; false when the link refused it.
bool QueueServerFrame(CMapComm& link, const Comm_MessageLayout& layout, std::uint16_t idTo,
                      std::uint16_t type, const void* record);

template <class Rec>
bool QueueServerFrame(CMapComm& link, std::uint16_t idTo, std::uint16_t type, const Rec& record) {
  return QueueServerFrame(link, Comm_LayoutFor<Rec>(), idTo, type, &record);
}

// The same for a message with attached data: head fields and blocks.
bool QueueServerAttachedFrame(CMapComm& link, const Comm_AttachedLayout& layout, std::uint16_t idTo,
                              std::uint16_t type, const void* record);
