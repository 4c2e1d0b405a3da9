/*
 * Prints the settings into one wide text and converts it as a whole.
 */
#include "gnss_source/gnss_commands.h"

std::string GnssSetConfigCommand(const GpsConfig& config) {
  Geo_string command;
  // The arguments are matched by position alone: format and list must change together, %ls
  // standing for texts.
  command.format(L"$GPCMD,setconfig,%d,%d,%d,%d,%d,%ls,%d,%d,%ls,%ls,%ls,%d,$GPEND", config.Port,
                 config.Baud, config.Glonass, config.DGPSSource, config.DGPSPort,
                 config.DGPSIP.c_str(), config.DGPSSourceBase, config.DGPServerType,
                 config.DGPSNtripServerName.c_str(), config.DGPSUserName.c_str(),
                 config.DGPSPassWord.c_str(), config.DGPStationID);
  return command.toMultiByte();
}
