/*
 * MovedSince stores every fix as pending, whatever it answers, and Commit makes the latest one the
 * base of the next comparison.
 */
#include "view/reported_position.h"

#include "geometry/measure_tool.h"

bool CReportedPosition::MovedSince(double longitude, double latitude) {
  m_pending = {longitude, latitude};
  const CMeasureTool::Points path = {{m_reported.longitude, m_reported.latitude, 0},
                                     {longitude, latitude, 0}};
  return CMeasureTool::PathLengthLonLat(path) > kMinimumMove;
}

void CReportedPosition::Commit() { m_reported = m_pending; }
