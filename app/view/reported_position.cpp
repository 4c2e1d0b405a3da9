#include "reported_position.h"

#include <algorithm>
#include <cmath>

#include "geo_angles.h"

namespace {

constexpr double kMeanEarthRadius = 6371008.8;  // metres

}  // namespace

double SurfaceDistance(double longitude1, double latitude1, double longitude2, double latitude2) {
  // The haversine form keeps its precision at the few metres that matter.
  const double dLat = (latitude2 - latitude1) * kDegToRad;
  const double dLon = (longitude2 - longitude1) * kDegToRad;
  const double a = std::pow(std::sin(dLat / 2), 2) + std::cos(latitude1 * kDegToRad) *
                                                         std::cos(latitude2 * kDegToRad) *
                                                         std::pow(std::sin(dLon / 2), 2);
  return 2 * kMeanEarthRadius * std::asin(std::min(1.0, std::sqrt(a)));
}

bool CReportedPosition::MovedSince(double longitude, double latitude) {
  m_pending = {longitude, latitude};
  return !m_hasReported || SurfaceDistance(m_reported.longitude, m_reported.latitude, longitude,
                                           latitude) > kMinimumMove;
}

void CReportedPosition::Commit() {
  m_reported = m_pending;
  m_hasReported = true;
}
