/*
 * Stops a null link before the dereference, otherwise returns QueueServerFrame's answer.
 */
#include "meters/meter_frames.h"

#include "upload/server_frames.h"

bool SendMeterData(CMapComm* link, std::uint16_t idTo, std::uint16_t type,
                   const Comm_Meter& meter) {
  return link != nullptr && QueueServerFrame(*link, idTo, type, meter);
}
