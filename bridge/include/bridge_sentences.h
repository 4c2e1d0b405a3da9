#pragma once
// The sentences the bridge sends, each the bytes of one line: a body
// starting with "$", built as wide text and converted to the system code
// page (GBK), then "*", the XOR of the body's bytes after the "$" as two
// lower-case hex digits, CR and LF. Numbers are printed the same under
// every locale.
//
//   $GPGGA,hhmmss.00,ddmm.mmmmmmmm,N|S,dddmm.mmmmmmmm,E|W,quality,satellites(2+ digits),
//          hdop,altitude,altitude,M,,,0000
//   $GPRMC,hhmmss.00,A,0000.00000001,N,0000.00000001,E,speed,course,ddmmyy,,,N
//   $GPGSA,M,1, then twelve slots "%03d," or "," for the used satellites, then pdop,hdop,vdop
//   $GPGSV,1,1,in view(2+ digits), then for every satellite in one sentence
//          number(2+),elevation(2+),azimuth(3+),snr(2+); no "," at the end
//   $GPRTC,source,differential state,VRS link state,counter,accuracy,
//   $GPRCG,type,port,baud,source,VRS port,address,base,server type,caster,user,password,station
// Reals have six decimals, except the angles' eight.

#include <string>

#include "bridge_records.h"

std::string BuildGga(const GgaRecord& record);
std::string BuildRmc(const RmcRecord& record);
std::string BuildGsa(const GsaRecord& record);
std::string BuildGsv(const GsvRecord& record);
std::string BuildRtc(const RtcRecord& record);
std::string BuildRcg(const RcgRecord& record);
