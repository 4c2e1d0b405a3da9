/*
 * Keeps an ordered list of child layers and passes drawing, selection, measuring and storing on to
 * them. The drawing entry points find a cache and end in DrawEachChild, which applies the group's
 * scale range and visits the visible children in order. Lists grow through Accepts, both in
 * AddLayer and in Load, and the recursive walks rely on it to keep the tree free of loops.
 */
#include "layers/gis_group_layer.h"

#include <algorithm>

#include "core/gis_class_registry.h"
#include "core/stream_io.h"
#include "layers/layer_cache_drawing.h"
#include "layers/layer_scale_range.h"

namespace korvath_map {

namespace {

// Draw gives its children a cache of their own over the base image,
// whatever the display's back colour.
constexpr COLORREF kWhite = 0xFFFFFF;

// The group behind a layer, when the layer is one; only this class answers
// the name.
Gis_ObjPtr<Gis_GroupLayer> GroupOf(ITF_Layer* layer) {
  Gis_ObjPtr<Gis_GroupLayer> group;
  group.QueryFrom(layer, L"Gis_GroupLayer");
  return group;
}

using Children = std::vector<Gis_ObjPtr<ITF_Layer>>;

Children::iterator Find(Children& children, ITF_Layer* layer) {
  return std::find_if(children.begin(), children.end(),
                      [layer](const Gis_ObjPtr<ITF_Layer>& child) { return child.get() == layer; });
}

template <class Ask>
int32_t SumOverSelectable(const Children& children, Ask ask) {
  int32_t sum = 0;
  for (const auto& child : children)
    if (child->IsVisible() && child->IsSelectable()) sum += ask(child.get());
  return sum;
}

}  // namespace

// The order of fields is the record format, and Load reads them back in the same order. The child
// count goes ahead of the children because Load needs it to know how many object records follow.
uint32_t Gis_GroupLayer::Save(ITF_StreamX* stream, Gis_PersistContext* context) {
  if (!stream) return 0;
  StreamSpan span(stream);
  WriteF64(stream, m_scaleRange.minScale);
  WriteF64(stream, m_scaleRange.maxScale);
  WriteLayerProperties(stream, m_properties);
  WriteU32(stream, static_cast<uint32_t>(m_children.size()));
  for (const auto& child : m_children) child->SaveObject(stream, context);
  return span.Moved();
}

// A record cut short before its children changes nothing; the bytes it had
// are still consumed. Children that were read whole are kept.
uint32_t Gis_GroupLayer::Load(ITF_StreamX* stream, Gis_PersistContext* context) {
  if (!stream) return 0;
  StreamSpan span(stream);
  double minScale = 0, maxScale = 0;
  LayerProperties properties;
  uint32_t count = 0;
  // The reads stop at the first failure, and everything goes into locals, so the group is still
  // unchanged when this returns early.
  if (!ReadF64(stream, minScale) || !ReadF64(stream, maxScale) ||
      !ReadLayerProperties(stream, properties) || !ReadU32(stream, count))
    return span.Moved();
  // Old children go only once the fixed part has been read whole; the loaded ones replace them and
  // are not appended.
  RemoveAllLayers();
  m_scaleRange = {minScale, maxScale};
  m_properties = properties;

  // While this is set, a nested group whose record refers back to this group refuses it as a
  // child. Holds could not tell yet, because the nested group joins m_children only after its own
  // record is read.
  m_reading = true;
  for (uint32_t i = 0; i < count; ++i) {
    Gis_ObjPtr<ITF_Obj> loaded;
    LoadObject(stream, &loaded, context);
    // Records carry no length: after one that gives no object nothing
    // later can be found again.
    if (!loaded) break;
    Gis_ObjPtr<ITF_Layer> layer;
    // An object that is no layer, or one that Accepts refuses, is dropped and the loop goes on to
    // the next record.
    if (layer.QueryFrom(loaded.get(), L"ITF_Layer") && Accepts(layer.get()))
      m_children.push_back(layer);
  }
  m_reading = false;
  return span.Moved();
}

// The result is that of the last child drawn, not a summary: children answering kDrawOutOfScale
// and then kDrawn give kDrawn. With no visible child it is kDrawn. A cancelled child ends the
// loop, so kDrawCancelled is never overwritten by a later one.
template <class DrawStep>
int32_t Gis_GroupLayer::DrawEachChild(ITF_DisplayCache* cache, DrawStep draw) {
  if (m_scaleRange.Excludes(CacheDisplayScale(cache))) return kDrawOutOfScale;
  // Each child held for its visit, whatever its drawing does to the list.
  const Children children = m_children;
  int32_t result = kDrawn;
  for (const auto& child : children) {
    if (!child->IsVisible()) continue;
    result = draw(child.get());
    if (result == kDrawCancelled) break;
  }
  return result;
}

int32_t Gis_GroupLayer::DrawChildren(ITF_DisplayCache* cache, int32_t cacheId,
                                     const Gis_EnvelopeRect* extent, ITF_TrackCancel* cancel) {
  // Visibility is tested here and not in DrawEachChild, because selection drawing shares that loop
  // and must also work for a hidden group.
  if (!m_properties.visible) return kDrawHidden;
  return DrawEachChild(
      cache, [&](ITF_Layer* child) { return child->DrawToCache(cache, cacheId, extent, cancel); });
}

int32_t Gis_GroupLayer::DrawToCache(ITF_DisplayCache* cache, int32_t cacheId,
                                    const Gis_EnvelopeRect* extent, ITF_TrackCancel* cancel) {
  if (!cache) return kDrawNoTarget;
  return DrawChildren(cache, cacheId, extent, cancel);
}

int32_t Gis_GroupLayer::Draw(ITF_Display* display, const Gis_EnvelopeRect* extent,
                             ITF_TrackCancel* cancel) {
  if (!display) return kDrawNoTarget;
  // Tested early so that a hidden group does not set up a temporary cache.
  if (!m_properties.visible) return kDrawHidden;
  Gis_ObjPtr<ITF_DisplayCache> cache = CacheOf(display);
  if (!cache) return kDrawNoTarget;
  return DrawInTemporaryCache(cache.get(), kWhite, [&](ITF_DisplayCache* temporary, int32_t id) {
    return DrawChildren(temporary, id, extent, cancel);
  });
}

int32_t Gis_GroupLayer::DrawInCache(ITF_Display* display, int32_t cacheId,
                                    const Gis_EnvelopeRect* extent, ITF_TrackCancel* cancel) {
  if (!display) return kDrawNoTarget;
  if (!m_properties.visible) return kDrawHidden;
  return DrawInCacheOrTemporary(display, cacheId, [&](ITF_DisplayCache* cache, int32_t id) {
    return DrawChildren(cache, id, extent, cancel);
  });
}

// The selection of a hidden group is highlighted too.
int32_t Gis_GroupLayer::DrawSelectionToCache(ITF_DisplayCache* cache, int32_t cacheId,
                                             const Gis_EnvelopeRect* extent,
                                             ITF_TrackCancel* cancel) {
  if (!cache) return kDrawNoTarget;
  return DrawEachChild(cache, [&](ITF_Layer* child) {
    return child->DrawSelectionToCache(cache, cacheId, extent, cancel);
  });
}

int Gis_GroupLayer::GetExtent(Gis_EnvelopeRect* out) {
  if (!out) return 0;
  bool found = false;
  Gis_EnvelopeRect all{};
  for (const auto& child : m_children) {
    Gis_EnvelopeRect one{};
    if (!child->GetExtent(&one)) continue;
    // The first extent is taken as it is; merging it into the zeroed rectangle would stretch the
    // result to the origin.
    if (!found) {
      all = one;
      found = true;
      continue;
    }
    // Top is the larger y. Left 0, top 10, right 5, bottom 0 joined with left 3, top 8, right 9,
    // bottom -2 gives left 0, top 10, right 9, bottom -2.
    all.left = std::min(all.left, one.left);
    all.top = std::max(all.top, one.top);
    all.right = std::max(all.right, one.right);
    all.bottom = std::min(all.bottom, one.bottom);
  }
  // Without a child that has an extent, `out` keeps what the caller had in it.
  if (found) *out = all;
  return found ? 1 : 0;
}

int Gis_GroupLayer::GetScaleFactor(double* out) {
  if (!out) return 0;
  *out = m_scaleFactor;
  return 1;
}

int32_t Gis_GroupLayer::SelectByEnvelope(const Gis_EnvelopeRect* envelope, int32_t unused,
                                         uint8_t append) {
  return SumOverSelectable(m_children, [&](ITF_Layer* child) {
    return child->SelectByEnvelope(envelope, unused, append);
  });
}

int32_t Gis_GroupLayer::SubtractSelectEnvelope(const Gis_EnvelopeRect* envelope, int32_t unused) {
  return SumOverSelectable(m_children, [&](ITF_Layer* child) {
    return child->SubtractSelectEnvelope(envelope, unused);
  });
}

int32_t Gis_GroupLayer::GetSelectionCount() {
  int32_t sum = 0;
  for (const auto& child : m_children) sum += child->GetSelectionCount();
  return sum;
}

void Gis_GroupLayer::ClearSelection() {
  for (const auto& child : m_children) child->ClearSelection();
}

// Recursion ends because no group holds itself; a loop in the tree would make it run forever.
bool Gis_GroupLayer::Holds(ITF_Layer* layer) {
  if (layer == this) return true;
  for (const auto& child : m_children) {
    if (child.get() == layer) return true;
    Gis_ObjPtr<Gis_GroupLayer> group = GroupOf(child.get());
    if (group && group->Holds(layer)) return true;
  }
  return false;
}

// A group read around this one is not yet known to hold it, hence the mark.
bool Gis_GroupLayer::Accepts(ITF_Layer* layer) {
  // Only direct children are compared, so a layer already inside a nested group can still be added
  // here.
  if (!layer || Find(m_children, layer) != m_children.end()) return false;
  Gis_ObjPtr<Gis_GroupLayer> group = GroupOf(layer);
  // If A holds B, adding A to B asks A->Holds(B), which is true, so A is refused. Adding a group
  // to itself is refused the same way, as Holds begins by comparing the group with itself.
  return !group || (!group->m_reading && !group->Holds(this));
}

int Gis_GroupLayer::AddLayer(ITF_Layer* layer) {
  if (!Accepts(layer)) return 0;
  // Must come before the insertion, which ends the empty state. A group that was emptied takes
  // both values anew from the next layer added.
  if (m_children.empty()) {
    m_mapUnits = layer->GetMapUnits();
    layer->GetScaleFactor(&m_scaleFactor);
  }
  m_children.emplace_back(layer);
  return 1;
}

int Gis_GroupLayer::RemoveLayerAt(int32_t index) {
  if (index < 0 || index >= GetLayerCount()) return 0;
  m_children.erase(m_children.begin() + index);
  return 1;
}

// Depth first: a nested group is searched before the next child.
int Gis_GroupLayer::RemoveLayer(ITF_Layer* layer) {
  if (!layer) return 0;
  for (auto at = m_children.begin(); at != m_children.end(); ++at) {
    // Returns right after the erase, which invalidates the iterator; only the first occurrence
    // found is removed.
    if (at->get() == layer) {
      m_children.erase(at);
      return 1;
    }
    Gis_ObjPtr<Gis_GroupLayer> group = GroupOf(at->get());
    if (group && group->RemoveLayer(layer)) return 1;
  }
  return 0;
}

// On success the caller receives a reference of its own and has to release it.
int Gis_GroupLayer::GetLayer(ITF_Layer** out, int32_t index) {
  if (!out || index < 0 || index >= GetLayerCount()) return 0;
  *out = m_children[index].get();
  (*out)->AddRef();
  return 1;
}

int Gis_GroupLayer::MoveLayer(ITF_Layer* layer, int32_t index) {
  if (!layer || index < 0 || index >= GetLayerCount()) return 0;
  auto at = Find(m_children, layer);
  if (at == m_children.end()) return 0;
  // Holds the layer across the erase, which may drop the last other reference to it.
  Gis_ObjPtr<ITF_Layer> moved = *at;
  m_children.erase(at);
  // The index is the place in the finished list. Moving A to 2 in A, B, C first leaves B, C, and
  // inserting at 2 then gives B, C, A.
  m_children.insert(m_children.begin() + index, moved);
  return 1;
}

int Gis_GroupLayer::RemoveAllLayers() {
  m_children.clear();
  return 0;
}

int32_t Gis_GroupLayer::GetTotalLayerCount() {
  int32_t total = 0;
  for (const auto& child : m_children) {
    Gis_ObjPtr<Gis_GroupLayer> group = GroupOf(child.get());
    // A group counts itself as well as its content: one plain layer beside a group of two layers
    // gives 1 + (1 + 2) = 4.
    total += 1 + (group ? group->GetTotalLayerCount() : 0);
  }
  return total;
}

}  // namespace korvath_map

GIS_REGISTER_CLASS(Gis_GroupLayer)
