/*
 * Builds the view's erasing and redrawing out of the display getter and the drawing passes that
 * the map class supplies. Both redraws erase first and then run their pass, so nothing of the old
 * image is left under the new one.
 */
#include "layers/gis_active_view.h"

#include "layers/layer_cache_drawing.h"
#include "layers/raw_out.h"

namespace korvath_map {

int Gis_ActiveView::GetDisplayPtr(ITF_Display** out) {
  return HandOutFrom(out, [&](Gis_ObjPtr<ITF_Display>* held) { return GetDisplay(held); });
}

Gis_ObjPtr<ITF_Display> Gis_ActiveView::Display() {
  Gis_ObjPtr<ITF_Display> display;
  GetDisplay(&display);
  return display;
}

// The whole frame of the base image in the back colour.
int Gis_ActiveView::Erase() {
  if (Gis_ObjPtr<ITF_Display> display = Display()) display->EraseEnvelope(nullptr);
  return 1;
}

int Gis_ActiveView::EraseOverlay() {
  Gis_ObjPtr<ITF_Display> display = Display();
  Gis_ObjPtr<ITF_DisplayCache> cache = CacheOf(display.get());
  if (!cache) return 0;
  cache->EraseCacheEnvelope(display->GetOverlayCacheId(), nullptr);
  return 1;
}

int32_t Gis_ActiveView::Refresh(Gis_ObjPtr<ITF_TrackCancel> cancel) {
  // Tested before erasing, so a detached map keeps the image it has.
  if (!IsAttached()) return kDrawUnable;
  Erase();
  return DrawLayers(nullptr, nullptr, cancel);
}

int32_t Gis_ActiveView::RefreshSelection(Gis_ObjPtr<ITF_TrackCancel> cancel) {
  EraseOverlay();
  // Runs even when there was no overlay to erase.
  return DrawSelection(nullptr, cancel);
}

}  // namespace korvath_map
