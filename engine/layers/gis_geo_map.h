#pragma once
// The map of the engine: an ordered list of layers with the display they
// draw on, bound to a window to draw (itf_map.h). The program makes it by
// its class name and reaches it as ITF_Map and ITF_ActiveView; its own
// cancel object (Gis_MapCancel) stops a pass when the user taps.
//
// The parts of the object live in several files: construction, the
// display, its transformation and the view (gis_geo_map.cpp), the layer
// list, extent and selection (geo_map_layers.cpp), the drawing passes,
// the overlay's symbols and the cancel object (geo_map_drawing.cpp), the
// edit history (geo_map_history.cpp) and the record (geo_map_record.cpp).

#include <string>
#include <vector>

#include "core/gis_persistent.h"
#include "layers/gis_active_view.h"
#include "layers/gis_map.h"
#include "layers/map_edit_history.h"

namespace korvath_map {

class Gis_GeoMap final : public Gis_Persistent<Gis_GeoMap, Gis_Map, Gis_ActiveView> {
 public:
  class Gis_MapCancel;

  static constexpr const wchar_t* kClassName = L"Gis_GeoMap";
  // The class name itself is not answered.
  static constexpr Gis_InterfaceName kNames[] = {
      {L"ITF_Obj", 0}, {L"ITF_Persist", 0},    {L"Gis_Persist", 0},    {L"ITF_Map", 0},
      {L"Gis_Map", 0}, {L"ITF_ActiveView", 1}, {L"Gis_ActiveView", 1},
  };
  static constexpr const char* kDefaultName = "undefined map";

  Gis_GeoMap();
  ~Gis_GeoMap();

  // The names and position of the edit history, as the map keeps them.
  const MapEditHistory& History() const { return m_history; }

  int Clone(ITF_Obj**) override { return 0; }
  uint32_t Save(ITF_StreamX* stream, Gis_PersistContext* context) override;
  uint32_t Load(ITF_StreamX* stream, Gis_PersistContext* context) override;

  // ITF_Map: the layer list.
  int RemoveLayerAt(uint32_t index) override;
  int ClearLayers() override;
  int FlushEditLayers() override;
  uint32_t GetLayerCount() override { return static_cast<uint32_t>(m_layers.size()); }
  uint32_t GetAllLayerCount() override;
  int AddLayer(Gis_ObjPtr<ITF_Layer> layer) override;
  int RemoveLayer(Gis_ObjPtr<ITF_Layer> layer) override;
  int GetLayerByName(Gis_ObjPtr<ITF_Layer>* out, const wchar_t* name) override;
  int GetLayer(Gis_ObjPtr<ITF_Layer>* out, uint32_t index) override;
  int MoveLayer(Gis_ObjPtr<ITF_Layer> layer, uint32_t index) override;

  // ITF_Map: the display's transformation and the overlay's symbols.
  int GetReferenceScale(double* out) override;
  int GetCoordSys(ITF_AnsiString* out) override;
  int SetCoordSys(const char* text) override;
  int GetCoordSysEx(int32_t, ITF_AnsiString* out) override { return GetCoordSys(out); }
  int SetAltCoordSys(int32_t unused, const char* text) override;
  int GetScale(double* out) override;
  int GetVisibleExtent(Gis_EnvelopeRect* out) override;
  int GetFullExtent(Gis_EnvelopeRect* out) override;
  int SetSymbol(Gis_ObjPtr<ITF_Symbol> symbol) override;
  int GetSymbol(int32_t kind, Gis_ObjPtr<ITF_Symbol>* out) override;

  // ITF_Map: selection over the top-level layers.
  int32_t SetSelectEnvelope(const Gis_EnvelopeRect* envelope) override;
  int32_t SelectByEnvelope(const Gis_EnvelopeRect* envelope, int32_t unused,
                           uint8_t append) override;
  int32_t SubtractSelectEnvelope(const Gis_EnvelopeRect* envelope, int32_t unused) override;
  int ClearSelection() override;

  void SetName(const char* name) override { m_name = name ? name : ""; }
  const char* GetName() override { return m_name.c_str(); }

  // ITF_Map: the edit history.
  int AddOperation(const char* name) override;
  int CanUndo() override { return m_history.CanUndo(); }
  int CanRedo() override { return m_history.CanRedo(); }
  int Undo() override;
  int Redo() override;
  int DiscardEdits() override;
  int SaveData() override;
  int IsModified() override;

  // ITF_ActiveView.
  int Attach(HDC dc, const RECT* frame) override;
  int Detach() override;
  uint8_t IsAttached() override { return m_attached; }
  void Draw() override { m_display->Refresh(); }
  int SetDisplay(Gis_ObjPtr<ITF_Display> display) override;
  int GetDisplay(Gis_ObjPtr<ITF_Display>* out) override;
  int32_t DrawLayers(Gis_ObjPtr<ITF_Display> display, const Gis_EnvelopeRect* extent,
                     Gis_ObjPtr<ITF_TrackCancel> cancel) override;
  int32_t DrawSelectionToCache(Gis_ObjPtr<ITF_DisplayCache> cache, int32_t cacheId,
                               const Gis_EnvelopeRect* extent,
                               Gis_ObjPtr<ITF_TrackCancel> cancel) override;
  int32_t DrawSelection(const Gis_EnvelopeRect* extent,
                        Gis_ObjPtr<ITF_TrackCancel> cancel) override;

 private:
  using Layers = std::vector<Gis_ObjPtr<ITF_Layer>>;

  // The scale (1:200) a map attached without layers starts at, and the
  // map's first layer.
  static constexpr double kStartScale = 200.0;

  Gis_ObjPtr<ITF_DisplayTrans> Trans() const;
  bool Holds(ITF_Layer* layer) const;
  // The layer steps the map's history so far, to stand where the map does.
  void Join(ITF_Layer* layer);
  // Sums what `select` answers for each visible, selectable layer.
  template <class Select>
  int32_t SumOverSelectable(Select select);
  // The cancel object a pass hands to its layers.
  ITF_TrackCancel* CancelFor(const Gis_ObjPtr<ITF_TrackCancel>& given) const;

  Gis_ObjPtr<ITF_Display> m_display;  // never null
  uint32_t m_reserved = 0;            // kept in the record, read by nothing
  Layers m_layers;                    // index 0 drawn last, on top
  uint8_t m_attached = 0;
  Gis_ObjPtr<Gis_MapCancel> m_cancel;
  MapEditHistory m_history;
  std::string m_name = kDefaultName;  // ANSI code page
};

// Stops a pass when a stylus or mouse message waits for the drawing
// thread, and shows a layer's drawing so far. It points back at its map
// without a reference; the map lets go of it when it dies.
class Gis_GeoMap::Gis_MapCancel final : public Gis_Persistent<Gis_MapCancel, ITF_TrackCancel> {
 public:
  static constexpr const wchar_t* kClassName = L"Gis_MapCancel";
  static constexpr const wchar_t* kNames[] = {L"ITF_Obj", L"ITF_Persist", L"Gis_Persist",
                                              L"ITF_TrackCancel", L"Gis_MapCancel"};

  explicit Gis_MapCancel(Gis_GeoMap* map) : m_map(map) {}
  void Forget() { m_map = nullptr; }

  int Clone(ITF_Obj**) override { return 0; }
  // Nothing of it is kept.
  uint32_t Save(ITF_StreamX*, Gis_PersistContext*) override { return 0; }
  uint32_t Load(ITF_StreamX*, Gis_PersistContext*) override { return 0; }

  // Only asks: the message stays for its window whatever `remove` says.
  int Cancelled(uint8_t remove) override;
  void Progress(int32_t cacheId, uint8_t push) override;

 private:
  Gis_GeoMap* m_map;  // null once the map is gone
};

}  // namespace korvath_map
