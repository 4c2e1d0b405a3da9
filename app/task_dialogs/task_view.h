#pragma once
// What the task dialogs use of the map view: its map and open project, the
// opening of another project, its defect store, its inspection layer's
// towers by state, and the navigation and zoom to a tower. The view
// implements it and registers itself while it exists (TaskView); without a
// view the dialogs see no open project. UI thread.
#include <vector>

#include "frame/registered_host.h"
#include "geo_string.h"

class CWorkspaceMgr;
class FaultStore;
namespace korvath_map {
class ITF_Map;
class ITF_VectorFeature;
}  // namespace korvath_map

class ITaskView {
 public:
  virtual korvath_map::ITF_Map* GetMap() const = 0;
  virtual CWorkspaceMgr* GetWorkspaceMgr() const = 0;
  // False, nothing changed, for an empty name; layers that failed to load
  // are appended to `errors`.
  virtual bool OpenProject(const Geo_string& name, std::vector<Geo_string>& errors) = 0;
  virtual FaultStore& GetFaultStore() = 0;
  // The towers of the defect store's layer: with defects, inspected
  // without, not inspected; all empty while the store has no layer.
  virtual void SplitInspectionFeatures(std::vector<int>& defective, std::vector<int>& inspected,
                                       std::vector<int>& notInspected) = 0;
  // Navigation to the point, in map coordinates, as the one target.
  virtual void NavigateToPoint(double x, double y) = 0;
  // The feature's envelope becomes the visible extent.
  virtual void ZoomToGeometry(korvath_map::ITF_VectorFeature* feature) = 0;

 protected:
  ~ITaskView() = default;
};

// The map view while one exists; null otherwise.
inline ITaskView* TaskView() { return RegisteredHost<ITaskView>::Get(); }
