#pragma once
// What the defect store needs of the map view that owns it: the workspace
// of the open project, the view's measuring, its zoom and the frame's
// command-bar combo box. The view implements it; the store, below the view,
// never knows the view's class. UI thread.

#include <string>
#include <vector>

#include "itf_geometry.h"
#include "itf_vector_feature.h"

class CWorkspaceMgr;

class IFaultStoreHost {
 public:
  virtual CWorkspaceMgr& GetFaultWorkspace() = 0;
  // Metres from `position` (map coordinates) to the feature, measured the
  // way the open project's coordinates call for.
  virtual double DistanceToFeature(const korvath_map::Gis_PointXYZ& position,
                                   korvath_map::ITF_VectorFeature* feature) = 0;
  // The map zoomed to the feature.
  virtual void ZoomToFaultFeature(korvath_map::ITF_VectorFeature* feature) = 0;
  // The entries shown in the command-bar combo box.
  virtual void ShowDistanceList(const std::vector<std::wstring>& entries) = 0;

 protected:
  ~IFaultStoreHost() = default;
};
