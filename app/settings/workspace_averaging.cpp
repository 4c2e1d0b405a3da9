// The averaging worker's side of the workspace: it lives from construction
// to destruction, across any number of projects, and is woken by
// StartAveraging.

#include "workspace_mgr.h"

void CWorkspaceMgr::StartAveraging(HWND target, int sampleCount, bool geodetic) {
  if (!m_open) return;
  m_averageWindow = target;
  m_averageSamples = sampleCount;
  m_averageGeodetic = geodetic;
  m_averageEvent.set();
}

std::uint32_t CWorkspaceMgr::AverageLoop(void* argument) {
  auto* self = static_cast<CWorkspaceMgr*>(argument);
  while (!self->m_stop) self->m_averageEvent.wait();
  return 0;
}
