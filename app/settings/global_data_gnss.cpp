// The live GNSS state. No operation holds two locks at once: each value is
// copied under its own lock, then the next is taken.

#include <cmath>

#include "device_clock.h"
#include "geo_datetime.h"
#include "nmea/receiver_type.h"
#include "settings/gga_diff_state.h"
#include "settings/global_data.h"

void CGlobalData::SetGga(const CDataGPGGA& gga) {
  // The record and the accuracy sit under separate locks, so a reader can meet the new GGA
  // together with the accuracy set before it.
  m_live.gga.Set(gga);
  switch (ReceiverTypeRowOf(GetHardType()).accuracy) {
    case GgaAccuracy::BridgeStatus:
      // Get hands back a copy and releases its lock before the accuracy's is taken. The figure is
      // as old as the last SetRtcm.
      m_live.accuracy.Set(m_live.rtcm.Get().accuracy);
      break;
    case GgaAccuracy::Hdop:
      m_live.accuracy.Set(gga.hdop);
      break;
    case GgaAccuracy::None:
      // The accuracy stays as SetGst last left it, or at its initial 99.0.
      break;
  }
}

CDataGPGGA CGlobalData::GetGga() const { return m_live.gga.Get(); }
void CGlobalData::SetGsa(const CDataGPGSA& gsa) { m_live.gsa.Set(gsa); }
CDataGPGSA CGlobalData::GetGsa() const { return m_live.gsa.Get(); }
void CGlobalData::SetGsv(const CDataGPGSV& gsv) { m_live.gsv.Set(gsv); }
CDataGPGSV CGlobalData::GetGsv() const { return m_live.gsv.Get(); }

void CGlobalData::SetGst(const CDataGPGST& gst) {
  m_live.gst.Set(gst);
  // The root of the summed squares of both deviations: 3 and 4 give 5. It replaces whatever SetGga
  // stored, as the latest writer wins.
  m_live.accuracy.Set(
      std::sqrt(gst.latitudeError * gst.latitudeError + gst.longitudeError * gst.longitudeError));
}

void CGlobalData::SetZda(const CDataGPZDA& zda) { m_live.zda.Set(zda); }
CDataGPZDA CGlobalData::GetZda() const { return m_live.zda.Get(); }
void CGlobalData::SetRmc(const CDataGPRMC& rmc) { m_live.rmc.Set(rmc); }
CDataGPRMC CGlobalData::GetRmc() const { return m_live.rmc.Get(); }
void CGlobalData::SetRtcm(const CDataGPRTCM& rtcm) { m_live.rtcm.Set(rtcm); }
double CGlobalData::GetAccuracy() const { return m_live.accuracy.Get(); }

// Each record is cleared in place under its own lock, one after the other. With the GGA's quality
// back at 0, HasFix turns false and GetGnssTime falls back to the device clock. The accuracy,
// correction source and differential flag are not reset.
void CGlobalData::ClearGnssData() {
  m_live.gga.Update([](CDataGPGGA& gga) { gga.Clear(); });
  m_live.gsa.Update([](CDataGPGSA& gsa) { gsa.Clear(); });
  m_live.gsv.Update([](CDataGPGSV& gsv) { gsv.Clear(); });
  m_live.rmc.Update([](CDataGPRMC& rmc) { rmc.Clear(); });
}

bool CGlobalData::HasFix() const { return GetGga().quality != 0; }

void CGlobalData::GetGnssTime(int& year, int& month, int& day, int& hour, int& minute,
                              int& second) const {
  const auto give = [&](int y, int mo, int d, int h, int mi, int s) {
    year = y;
    month = mo;
    day = d;
    hour = h;
    minute = mi;
    second = s;
  };
  if (HasFix()) {
    // One copy serves all six parts, so they come from the same sentence even if the reader thread
    // stores a new RMC meanwhile. The fix itself was judged by the GGA.
    const CDataGPRMC rmc = GetRmc();
    give(rmc.year, rmc.month, rmc.day, rmc.hour, rmc.minute, rmc.second);
    return;
  }
  SYSTEMTIME now;
  GetLocalTime(&now);
  give(now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond);
}

void CGlobalData::SetCorrSource(int source) { m_live.corrSource.Set(source); }
void CGlobalData::SetDiffFlag(int flag) { m_live.diffFlag.Set(flag); }

bool CGlobalData::GetCorrSource(int& source) const {
  // The receiver type picks the source at each call. For one read directly, a GGA of quality 4
  // leaves 7 here and 1 in GetDiffState.
  source =
      ReadsDiffStateFromGga(GetHardType()) ? m_live.corrSource.Get() : m_live.rtcm.Get().corrSource;
  return true;
}

bool CGlobalData::GetDiffState(int& state) const {
  state =
      ReadsDiffStateFromGga(GetHardType()) ? m_live.diffFlag.Get() : m_live.rtcm.Get().diffState;
  return true;
}

bool CGlobalData::GetRtcmState(int& state) const {
  state = m_live.rtcm.Get().linkState;
  return true;
}

int CGlobalData::GetReceivedBytes() const { return m_live.rtcm.Get().receivedBytes; }

bool CGlobalData::GetDiffSessionState(int& state) const {
  state = 0;
  return true;
}

std::uint32_t CGlobalData::GetGnssSeconds() const {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  // A single call fills all six parts, so they cannot straddle a change of second.
  GetGnssTime(year, month, day, hour, minute, second);
  return Geo_DateToSeconds(year, month, day, hour, minute, second);
}
