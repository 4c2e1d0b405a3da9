#pragma once
// What the layer dialog's pages and the layer style dialog use of the map
// view: its map and workspace, loading the layers chosen, the symbol
// colours of its layers, the web base map's kind and whether a vertex edit
// is under way. The view implements it and registers itself while it
// exists (LayerDialogsHost). UI thread.

#include "frame/registered_host.h"
#include "gdi/gdi_types.h"
#include "geo_string.h"
#include "itf_display.h"
#include "itf_layer.h"
#include "itf_map.h"

class CWorkspaceMgr;

class ILayerDialogsHost {
 public:
  virtual CWorkspaceMgr* GetWorkspaceMgr() const = 0;
  virtual korvath_map::ITF_Map* GetMap() const = 0;
  // A new reference to the view's display; empty without a map.
  virtual korvath_map::Gis_ObjPtr<korvath_map::ITF_Display> GetScreenDisplay() const = 0;
  virtual void LoadBaseMap() = 0;
  virtual void LoadWorkLayers() = 0;
  // Work layers of chosen feature types; the caller refreshes.
  virtual void CreateWorkLayers() = 0;
  // False for a layer that is no vector layer or has no symbol.
  virtual bool GetLayerSymbolColor(const korvath_map::Gis_ObjPtr<korvath_map::ITF_Layer>& layer,
                                   COLORREF& colour) const = 0;
  virtual bool SetLayerSymbolColor(const Geo_string& name, COLORREF colour) = 0;
  // The tiles last asked of the web layer: 0 road map, 1 imagery.
  virtual int GetWebMapType() const = 0;
  virtual void SetWebMapType(int type) = 0;
  // A vertex-edit sub-mode is chosen, whatever tool a zoom or a pan has
  // put over it since.
  virtual bool IsVertexEditActive() const = 0;

 protected:
  ~ILayerDialogsHost() = default;
};

// The map view while one exists; null otherwise.
inline ILayerDialogsHost* LayerDialogsHost() { return RegisteredHost<ILayerDialogsHost>::Get(); }
