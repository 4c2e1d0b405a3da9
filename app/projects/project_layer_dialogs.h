#pragma once
// The map view's layer dialogs: the layer list and the feature-type page
// in its add-layers form, run for the view's open project.

#include "frame/view_layer_dialogs.h"

// The one instance the program installs in its view.
IViewLayerDialogs& ProjectLayerDialogs();
