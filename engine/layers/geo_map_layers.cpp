// The map's layer list: adding, finding, moving and removing top-level
// layers, the counts, the full extent, and selection over the layers.

#include <algorithm>
#include <cmath>
#include <cwchar>

#include "layers/gis_geo_map.h"
#include "layers/layer_tree.h"

namespace korvath_map {

namespace {

// The name the program gives its online base map, which the full extent
// leaves out (its extent is the whole world).
constexpr const wchar_t* kOnlineBaseMap = L"网络底图";

bool CountsForFullExtent(ITF_Layer* layer, Gis_EnvelopeRect& extent) {
  const wchar_t* name = layer->GetName();
  return layer->IsVisible() && !(name && std::wcsstr(name, kOnlineBaseMap)) &&
         layer->GetExtent(&extent);
}

void Merge(Gis_EnvelopeRect& into, const Gis_EnvelopeRect& more) {
  into.left = std::min(into.left, more.left);
  into.right = std::max(into.right, more.right);
  into.top = std::max(into.top, more.top);
  into.bottom = std::min(into.bottom, more.bottom);
}

// 5 % on each side, each margin taken from the sides as already widened,
// so the right and top margins are a little larger.
void Widen(Gis_EnvelopeRect& e) {
  constexpr double kMargin = 0.05;
  e.left -= std::fabs(e.right - e.left) * kMargin;
  e.right += std::fabs(e.right - e.left) * kMargin;
  e.bottom -= std::fabs(e.bottom - e.top) * kMargin;
  e.top += std::fabs(e.bottom - e.top) * kMargin;
}

// Matches the list entries that hold `layer`.
auto Is(ITF_Layer* layer) {
  return [layer](const Gis_ObjPtr<ITF_Layer>& held) { return held.get() == layer; };
}

Gis_EnvelopeRect Normalised(const Gis_EnvelopeRect& e) {
  return {std::min(e.left, e.right), std::max(e.top, e.bottom), std::max(e.left, e.right),
          std::min(e.top, e.bottom)};
}

}  // namespace

bool Gis_GeoMap::Holds(ITF_Layer* layer) const {
  return std::any_of(m_layers.begin(), m_layers.end(), Is(layer));
}

// An edit layer is brought in line with the history before the units are
// compared, so a layer refused for its units has had those calls too.
int Gis_GeoMap::AddLayer(Gis_ObjPtr<ITF_Layer> layer) {
  if (!layer || Holds(layer.get())) return 0;
  Join(layer.get());
  Gis_ObjPtr<ITF_DisplayTrans> trans = Trans();
  if (!trans || trans->GetMapUnits() != layer->GetMapUnits()) return 0;
  if (m_layers.empty()) trans->SetScale(&kStartScale);
  m_layers.insert(m_layers.begin(), layer);
  return 1;
}

// Emptying the list here, unlike RemoveLayer, starts a fresh history.
int Gis_GeoMap::RemoveLayerAt(uint32_t index) {
  if (index >= m_layers.size()) return 0;
  m_layers.erase(m_layers.begin() + index);
  if (m_layers.empty()) m_history.Restart(MapEditHistory::kFreshStart);
  return 1;
}

// A top-level entry goes with every entry holding it; else the groups are
// searched, each through its own nested groups, in list order.
int Gis_GeoMap::RemoveLayer(Gis_ObjPtr<ITF_Layer> layer) {
  if (!layer) return 0;
  const size_t count = m_layers.size();
  for (size_t i = 0; i < count; ++i) {
    if (m_layers[i].get() == layer.get()) {
      std::erase_if(m_layers, Is(layer.get()));
      return 1;
    }
    Gis_ObjPtr<ITF_GroupLayer> group = GroupOf(m_layers[i].get());
    if (group && group->RemoveLayer(layer.get())) return 1;
  }
  return 0;
}

int Gis_GeoMap::ClearLayers() {
  while (!m_layers.empty()) RemoveLayerAt(0);
  return 1;
}

// Top-level edit layers only: a group flushes its own.
int Gis_GeoMap::FlushEditLayers() {
  for (const Gis_ObjPtr<ITF_Layer>& layer : m_layers) {
    Gis_ObjPtr<ITF_EditLayer> edit;
    if (edit.QueryFrom(layer.get(), L"ITF_EditLayer")) edit->Flush();
  }
  return 1;
}

uint32_t Gis_GeoMap::GetAllLayerCount() {
  uint32_t count = GetLayerCount();
  for (const Gis_ObjPtr<ITF_Layer>& layer : m_layers)
    if (Gis_ObjPtr<ITF_GroupLayer> group = GroupOf(layer.get()))
      count += static_cast<uint32_t>(group->GetTotalLayerCount());
  return count;
}

// Exact, whole and case-sensitive; groups are not searched.
int Gis_GeoMap::GetLayerByName(Gis_ObjPtr<ITF_Layer>* out, const wchar_t* name) {
  if (!out) return 0;
  *out = nullptr;
  if (!name) return 0;
  for (const Gis_ObjPtr<ITF_Layer>& layer : m_layers) {
    const wchar_t* own = layer->GetName();
    if (own && std::wcscmp(own, name) == 0) {
      *out = layer;
      return 1;
    }
  }
  return 0;
}

int Gis_GeoMap::GetLayer(Gis_ObjPtr<ITF_Layer>* out, uint32_t index) {
  if (!out) return 0;
  *out = nullptr;
  if (index >= m_layers.size()) return 0;
  *out = m_layers[index];
  return 1;
}

// Afterwards the layer stands at `index`, once.
int Gis_GeoMap::MoveLayer(Gis_ObjPtr<ITF_Layer> layer, uint32_t index) {
  if (!layer || index >= m_layers.size()) return 0;
  const auto at = std::find_if(m_layers.begin(), m_layers.end(), Is(layer.get()));
  if (at == m_layers.end()) return 0;
  if (static_cast<uint32_t>(at - m_layers.begin()) == index) return 1;
  std::erase_if(m_layers, Is(layer.get()));
  m_layers.insert(m_layers.begin() + std::min<size_t>(index, m_layers.size()), layer);
  return 1;
}

// The union of the visible layers' extents, widened; 0 with `out` as it
// was when no layer gives one.
int Gis_GeoMap::GetFullExtent(Gis_EnvelopeRect* out) {
  if (!out) return 0;
  bool found = false;
  Gis_EnvelopeRect full{}, one{};
  for (const Gis_ObjPtr<ITF_Layer>& layer : m_layers) {
    if (!CountsForFullExtent(layer.get(), one)) continue;
    if (found) {
      Merge(full, one);
    } else {
      full = one;
      found = true;
    }
  }
  if (!found) return 0;
  Widen(full);
  *out = full;
  return 1;
}

template <class Select>
int32_t Gis_GeoMap::SumOverSelectable(Select select) {
  int32_t sum = 0;
  for (const Gis_ObjPtr<ITF_Layer>& layer : m_layers)
    if (layer->IsVisible() && layer->IsSelectable()) sum += select(layer.get());
  return sum;
}

int32_t Gis_GeoMap::SetSelectEnvelope(const Gis_EnvelopeRect* envelope) {
  if (!envelope) return 0;
  const Gis_EnvelopeRect e = Normalised(*envelope);
  return SumOverSelectable([&](ITF_Layer* layer) { return layer->SetSelectEnvelope(&e); });
}

int32_t Gis_GeoMap::SelectByEnvelope(const Gis_EnvelopeRect* envelope, int32_t unused,
                                     uint8_t append) {
  if (!envelope) return 0;
  const Gis_EnvelopeRect e = Normalised(*envelope);
  return SumOverSelectable(
      [&](ITF_Layer* layer) { return layer->SelectByEnvelope(&e, unused, append); });
}

int32_t Gis_GeoMap::SubtractSelectEnvelope(const Gis_EnvelopeRect* envelope, int32_t unused) {
  if (!envelope) return 0;
  const Gis_EnvelopeRect e = Normalised(*envelope);
  return SumOverSelectable(
      [&](ITF_Layer* layer) { return layer->SubtractSelectEnvelope(&e, unused); });
}

// Hidden and unselectable layers too.
int Gis_GeoMap::ClearSelection() {
  for (const Gis_ObjPtr<ITF_Layer>& layer : m_layers) layer->ClearSelection();
  return 1;
}

}  // namespace korvath_map
