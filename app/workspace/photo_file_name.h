#pragma once
// The default file name of a feature's photo.

#include "geo_string.h"
#include "itf_vector_feature.h"
#include "workspace/workspace_mgr.h"

// <layer>_<id>_<field>.jpg for photo field `fieldIndex` of `feature`; a feature not yet stored
// (id < 1) takes the layer's highest id + 1. False (name unchanged) for a missing feature or
// layer, an index outside the fields, or a result that is not one plain path component.
bool MakePhotoFileName(const CWorkspaceMgr& workspace,
                       korvath_map::Gis_ObjPtr<korvath_map::ITF_VectorFeature> feature,
                       int fieldIndex, Geo_string& name);
