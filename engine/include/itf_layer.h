#pragma once
// Layers: what the map draws, names, shows, hides and orders. Slot order is
// binding (see itf_obj.h); each interface continues from ITF_Persist at
// slot 11, and the group layer continues the layer's slots.
//
// Draw results, shared by every layer and by the map's passes:
//   0 drawn, 1 not visible, 2 cancelled (ends the map's pass), 3 outside
//   the layer's scale range, 4 cannot draw now (also: the map has no device
//   context), 5 the display would not start drawing, 9 a null display or
//   cache.
//
// Scale range: two denominators (the S of 1:S). Above the minimum scale
// (zoomed out) and below the maximum scale (zoomed in) the layer is not
// drawn; a limit of 0.0001 or less means no limit on that side.

#include "itf_display.h"
#include "itf_track_cancel.h"

namespace korvath_map {

enum DrawResult : int32_t {
  kDrawn = 0,
  kDrawHidden = 1,
  kDrawCancelled = 2,
  kDrawOutOfScale = 3,
  kDrawUnable = 4,
  kDrawNotStarted = 5,
  kDrawNoTarget = 9,
};

class ITF_Layer : public ITF_Persist {
 public:
  // Into a given cache of the display, or into a temporary one (id < 0)
  // that is committed to the base image and removed.
  virtual int32_t DrawInCache(ITF_Display* display, int32_t cacheId, const Gis_EnvelopeRect* extent,
                              ITF_TrackCancel* cancel) = 0;  // slot 11
  // Into the display's layer cache, which is then committed.
  virtual int32_t Draw(ITF_Display* display, const Gis_EnvelopeRect* extent,
                       ITF_TrackCancel* cancel) = 0;  // slot 12
  virtual int32_t DrawToCache(ITF_DisplayCache* cache, int32_t cacheId,
                              const Gis_EnvelopeRect* extent,
                              ITF_TrackCancel* cancel) = 0;  // slot 13
  // The highlight of the selection; drawn for hidden layers too.
  virtual int32_t DrawSelectionToCache(ITF_DisplayCache* cache, int32_t cacheId,
                                       const Gis_EnvelopeRect* extent,
                                       ITF_TrackCancel* cancel) = 0;   // slot 14
  virtual int GetExtent(Gis_EnvelopeRect* out) = 0;                    // slot 15: 0 none
  virtual int32_t GetMapUnits() = 0;                                   // slot 16
  virtual int GetScaleFactor(double* out) = 0;                         // slot 17
  virtual void SetName(const wchar_t* name) = 0;                       // slot 18: null empty
  virtual const wchar_t* GetName() = 0;                                // slot 19
  virtual void SetVisible(uint8_t visible) = 0;                        // slot 20
  virtual uint8_t IsVisible() = 0;                                     // slot 21
  virtual void SetUserByte(uint8_t value) = 0;                         // slot 22
  virtual uint8_t GetUserByte() = 0;                                   // slot 23
  virtual void SetScaleRange(double minScale, double maxScale) = 0;    // slot 24
  virtual void GetScaleRange(double* minScale, double* maxScale) = 0;  // slot 25
  virtual void SetUserValue(int32_t value) = 0;                        // slot 26
  virtual int32_t GetUserValue() = 0;                                  // slot 27
  virtual void SetSelectable(uint8_t selectable) = 0;                  // slot 28
  virtual uint8_t IsSelectable() = 0;                                  // slot 29
  // Counts of selected features. Append 0 clears the selection first.
  virtual int32_t SelectByEnvelope(const Gis_EnvelopeRect* envelope, int32_t unused,
                                   uint8_t append) = 0;                     // slot 30
  virtual int32_t SetSelectEnvelope(const Gis_EnvelopeRect* envelope) = 0;  // slot 31
  virtual int32_t SubtractSelectEnvelope(const Gis_EnvelopeRect* envelope,
                                         int32_t unused) = 0;  // slot 32
  virtual int32_t GetSelectionCount() = 0;                     // slot 33
  virtual void ClearSelection() = 0;                           // slot 34

 protected:
  ~ITF_Layer() = default;
};

// How the map steps a layer's edits together with its own history. Each
// answers 1 done (or true) and 0 not done (or false).
class ITF_EditLayer : public ITF_Persist {
 public:
  virtual int32_t BeginOperation() = 0;  // slot 11
  virtual int32_t CanUndo() = 0;         // slot 12
  virtual int32_t CanRedo() = 0;         // slot 13
  virtual int32_t Undo() = 0;            // slot 14
  virtual int32_t Redo() = 0;            // slot 15
  virtual int32_t DiscardEdits() = 0;    // slot 16
  virtual int32_t SaveEdits() = 0;       // slot 17
  virtual int32_t IsModified() = 0;      // slot 18
  virtual int32_t Flush() = 0;           // slot 19: buffered data to storage

 protected:
  ~ITF_EditLayer() = default;
};

// A layer of layers, drawn in list order (the last child on top).
class ITF_GroupLayer : public ITF_Layer {
 public:
  virtual int AddLayer(ITF_Layer* layer) = 0;                  // slot 35: at the end
  virtual int RemoveLayerAt(int32_t index) = 0;                // slot 36
  virtual int RemoveLayer(ITF_Layer* layer) = 0;               // slot 37: nested groups too
  virtual int GetLayer(ITF_Layer** out, int32_t index) = 0;    // slot 38
  virtual int MoveLayer(ITF_Layer* layer, int32_t index) = 0;  // slot 39
  virtual int RemoveAllLayers() = 0;                           // slot 40: answers 0
  virtual int32_t GetLayerCount() = 0;                         // slot 41: direct children
  virtual int32_t GetTotalLayerCount() = 0;                    // slot 42: nested ones too

 protected:
  ~ITF_GroupLayer() = default;
};

}  // namespace korvath_map
