// The receiver's events: each handler writes its records under their
// locks and sets the ready events the sentence thread waits for.

#include <mutex>

#include "cgp_server.h"
#include "fix_time.h"
#include "geo_append_log_line.h"

namespace {

// Status codes of event 1006.
constexpr int kStatusFix = 0;
constexpr int kStatusTracking = 3;
// VRS link state while corrections arrive over the network.
constexpr int kVrsLinked = 1;

}  // namespace

// Reads the position, the dilution values and the velocity before taking a lock, so the sentence
// thread is not held up meanwhile. The records are then filled one after another, never with two
// locks held at once.
void CGPServer::OnNewPosition(const IReceiverPosition& position) {
  const int used = position.GetSatellitesUsed();
  const double latitude = position.GetLatitude();
  const double longitude = position.GetLongitude();
  const double altitude = position.GetAltitude();
  const double accuracy = position.GetAccuracy();
  // Converted once, so the GGA and RMC records of one position carry the same time.
  const UtcFields time = SecondsToUtc(FixTimeToSeconds(position.GetFixTime()));
  const double pdop = m_receiver->GetPdop();
  const double hdop = m_receiver->GetHdop();
  double course = 0.0, speed = 0.0;
  m_receiver->GetVelocity(course, speed);
  {
    std::lock_guard<Geo_Lock> lock(m_ggaLock);
    Geo_AppendLogLine(L"OnNewPosition", L"np.log");
    m_gga.hour = time.hour;
    m_gga.minute = time.minute;
    m_gga.second = time.second;
    m_gga.latitude = latitude;
    m_gga.longitude = longitude;
    m_gga.satellites = used;
    m_gga.altitude = altitude;
    // Set while the lock is held: a sender that wakes at once still waits for the lock and finds
    // the record complete.
    m_ggaReady.set();
  }
  {
    std::lock_guard<Geo_Lock> lock(m_rmcLock);
    m_rmc.course = course;
    m_rmc.speed = speed;
    m_rmc.hour = time.hour;
    m_rmc.minute = time.minute;
    m_rmc.second = time.second;
    // The sentence has a two-digit year: 2024 is stored as 24.
    m_rmc.year = time.year - 2000;
    m_rmc.month = time.month;
    m_rmc.day = time.day;
    m_rmcReady.set();
  }
  {
    std::lock_guard<Geo_Lock> lock(m_gsaLock);
    // m_gsaReady is not set here; these values leave with the next satellite list.
    m_gsa.pdop = pdop;
    m_gsa.hdop = hdop;
  }
  std::lock_guard<Geo_Lock> lock(m_rtcLock);
  // Without a linked VRS the counter keeps its last value.
  if (m_rtc.vrsLinkState == kVrsLinked) {
    m_rtc.differentialCounter = m_receiver->GetStatus().GetDifferentialCounter();
  }
  m_rtc.accuracy = accuracy;
  m_rtcReady.set();
}

void CGPServer::OnSatelliteList(const IReceiverSatelliteList& satellites) {
  // Filled without a lock and moved in at the end, so the sentence thread sees either the old list
  // or the whole new one.
  GsvRecord gsv;
  std::vector<int> used;
  const std::uint16_t count = satellites.GetListCount();
  gsv.inView = count;
  // The receiver numbers its list from 1, so the loop includes count itself.
  for (std::uint16_t index = 1; index <= count; ++index) {
    ReceiverSatellite entry;
    if (!satellites.GetSatellite(index, entry)) continue;
    const GsvSatellite satellite{static_cast<int>(entry.number), static_cast<int>(entry.elevation),
                                 static_cast<int>(entry.azimuth), static_cast<int>(entry.snr)};
    gsv.satellites.push_back(satellite);
    if (entry.used) used.push_back(satellite.number);
  }
  {
    std::lock_guard<Geo_Lock> lock(m_gsaLock);
    // Goes out with the pdop and hdop of the last position.
    m_gsa.used = std::move(used);
    m_gsaReady.set();
  }
  std::lock_guard<Geo_Lock> lock(m_gsvLock);
  m_gsv = std::move(gsv);
  m_gsvReady.set();
}

// Only course and speed are new; the RMC sentence this triggers repeats the time and date of the
// last position.
void CGPServer::OnVelocity() {
  double course = 0.0, speed = 0.0;
  m_receiver->GetVelocity(course, speed);
  std::lock_guard<Geo_Lock> lock(m_rmcLock);
  m_rmc.course = course;
  m_rmc.speed = speed;
  m_rmcReady.set();
}

// The receiver is asked as it expects to be; the value is not kept.
void CGPServer::OnPdop() { m_receiver->GetPdop(); }

// As with OnPdop, the value is dropped; OnNewPosition reads the one that is sent.
void CGPServer::OnHdop() { m_receiver->GetHdop(); }

// Status 0 gives quality 1 and any other gives 0. Status 3 also takes the satellite count from the
// tracking status, as there is no position to supply it. No ready event is set, so the change
// leaves with the next position.
void CGPServer::OnNewGPSStatus(int status, const Geo_string& /*text*/) {
  std::lock_guard<Geo_Lock> lock(m_ggaLock);
  ITrackingStatus& tracking = m_receiver->GetTrackingStatus();
  if (status == kStatusTracking) {
    m_gga.quality = 0;
    m_gga.satellites = tracking.GetSatelliteCount();
  } else {
    m_gga.quality = status == kStatusFix ? 1 : 0;
  }
  Geo_AppendLogLine(L"OnNewGPSStatus", L"nq.log");
}

void CGPServer::OnDifferentialState(int state, const Geo_string& /*text*/) {
  std::lock_guard<Geo_Lock> lock(m_rtcLock);
  m_rtc.differentialState = state;
  m_rtcReady.set();
}

// OnVrsLink writes the same field, so the later event wins.
void CGPServer::OnCorrectionSource(int source, const Geo_string& /*text*/) {
  std::lock_guard<Geo_Lock> lock(m_rtcLock);
  m_rtc.correctionSource = source;
  m_rtcReady.set();
}

// The link state stored here also steers other code: OnNewPosition refreshes the counter and
// VrsWatchdogThread looks for a stall only while it is 1.
void CGPServer::OnVrsLink(int source, int linkState) {
  std::lock_guard<Geo_Lock> lock(m_rtcLock);
  m_rtc.correctionSource = source;
  m_rtc.vrsLinkState = linkState;
  m_rtcReady.set();
}
