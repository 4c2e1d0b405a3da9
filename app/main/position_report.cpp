/*
 * Turns the current GGA and RMC data into a report and queues it for the server. PositionReport
 * first tests the login, the view, the receiver and the fix, then whether the position has moved
 * since the last report. MakePositionReport scales the values to integers, and SendPositionReport
 * queues the frame.
 */
#include "main/position_report.h"

#include <cmath>

#include "comm_message_types.h"
#include "geo_datetime.h"
#include "main/main_frame.h"
#include "settings/global_data.h"
#include "upload/server_frames.h"
#include "view/kel_mapper_view.h"

namespace {

// The low bits of `value` truncated towards zero, as two's complement. A
// value no 64-bit integer holds (no receiver sends one) gives 0 rather than
// an undefined conversion.
std::uint64_t TruncatedBits(double value) {
  // Just under 2^63, about 9.22e18, so what passes the test fits the cast.
  constexpr double kLimit = 9.2e18;
  if (!std::isfinite(value) || std::fabs(value) >= kLimit) return 0;
  return static_cast<std::uint64_t>(static_cast<std::int64_t>(value));
}

}  // namespace

Comm_PosOrReport MakePositionReport(std::uint16_t terminalId, const CDataGPGGA& gga,
                                    const CDataGPRMC& rmc) {
  Comm_PosOrReport report;
  report.terminalId = terminalId;
  report.longitude = static_cast<std::uint32_t>(TruncatedBits(gga.longitude * 1000000));
  report.latitude = static_cast<std::uint32_t>(TruncatedBits(gga.latitude * 1000000));
  // Only the low 16 bits are kept: 12.5 knots gives 1250.
  report.speed = static_cast<std::uint16_t>(TruncatedBits(rmc.speed * 100));
  report.course = static_cast<std::uint16_t>(TruncatedBits(rmc.course * 100));
  report.fixTime =
      Geo_DateToSeconds(rmc.year, rmc.month, rmc.day, rmc.hour, rmc.minute, rmc.second);
  return report;
}

void CMainFrame::PositionReport() {
  CGlobalData* global = CGlobalData::GetInstance();
  CKel_MapperView* view = GetView();
  if (!m_mapComm.isLog() || !view || !view->IsReady() || !m_bGnssOpen || !global->HasFix()) return;
  const CDataGPRMC rmc = global->GetRmc();
  const CDataGPGGA gga = global->GetGga();
  if (!view->MovedSinceLastReport(gga.longitude, gga.latitude)) return;
  SendPositionReport(MakePositionReport(m_mapComm.getID(), gga, rmc));
  // Committed only after queueing, so a tick that returns early leaves the reference position for
  // the next move test unchanged.
  view->CommitReportedPosition();
}

void CMainFrame::SendPositionReport(const Comm_PosOrReport& report) {
  QueueServerFrame(m_mapComm, kCommServerId, kMsgPosOrReport, report);
}
