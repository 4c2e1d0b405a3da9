#pragma once
// The differential state of receivers read directly, without the GNSS
// bridge's correction status: it comes from the fix quality of their GGA.

#include "nmea/nmea_gga.h"

class CGlobalData;

// Receiver types read directly (their row's diffStateFromGga).
bool ReadsDiffStateFromGga(int hardType);

// The GNSS client calls this right after a GGA parsed, before
// CGlobalData::SetGga. For a receiver read directly, quality 2 sets the
// differential flag 1 and correction source 3, quality 3, 4 or 5 flag 1 and
// source 7, any other quality 0 and 0; other receivers are left alone.
void SetDiffStateFromGga(CGlobalData& global, const CDataGPGGA& gga);
