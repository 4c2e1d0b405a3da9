#include "settings/collect_status.h"

#include "settings/layer_geom_kind.h"

namespace {

constexpr const wchar_t* kStatusTexts[CCollectStatus::kStatusTextCount] = {
    L" 状态: 点采集中    ", L" 状态: 点采集中.   ", L" 状态: 点采集中..  ", L" 状态: 点采集中... ",
    L" 状态: 线插点中    ", L" 状态: 线插点中.   ", L" 状态: 线插点中..  ", L" 状态: 线插点中... ",
    L" 状态: 线采集中    ", L" 状态: 线采集中.   ", L" 状态: 线采集中..  ", L" 状态: 线采集中... ",
    L" 状态: 面插点中    ", L" 状态: 面插点中.   ", L" 状态: 面插点中..  ", L" 状态: 面插点中... ",
    L" 状态: 面采集中    ", L" 状态: 面采集中.   ", L" 状态: 面采集中..  ", L" 状态: 面采集中... ",
};

// The state while the receiver sends nothing.
constexpr const wchar_t* kSilentStatusText = L" 状态: GPS无数据 ";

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

int CCollectStatus::FirstStateText(int kind) const {
  if (kind == kPointKind || kind == kMultiPointKind) return kPointTexts;
  if (kind == kLineKind) return m_inserting ? kLineInsertTexts : kLineTexts;
  if (kind == kAreaKind) return m_inserting ? kAreaInsertTexts : kAreaTexts;
  return -1;
}

// Averaging counts its samples, a sketch its vertices.
Geo_string CCollectStatus::FormatCount(int kind, const Geo_string& layer) const {
  Geo_string count;
  if (kind == kPointKind || kind == kMultiPointKind || m_inserting)
    count.appendFormat(L" 均值点数: %d", m_sampleCount);
  else
    count.appendFormat(L" 采集点数: %d", GetVertexCount(layer));
  return count;
}

Geo_string CCollectStatus::FormatStatusLine(int kind, const Geo_string& layer) {
  const int form = m_animationCounter % kStatusForms;
  ++m_animationCounter;
  const int first = FirstStateText(kind);
  if (first < 0) return Geo_string();
  return FormatCount(kind, layer) + kStatusTexts[first + form];
}

Geo_string CCollectStatus::FormatSilentLine(int kind, const Geo_string& layer) const {
  if (FirstStateText(kind) < 0) return Geo_string();
  return FormatCount(kind, layer) + kSilentStatusText;
}
