#pragma once
// The commands the GNSS client sends to the bridge on its loopback
// connection: GBK bytes, without a terminating zero and without a line end.
// Each but the open request of a local service is "$GPCMD," + command +
// ",$GPEND"; the bridge answers setconfig and setgps with one $GPRCG
// sentence, starts its sentence stream on opengps and ends on svrexit.

#include <string>
#include <string_view>

#include "nmea/gps_config.h"

// The open command, wrapped in "test" on both sides.
inline constexpr std::string_view kGnssOpenCommand = "test$GPCMD,opengps,$GPENDtest";
inline constexpr std::string_view kGnssCloseCommand = "$GPCMD,closegps,$GPEND";
inline constexpr std::string_view kGnssExitCommand = "$GPCMD,svrexit,$GPEND";
inline constexpr std::string_view kGnssSetGpsCommand = "$GPCMD,setgps,$GPEND";
inline constexpr std::string_view kGnssStartVrsCommand = "$GPCMD,startvrs,$GPEND";
inline constexpr std::string_view kGnssStopVrsCommand = "$GPCMD,stopvrs,$GPEND";
// What a local service (receiver type 4) takes as the open request.
inline constexpr std::string_view kLocalServiceOpenRequest = ">2001,1*";

// "$GPCMD,setconfig," + the twelve values Port, Baud, Glonass, DGPSSource,
// DGPSPort, DGPSIP, DGPSSourceBase, DGPServerType, DGPSNtripServerName,
// DGPSUserName, DGPSPassWord, DGPStationID, each followed by "," + "$GPEND".
// Integers in decimal, texts as stored; HardType and ReciverType are not
// sent. Empty when a text has no GBK form or the command would pass
// 8,191 characters.
std::string GnssSetConfigCommand(const GpsConfig& config);
