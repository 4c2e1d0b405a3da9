#pragma once
// A layer of layers (vector, raster, web tile or further groups), drawn,
// measured, selected and stored as one. Children are drawn in list order,
// so the last child lies on top; each child is held by one reference.
//
// A group never holds itself, at any depth: a child that is the group, or
// a group holding it, or a group whose record is still being read around
// this one, is refused. Drawing and counting walk the tree and would
// otherwise never end.
//
// The group record (the body of its object record, little-endian):
//   minimum scale  f64
//   maximum scale  f64
//   properties     the layer properties (layer_properties.h)
//   child count    u32
//   children       one object record each, in list order, sharing the
//                  save's persist context
// Map units and the scale factor are not stored: they come from the first
// child added to an empty group, and children read from a record leave
// them as they are.

#include <vector>

#include "core/gis_persistent.h"
#include "layers/gis_layer_with_properties.h"
#include "layers/gis_layer_with_scale_range.h"

namespace korvath_map {

class Gis_GroupLayer final
    : public Gis_Persistent<Gis_GroupLayer,
                            Gis_LayerWithScaleRange<Gis_LayerWithProperties<ITF_GroupLayer>>> {
 public:
  static constexpr const wchar_t* kClassName = L"Gis_GroupLayer";
  static constexpr const wchar_t* kNames[] = {L"ITF_Obj",   L"ITF_Persist",    L"Gis_Persist",
                                              L"ITF_Layer", L"ITF_GroupLayer", L"Gis_GroupLayer"};
  static constexpr const wchar_t* kDefaultName = L"<GroupLayer>";

  Gis_GroupLayer() { m_properties.name = kDefaultName; }

  int Clone(ITF_Obj**) override { return 0; }  // layers are not copied
  uint32_t Save(ITF_StreamX* stream, Gis_PersistContext* context) override;
  uint32_t Load(ITF_StreamX* stream, Gis_PersistContext* context) override;

  int32_t DrawInCache(ITF_Display* display, int32_t cacheId, const Gis_EnvelopeRect* extent,
                      ITF_TrackCancel* cancel) override;
  int32_t Draw(ITF_Display* display, const Gis_EnvelopeRect* extent,
               ITF_TrackCancel* cancel) override;
  int32_t DrawToCache(ITF_DisplayCache* cache, int32_t cacheId, const Gis_EnvelopeRect* extent,
                      ITF_TrackCancel* cancel) override;
  int32_t DrawSelectionToCache(ITF_DisplayCache* cache, int32_t cacheId,
                               const Gis_EnvelopeRect* extent, ITF_TrackCancel* cancel) override;
  int GetExtent(Gis_EnvelopeRect* out) override;
  int32_t GetMapUnits() override { return m_mapUnits; }
  int GetScaleFactor(double* out) override;

  // Over the visible, selectable children: the sum of their counts.
  int32_t SelectByEnvelope(const Gis_EnvelopeRect* envelope, int32_t unused,
                           uint8_t append) override;
  int32_t SetSelectEnvelope(const Gis_EnvelopeRect*) override { return 0; }
  int32_t SubtractSelectEnvelope(const Gis_EnvelopeRect* envelope, int32_t unused) override;
  // Over every child, hidden ones too.
  int32_t GetSelectionCount() override;
  void ClearSelection() override;

  int AddLayer(ITF_Layer* layer) override;
  int RemoveLayerAt(int32_t index) override;
  int RemoveLayer(ITF_Layer* layer) override;
  int GetLayer(ITF_Layer** out, int32_t index) override;
  int MoveLayer(ITF_Layer* layer, int32_t index) override;
  int RemoveAllLayers() override;
  int32_t GetLayerCount() override { return static_cast<int32_t>(m_children.size()); }
  int32_t GetTotalLayerCount() override;

 private:
  // Whether this group is `layer` or holds it somewhere below.
  bool Holds(ITF_Layer* layer);
  // A child may join: not null, not a direct child yet, and no loop.
  bool Accepts(ITF_Layer* layer);
  // The visible children's drawings into one cache, in list order; a
  // cancelled child ends the visit.
  template <class DrawStep>
  int32_t DrawEachChild(ITF_DisplayCache* cache, DrawStep draw);
  int32_t DrawChildren(ITF_DisplayCache* cache, int32_t cacheId, const Gis_EnvelopeRect* extent,
                       ITF_TrackCancel* cancel);

  std::vector<Gis_ObjPtr<ITF_Layer>> m_children;
  int32_t m_mapUnits = 1;      // the first child's, once there was one
  double m_scaleFactor = 0.0;  // likewise
  bool m_reading = false;      // inside Load: a child record may refer back here
};

}  // namespace korvath_map
