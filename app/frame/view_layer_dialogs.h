#pragma once
// The two layer dialogs whose choices the map view loads or creates: the
// layer list (IDD_LAYER_LIST) and the feature-type page in its add-layers
// form (IDD_FEATHER_LAYER). They live above the view; the program installs
// them in the view when it starts. UI thread.

#include <vector>

#include "settings/field_records.h"

class QWidget;

class IViewLayerDialogs {
 public:
  // The layer files checked in the layer list of base maps or of work
  // layers; false when the list was not left with OK.
  virtual bool ChooseLayerFiles(QWidget* parent, bool baseMaps, std::vector<LayerItem>& chosen) = 0;
  // The feature types chosen to become work layers; false when the page
  // was not left with OK.
  virtual bool ChooseFeatureTypes(QWidget* parent, std::vector<LayerItem>& chosen) = 0;

 protected:
  ~IViewLayerDialogs() = default;
};
