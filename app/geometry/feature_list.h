#pragma once
// A list of features of one layer, a row per feature: its id, then its
// attribute values in field order. The attribute query dialogs and the
// unsent-data list show features so.

#include <vector>

#include "geo_string.h"
#include "itf_arrays.h"
#include "itf_fields.h"
#include "itf_vector_layer_agent.h"

class CListCtrlCl;

// The texts of the feature's values in field order (text values are in
// the system code page).
std::vector<Geo_string> FeatureValueTexts(korvath_map::ITF_VectorFeature* feature);

// The program's list style, then "设备ID" (60 pixels) and one centred
// column per field, sharing the rest of the list's width but at least 80
// pixels wide each. A layer without fields gets the id column alone.
void SetupFieldColumns(korvath_map::ITF_Fields* fields, CListCtrlCl& list);
// A row per id, in order: the id, then the texts of the feature's values
// (an id the layer lacks keeps its row with the id alone). The first row
// is then selected.
void FillFeatureRows(korvath_map::ITF_VectorLayerAgent* agent, korvath_map::ITF_IntArray* ids,
                     CListCtrlCl& list);
