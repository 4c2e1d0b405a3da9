#pragma once
// The position report (kMsgPosOrReport) that the terminal sends the server
// every few ticks of timer 6 while it has a fix:
//
//   offset  width  content (numbers big-endian on the wire)
//   0       u32    own terminal id
//   4       u32    GGA longitude in degrees x 1,000,000
//   8       u32    GGA latitude in degrees x 1,000,000
//   12      u16    RMC speed over ground in knots x 100
//   14      u16    RMC course over ground in degrees x 100
//   16      u32    seconds since 1970 of the RMC's local date and time,
//                  counted as they stand (no zone shift)
//   20      u8     0
//   21      32     zero
//   53      32     zero
//
// 85 bytes; the whole frame is 100. Each number is truncated towards zero
// and its two's-complement bits cut to the field's width: a southern
// latitude of -30.5 degrees is 0xFE2E9B60.

#include <cstdint>

#include "comm_session_records.h"
#include "nmea/nmea_gga.h"
#include "nmea/nmea_rmc.h"

Comm_PosOrReport MakePositionReport(std::uint16_t terminalId, const CDataGPGGA& gga,
                                    const CDataGPRMC& rmc);
