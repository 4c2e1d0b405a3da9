#pragma once
// The meter frames the terminal sends: a reading (kMsgMeter) and a query for
// a customer's record (kMsgMeterQuery), both the whole meter record as the
// codec lays it out (comm_meter_records.h): 381 bytes of header and body,
// 384 on the wire. The server answers a reading with an acknowledgement
// that carries the record's id, and a query with a list of records
// (kMsgMeterGroup).

#include <cstdint>

#include "comm_message_types.h"
#include "comm_meter_records.h"

class CMapComm;

// Appends the frame of `meter` to the link's send buffer; false when the
// link is null or refused it. Whether it reaches the server shows only in
// the server's answer: a link that is down drops it.
bool SendMeterData(CMapComm* link, std::uint16_t idTo, std::uint16_t type, const Comm_Meter& meter);
