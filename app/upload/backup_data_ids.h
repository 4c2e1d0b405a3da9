#pragma once
// The data id: the text key of a backup row and of its pending entry. The
// main frame rebuilds the collected and the defect form from the server's
// acknowledgement, so their parts and separators are fixed.

#include <cstdint>

#include "geo_string.h"

// layer_featureId_operation_time; the operation keeps its sign.
Geo_string GatherDataId(const Geo_string& layer, std::uint32_t featureId, std::int16_t operation,
                        std::uint32_t time);
// layer_defectId_operation.insp, for inspection and repair records alike.
Geo_string DefectDataId(const Geo_string& layer, std::uint32_t defectId, std::int16_t operation);
// layer_featureId.inplace
Geo_string InPlaceDataId(const Geo_string& layer, std::uint32_t featureId);
// True for the ids DefectDataId makes.
bool IsDefectDataId(const Geo_string& dataId);
