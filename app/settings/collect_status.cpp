#include "collect_status.h"

void CCollectStatus::Reset() {
  m_mode = kCollectGnss;
  m_collecting = false;
  m_inserting = false;
  m_sketches.clear();
}

void CCollectStatus::AddSketch(const Geo_string& layer) { m_sketches.try_emplace(layer); }

void CCollectStatus::RemoveSketch(const Geo_string& layer) { m_sketches.erase(layer); }

void CCollectStatus::AddVertex(const Geo_string& layer, const SketchVertex& vertex) {
  const auto found = m_sketches.find(layer);
  if (found != m_sketches.end()) found->second.push_back(vertex);
}

bool CCollectStatus::AllSketchesEmpty() const {
  for (const auto& [name, vertices] : m_sketches) {
    if (!vertices.empty()) return false;
  }
  return true;
}

std::vector<SketchVertex> CCollectStatus::GetSketch(const Geo_string& layer) const {
  const auto found = m_sketches.find(layer);
  return found == m_sketches.end() ? std::vector<SketchVertex>() : found->second;
}
