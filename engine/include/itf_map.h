#pragma once
// The map: an ordered list of layers with the display they draw on, and
// the view that binds it to a window. One object serves both interfaces.
// Slot order is binding (see itf_obj.h); each interface continues from
// ITF_Persist at slot 11. The Ptr forms take plain pointers and forward to
// the forms taking smart pointers; an out-pointer receives one reference.
//
// Index 0 of the layer list is its front: a new layer goes there, and a
// drawing pass draws from the last entry to the first, so index 0 lies on
// top. Only top-level layers are counted, named and moved; group layers
// keep their own children.
//
// One edit history serves the whole map: every edit is announced by name
// (AddOperation), and undo, redo, discarding and saving step every
// editable layer of the layer tree together. The history holds names and a
// position only.

#include "itf_ansistring.h"
#include "itf_layer.h"

namespace korvath_map {

class ITF_Map : public ITF_Persist {
 public:
  virtual int AddLayerPtr(ITF_Layer* layer) = 0;  // slot 11
  // Emptying the list restarts the edit history.
  virtual int RemoveLayerAt(uint32_t index) = 0;                            // slot 12
  virtual int RemoveLayerPtr(ITF_Layer* layer) = 0;                         // slot 13
  virtual int GetLayerByNamePtr(ITF_Layer** out, const wchar_t* name) = 0;  // slot 14
  virtual int GetLayerPtr(ITF_Layer** out, uint32_t index) = 0;             // slot 15
  virtual int MoveLayerPtr(ITF_Layer* layer, uint32_t index) = 0;           // slot 16
  virtual int ClearLayers() = 0;                                            // slot 17
  virtual int FlushEditLayers() = 0;                                        // slot 18
  virtual uint32_t GetLayerCount() = 0;                                     // slot 19
  virtual uint32_t GetAllLayerCount() = 0;                                  // slot 20
  virtual int GetReferenceScale(double* out) = 0;                           // slot 21
  virtual int GetCoordSys(ITF_AnsiString* out) = 0;                         // slot 22
  virtual int SetCoordSys(const char* text) = 0;                            // slot 23
  virtual int GetCoordSysEx(int32_t unused, ITF_AnsiString* out) = 0;       // slot 24
  virtual int SetAltCoordSys(int32_t unused, const char* text) = 0;         // slot 25
  virtual int GetScale(double* out) = 0;                                    // slot 26
  virtual int GetVisibleExtent(Gis_EnvelopeRect* out) = 0;                  // slot 27
  // Union of the visible layers' extents, widened by 5 % on each side;
  // the online base map ("网络底图") is left out. 0 and out untouched when
  // no layer gives one.
  virtual int GetFullExtent(Gis_EnvelopeRect* out) = 0;          // slot 28
  virtual int SetSymbolPtr(ITF_Symbol* symbol) = 0;              // slot 29
  virtual int GetSymbolPtr(int32_t kind, ITF_Symbol** out) = 0;  // slot 30
  // Selections over the visible, selectable top-level layers: the sum of
  // their counts.
  virtual int32_t SetSelectEnvelope(const Gis_EnvelopeRect* envelope) = 0;  // slot 31
  virtual int32_t SelectByEnvelope(const Gis_EnvelopeRect* envelope, int32_t unused,
                                   uint8_t append) = 0;  // slot 32
  virtual int32_t SubtractSelectEnvelope(const Gis_EnvelopeRect* envelope,
                                         int32_t unused) = 0;                       // slot 33
  virtual int ClearSelection() = 0;                                                 // slot 34
  virtual void SetName(const char* name) = 0;                                       // slot 35
  virtual const char* GetName() = 0;                                                // slot 36
  virtual int AddOperation(const char* name) = 0;                                   // slot 37
  virtual int CanUndo() = 0;                                                        // slot 38
  virtual int CanRedo() = 0;                                                        // slot 39
  virtual int Undo() = 0;                                                           // slot 40
  virtual int Redo() = 0;                                                           // slot 41
  virtual int DiscardEdits() = 0;                                                   // slot 42
  virtual int SaveData() = 0;                                                       // slot 43
  virtual int IsModified() = 0;                                                     // slot 44
  virtual int AddLayer(Gis_ObjPtr<ITF_Layer> layer) = 0;                            // slot 45
  virtual int RemoveLayer(Gis_ObjPtr<ITF_Layer> layer) = 0;                         // slot 46
  virtual int GetLayerByName(Gis_ObjPtr<ITF_Layer>* out, const wchar_t* name) = 0;  // slot 47
  virtual int GetLayer(Gis_ObjPtr<ITF_Layer>* out, uint32_t index) = 0;             // slot 48
  virtual int MoveLayer(Gis_ObjPtr<ITF_Layer> layer, uint32_t index) = 0;           // slot 49
  virtual int SetSymbol(Gis_ObjPtr<ITF_Symbol> symbol) = 0;                         // slot 50
  virtual int GetSymbol(int32_t kind, Gis_ObjPtr<ITF_Symbol>* out) = 0;             // slot 51

 protected:
  ~ITF_Map() = default;
};

// The map bound to a window's device context. Passes answer the draw
// results of itf_layer.h; a pass needs an attached context (else 4) and
// stops at the first layer that reports 2. The cancel object defaults to
// the map's own, which watches the calling thread's input.
class ITF_ActiveView : public ITF_Persist {
 public:
  virtual int SetDisplayPtr(ITF_Display* display) = 0;  // slot 11
  virtual int GetDisplayPtr(ITF_Display** out) = 0;     // slot 12
  virtual int Attach(HDC dc, const RECT* frame) = 0;    // slot 13
  virtual int Detach() = 0;                             // slot 14
  virtual uint8_t IsAttached() = 0;                     // slot 15
  virtual int32_t DrawLayersPtr(ITF_Display* display, const Gis_EnvelopeRect* extent,
                                ITF_TrackCancel* cancel) = 0;  // slot 16
  virtual int32_t DrawSelectionPtr(const Gis_EnvelopeRect* extent,
                                   ITF_TrackCancel* cancel) = 0;  // slot 17
  virtual int32_t DrawSelectionToCachePtr(ITF_DisplayCache* cache, int32_t cacheId,
                                          const Gis_EnvelopeRect* extent,
                                          ITF_TrackCancel* cancel) = 0;  // slot 18
  // Presents: the display composes its picture onto the window.
  virtual void Draw() = 0;         // slot 19
  virtual int Erase() = 0;         // slot 20
  virtual int EraseOverlay() = 0;  // slot 21
  // Erase, then a pass over every layer.
  virtual int32_t Refresh(Gis_ObjPtr<ITF_TrackCancel> cancel) = 0;           // slot 22
  virtual int32_t RefreshSelection(Gis_ObjPtr<ITF_TrackCancel> cancel) = 0;  // slot 23
  virtual int SetDisplay(Gis_ObjPtr<ITF_Display> display) = 0;               // slot 24
  virtual int GetDisplay(Gis_ObjPtr<ITF_Display>* out) = 0;                  // slot 25
  virtual int32_t DrawLayers(Gis_ObjPtr<ITF_Display> display, const Gis_EnvelopeRect* extent,
                             Gis_ObjPtr<ITF_TrackCancel> cancel) = 0;  // slot 26
  virtual int32_t DrawSelectionToCache(Gis_ObjPtr<ITF_DisplayCache> cache, int32_t cacheId,
                                       const Gis_EnvelopeRect* extent,
                                       Gis_ObjPtr<ITF_TrackCancel> cancel) = 0;  // slot 27
  virtual int32_t DrawSelection(const Gis_EnvelopeRect* extent,
                                Gis_ObjPtr<ITF_TrackCancel> cancel) = 0;  // slot 28

 protected:
  ~ITF_ActiveView() = default;
};

}  // namespace korvath_map
