#pragma once
// One satellite as the sky plot, the signal bars and the page that feeds
// them keep it.

struct SatSlot {
  int prn = 0;
  int elevation = 0;  // degrees
  int azimuth = 0;    // degrees, clockwise from north
  int snr = 0;        // dB-Hz
  int system = 0;     // as the GSV record numbers it
  int used = 0;       // 1 when the fix uses it
};
