#pragma once
// The view part of a map object: the forms of ITF_ActiveView that take
// plain pointers, and the operations made of others (erasing, and the
// redraws that erase and then run a pass). It holds no data; the map
// class binds the display and runs the passes.

#include "core/gis_object.h"
#include "itf_map.h"

namespace korvath_map {

class Gis_ActiveView : public ITF_ActiveView {
 public:
  using Parts = Gis_Parts<ITF_ActiveView>;

  int SetDisplayPtr(ITF_Display* display) override { return display ? SetDisplay(display) : 0; }
  int GetDisplayPtr(ITF_Display** out) override;
  // A null display or cache is the draw result 9.
  int32_t DrawLayersPtr(ITF_Display* display, const Gis_EnvelopeRect* extent,
                        ITF_TrackCancel* cancel) override {
    return display ? DrawLayers(display, extent, cancel) : kDrawNoTarget;
  }
  int32_t DrawSelectionPtr(const Gis_EnvelopeRect* extent, ITF_TrackCancel* cancel) override {
    return DrawSelection(extent, cancel);
  }
  int32_t DrawSelectionToCachePtr(ITF_DisplayCache* cache, int32_t cacheId,
                                  const Gis_EnvelopeRect* extent,
                                  ITF_TrackCancel* cancel) override {
    return cache ? DrawSelectionToCache(cache, cacheId, extent, cancel) : kDrawNoTarget;
  }

  int Erase() override;
  int EraseOverlay() override;
  int32_t Refresh(Gis_ObjPtr<ITF_TrackCancel> cancel) override;
  int32_t RefreshSelection(Gis_ObjPtr<ITF_TrackCancel> cancel) override;

 protected:
  Gis_ActiveView() = default;
  ~Gis_ActiveView() = default;

 private:
  Gis_ObjPtr<ITF_Display> Display();
};

}  // namespace korvath_map
