#pragma once
// A layer that failed to load or to be made never fails its project: the
// user is told once per layer, by name, what to check.

#include <vector>

#include "geo_string.h"

class QWidget;

void ShowLayerErrors(QWidget* owner, const std::vector<Geo_string>& layerNames);
