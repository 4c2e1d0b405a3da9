#include "collect_status.h"

#include "layer_geom_kind.h"

namespace {

constexpr const wchar_t* kStatusTexts[CCollectStatus::kStatusTextCount] = {
    L" 状态: 点采集中    ", L" 状态: 点采集中.   ", L" 状态: 点采集中..  ", L" 状态: 点采集中... ",
    L" 状态: 线插点中    ", L" 状态: 线插点中.   ", L" 状态: 线插点中..  ", L" 状态: 线插点中... ",
    L" 状态: 线采集中    ", L" 状态: 线采集中.   ", L" 状态: 线采集中..  ", L" 状态: 线采集中... ",
    L" 状态: 面插点中    ", L" 状态: 面插点中.   ", L" 状态: 面插点中..  ", L" 状态: 面插点中... ",
    L" 状态: 面采集中    ", L" 状态: 面采集中.   ", L" 状态: 面采集中..  ", L" 状态: 面采集中... ",
};

// First texts of each state.
constexpr int kPointTexts = 0;
constexpr int kLineInsertTexts = 4;
constexpr int kLineTexts = 8;
constexpr int kAreaInsertTexts = 12;
constexpr int kAreaTexts = 16;

}  // namespace

void CCollectStatus::Clear() {
  m_mode = kCollectGnss;
  m_collecting = false;
  m_busy = false;
  m_inserting = false;
  m_sampleCount = 0;
  m_animationCounter = 0;
  m_sketches.clear();
}

void CCollectStatus::AddSketch(const Geo_string& layer) { m_sketches.try_emplace(layer); }

void CCollectStatus::RemoveSketch(const Geo_string& layer) { m_sketches.erase(layer); }

void CCollectStatus::AddVertex(const Geo_string& layer, const SketchVertex& vertex) {
  const auto found = m_sketches.find(layer);
  if (found != m_sketches.end()) found->second.push_back(vertex);
}

void CCollectStatus::RemoveLastVertex(const Geo_string& layer) {
  const auto found = m_sketches.find(layer);
  if (found != m_sketches.end() && !found->second.empty()) found->second.pop_back();
}

void CCollectStatus::ClearSketch(const Geo_string& layer) {
  const auto found = m_sketches.find(layer);
  if (found != m_sketches.end()) found->second.clear();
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

const std::vector<SketchVertex>* CCollectStatus::FindSketch(const Geo_string& layer) const {
  const auto found = m_sketches.find(layer);
  return found == m_sketches.end() ? nullptr : &found->second;
}

int CCollectStatus::GetVertexCount(const Geo_string& layer) const {
  const auto found = m_sketches.find(layer);
  return found == m_sketches.end() ? 0 : static_cast<int>(found->second.size());
}

void CCollectStatus::ListPendingSketches(std::vector<Geo_string>& names,
                                         std::vector<int>& counts) const {
  names.clear();
  counts.clear();
  for (const auto& [name, vertices] : m_sketches) {
    if (vertices.empty()) continue;
    names.push_back(name);
    counts.push_back(static_cast<int>(vertices.size()));
  }
}

Geo_string CCollectStatus::FormatStatusLine(int kind, const Geo_string& layer) {
  const int form = m_animationCounter % kStatusForms;
  ++m_animationCounter;
  Geo_string line;
  if (kind == kPointKind || kind == kMultiPointKind) {
    line.appendFormat(L" 均值点数: %d%ls", m_sampleCount, kStatusTexts[kPointTexts + form]);
  } else if (kind == kLineKind || kind == kAreaKind) {
    const bool lineLayer = kind == kLineKind;
    if (m_inserting) {
      const int texts = lineLayer ? kLineInsertTexts : kAreaInsertTexts;
      line.appendFormat(L" 均值点数: %d%ls", m_sampleCount, kStatusTexts[texts + form]);
    } else {
      const int texts = lineLayer ? kLineTexts : kAreaTexts;
      line.appendFormat(L" 采集点数: %d%ls", GetVertexCount(layer), kStatusTexts[texts + form]);
    }
  }
  return line;
}
