#pragma once
// What the attribute query and its hit list use of the map view: its map,
// workspace and defect store, showing, zooming to and navigating to a hit.
// The view implements it and registers itself while it exists
// (QueryHost). UI thread.

#include "frame/registered_host.h"
#include "geo_string.h"
#include "itf_map.h"
#include "itf_vector_feature.h"

class CWorkspaceMgr;
class FaultStore;
class QWidget;

class IQueryHost {
 public:
  virtual CWorkspaceMgr* GetWorkspaceMgr() const = 0;
  virtual korvath_map::ITF_Map* GetMap() const = 0;
  virtual FaultStore& GetFaultStore() = 0;
  // The layers, the selection and the overlay, all drawn afresh.
  virtual void Refresh() = 0;
  // The feature's envelope becomes the visible extent; nothing without one.
  virtual void ZoomToGeometry(korvath_map::ITF_VectorFeature* feature) = 0;
  // Navigation to (x, y) in map units.
  virtual void NavigateToPoint(double x, double y) = 0;
  // The attribute dialog of a feature of `layer`, over `parent`; its result.
  virtual int ShowFeatureAttributes(
      const Geo_string& layer,
      const korvath_map::Gis_ObjPtr<korvath_map::ITF_VectorFeature>& feature, QWidget* parent) = 0;

 protected:
  ~IQueryHost() = default;
};

// The map view while one exists; null otherwise.
inline IQueryHost* QueryHost() { return RegisteredHost<IQueryHost>::Get(); }
