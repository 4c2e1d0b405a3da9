// The averaging worker's side of the workspace: it lives from construction
// to destruction, across any number of projects, and is woken by
// StartAveraging. A run drops the first fix it sees (it may be old) and
// averages the new fixes after it.

#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "geo_mercator.h"
#include "settings/global_data.h"
#include "workspace/collect_messages.h"
#include "workspace/workspace_mgr.h"

namespace {

// Seconds a run may wait for its fixes beyond one per sample.
constexpr std::int64_t kTimeOutMargin = 5;

}  // namespace

void CWorkspaceMgr::StartAveraging(HWND target, int sampleCount, bool geodetic) {
  if (!m_open) return;
  {
    std::lock_guard lock(m_averageLock);
    m_averageRequest.window = target;
    m_averageRequest.samples = sampleCount;
    m_averageRequest.geodetic = geodetic;
  }
  m_averageEvent.set();
}

void CWorkspaceMgr::SetAverageClock(std::shared_ptr<AverageClock> clock) {
  std::lock_guard lock(m_averageLock);
  m_averageRequest.clock = std::move(clock);
}

std::uint32_t CWorkspaceMgr::AverageThreadProc(void* argument) {
  static_cast<CWorkspaceMgr*>(argument)->AverageLoop();
  return 0;
}

void CWorkspaceMgr::AverageLoop() {
  while (!m_stop) {
    m_averageEvent.wait();
    if (m_stop || !AverageRun()) return;
  }
}

bool CWorkspaceMgr::AverageRun() {
  AverageRequest request;
  {
    std::lock_guard lock(m_averageLock);
    request = m_averageRequest;
  }
  AverageClock& clock = *request.clock;
  clock.Start();
  // The run is complete with n + 1 samples, n + 1 taken as 16 bits: a count
  // of -1 (or 65535) ends the run with its second sample.
  const auto complete = static_cast<std::uint16_t>(static_cast<std::uint32_t>(request.samples) + 1);
  const std::int64_t timeOut = std::int64_t{request.samples} + kTimeOutMargin;
  std::vector<CDataGPGGA> samples;
  bool valid = true;
  for (;;) {
    if (m_stop) return false;
    const CDataGPGGA gga = CGlobalData::GetInstance()->GetGga();
    if (gga.quality == 0) {
      valid = false;
      break;
    }
    if (samples.empty()) {
      samples.push_back(gga);
      continue;
    }
    if (gga.second == samples.back().second) {
      if (std::trunc(std::fabs(clock.Elapsed())) > static_cast<double>(timeOut)) {
        valid = false;
        break;
      }
      clock.Pause();
      continue;
    }
    samples.push_back(gga);
    CGlobalData::GetInstance()->PlayPointSound();
    PostCollectProgress(request.window, static_cast<int>(samples.size()));
    if (samples.size() >= complete) break;
  }

  // Over this run's samples after the first only: a run that ended before
  // its second sample averages nothing and reports zeros.
  double lon = 0, lat = 0, h = 0;
  for (std::size_t i = 1; i < samples.size(); ++i) {
    lon += samples[i].longitude;
    lat += samples[i].latitude;
    h += samples[i].altitude;
  }
  if (samples.size() > 1) {
    const double share = 1.0 / static_cast<double>(samples.size() - 1);
    lon *= share;
    lat *= share;
    h *= share;
  }
  CollectPosition position;
  ProjectAverage(request, lon, lat, h, position.x, position.y, position.z);
  position.valid = valid ? 1 : 0;
  PostCollectPosition(request.window, position);
  return true;
}

void CWorkspaceMgr::ProjectAverage(const AverageRequest& request, double lon, double lat, double h,
                                   double& x, double& y, double& z) const {
  z = h;
  if (IsWebMapProject()) {
    LonLatToMercator(lon, lat, x, y);
  } else if (request.geodetic) {
    x = lon;
    y = lat;
  } else {
    GeoToPlane(lon, lat, h, x, y, z);
  }
}
