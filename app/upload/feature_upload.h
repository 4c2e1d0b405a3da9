#pragma once
// A feature read from its layer as the upload sends it: the envelope, the
// geometry as WKB and the attribute text "name*#*type*#*value", fields
// joined by "*#*", in GBK.

#include <cstdint>

#include "geo_string.h"
#include "upload/backup_db.h"
#include "workspace/workspace_mgr.h"

// False when the layer, the feature or its geometry cannot be had.
bool ReadFeatureForUpload(const CWorkspaceMgr& workspace, const Geo_string& layerName,
                          std::uint32_t featureId, GatherShape& shape);
// The same of a feature at hand, as it holds its values: one deleted from
// its layer since it was fetched still reads.
bool ReadFeatureForUpload(const CWorkspaceMgr& workspace, const Geo_string& layerName,
                          korvath_map::ITF_VectorFeature* feature, GatherShape& shape);
