#pragma once
// A feature type of the store as a new work layer: shown, not a base map,
// the layer being edited, vector.

#include <optional>

#include "geo_string.h"
#include "settings/field_records.h"

class CFeatureTypeDB;

// Nothing when the store has no type of that name or cannot be read.
std::optional<LayerItem> ChosenLayer(CFeatureTypeDB& store, const Geo_string& name);
