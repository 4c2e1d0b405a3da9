/*
 * Builds each key from the record's own values alone, so a record stored again replaces the row it
 * had.
 */
#include "upload/backup_data_ids.h"

Geo_string GatherDataId(const Geo_string& layer, std::uint32_t featureId, std::int16_t operation,
                        std::uint32_t time) {
  return layer + L"_" + Geo_string(featureId) + L"_" + Geo_string(int{operation}) + L"_" +
         Geo_string(time);
}

Geo_string DefectDataId(const Geo_string& layer, std::uint32_t defectId, std::int16_t operation) {
  return layer + L"_" + Geo_string(defectId) + L"_" + Geo_string(int{operation}) + L".insp";
}

Geo_string InPlaceDataId(const Geo_string& layer, std::uint32_t featureId) {
  return layer + L"_" + Geo_string(featureId) + L".inplace";
}

// The ending alone decides: a collected record's id ends in its time, an arrival report's in
// .inplace.
bool IsDefectDataId(const Geo_string& dataId) { return dataId.ends_with(L".insp"); }
