#pragma once
// The common part of every editable layer: its name, visible and
// selectable flags and two values kept for the caller, the layer's common
// record, the drawing protocol with the display's caches, and the edit
// interface through which the map steps its history.
//
// A derived class says what it draws and what it selects, keeps its scale
// range and its record's own body, and gets its ITF_Obj slots as
//   class Gis_X final : public Gis_Persistent<Gis_X, Gis_X's base> {...}
// with `kNames` entries giving part 0 for the layer and part 1 for the edit
// interface.
//
// The record's body: the layer properties (layer_properties.h), then the
// class body, what SaveExtra writes.

#include "layers/gis_layer_with_properties.h"

namespace korvath_map {

class Gis_CustomEditLayer : public Gis_LayerWithProperties<ITF_Layer>, public ITF_EditLayer {
 public:
  using Parts = Gis_Parts<ITF_Layer, ITF_EditLayer>;

  static constexpr const wchar_t* kDefaultName = L"<Layer>";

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

  void SetScaleRange(double minScale, double maxScale) override {
    SetScaleRangeImpl(minScale, maxScale);
  }
  void GetScaleRange(double* minScale, double* maxScale) override {
    GetScaleRangeImpl(minScale, maxScale);
  }

  // No edit step is taken here; a layer that keeps edits answers them.
  int32_t BeginOperation() override { return 0; }
  int32_t CanUndo() override { return 0; }
  int32_t CanRedo() override { return 0; }
  int32_t Undo() override { return 0; }
  int32_t Redo() override { return 0; }
  int32_t DiscardEdits() override { return 0; }
  int32_t SaveEdits() override { return 0; }
  int32_t IsModified() override { return 0; }

 protected:
  Gis_CustomEditLayer() { m_properties.name = kDefaultName; }
  virtual ~Gis_CustomEditLayer() = default;

  // The class body after the common record; bytes written or read.
  virtual uint32_t SaveExtra(ITF_StreamX* stream, Gis_PersistContext* context) = 0;
  virtual uint32_t LoadExtra(ITF_StreamX* stream, Gis_PersistContext* context) = 0;
  // The layer's own drawing into a cache, and the highlight of its
  // selection; draw results.
  virtual int32_t DrawContent(Gis_ObjPtr<ITF_DisplayCache> cache, int32_t cacheId,
                              const Gis_EnvelopeRect* extent,
                              Gis_ObjPtr<ITF_TrackCancel> cancel) = 0;
  virtual int32_t DrawSelectionContent(Gis_ObjPtr<ITF_DisplayCache> cache, int32_t cacheId,
                                       const Gis_EnvelopeRect* extent,
                                       Gis_ObjPtr<ITF_TrackCancel> cancel) = 0;
  virtual void SetScaleRangeImpl(double minScale, double maxScale) = 0;
  virtual void GetScaleRangeImpl(double* minScale, double* maxScale) = 0;

 private:
  int32_t DrawChecked(Gis_ObjPtr<ITF_DisplayCache> cache, int32_t cacheId,
                      const Gis_EnvelopeRect* extent, Gis_ObjPtr<ITF_TrackCancel> cancel);
  bool OutsideScaleRange(ITF_DisplayCache* cache);
};

}  // namespace korvath_map
