/*
 * Keeps the vertices collected for each work layer and words the banner line that reports on them.
 * A layer must be given a sketch before vertices can reach it; changes to a layer without one are
 * dropped silently. The banner line joins a count and a state: the state comes from the feature
 * kind's row, and a kind without one gets an empty line. The moving and the silent line share the
 * count, but only the moving one steps the animation.
 */
#include "settings/collect_status.h"

#include <string>

namespace {

// The state while the receiver sends nothing.
constexpr const wchar_t* kSilentStatusText = L" 状态: GPS无数据 ";

// The state's text in form `form`: dots grow while trailing blanks keep
// the width.
Geo_string StatusText(const wchar_t* state, int form) {
  // Form 1 gives one dot and three blanks. The form must lie between 0 and kStatusForms, since a
  // negative length would turn into a huge one in the conversion.
  Geo_string text = L" 状态: ";
  text += state;
  text += std::wstring(std::size_t(form), L'.');
  text += std::wstring(std::size_t(CCollectStatus::kStatusForms - form), L' ');
  return text;
}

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
  // pop_back on an empty vector is undefined, hence the second test.
  if (found != m_sketches.end() && !found->second.empty()) found->second.pop_back();
}

void CCollectStatus::ClearSketch(const Geo_string& layer) {
  const auto found = m_sketches.find(layer);
  // Only the vertices go; the layer keeps its sketch and can take new ones, unlike after
  // RemoveSketch.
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
  // Both lists are replaced, not extended, and the same index in each belongs to the same layer.
  names.clear();
  counts.clear();
  for (const auto& [name, vertices] : m_sketches) {
    if (vertices.empty()) continue;
    names.push_back(name);
    counts.push_back(static_cast<int>(vertices.size()));
  }
}

const wchar_t* CCollectStatus::StateText(FeatureKind kind) const {
  const FeatureKindRow& row = FeatureKindRowOf(kind);
  // A kind without a text for inserting falls back to its collecting text, which may itself be
  // null.
  return m_inserting && row.inserting ? row.inserting : row.collecting;
}

// Averaging counts its samples, a sketch its vertices.
Geo_string CCollectStatus::FormatCount(FeatureKind kind, const Geo_string& layer) const {
  Geo_string count;
  if (IsPointKind(kind) || m_inserting)
    count.appendFormat(L" 均值点数: %d", m_sampleCount);
  else
    count.appendFormat(L" 采集点数: %d", GetVertexCount(layer));
  return count;
}

Geo_string CCollectStatus::FormatStatusLine(FeatureKind kind, const Geo_string& layer) {
  const int form = m_animationCounter % kStatusForms;
  // Stepped after the form is taken, so calls run through forms 0, 1, 2, 3 and 0 again.
  ++m_animationCounter;
  const wchar_t* state = StateText(kind);
  if (!state) return Geo_string();
  return FormatCount(kind, layer) + StatusText(state, form);
}

Geo_string CCollectStatus::FormatSilentLine(FeatureKind kind, const Geo_string& layer) const {
  if (!StateText(kind)) return Geo_string();
  return FormatCount(kind, layer) + kSilentStatusText;
}
