/*
 * Writes a geometry's measures and a date into a feature's attribute values, picking each value by
 * the type name of the field definition at the same index. Both fill functions let FitsFields
 * decide first whether the two lists match, and only then walk the definitions. Measures are
 * compared with the stored number before they are written, while dates are written each time.
 */
#include "geometry/feature_fields.h"

#include <cmath>

#include "engine_binding/engine_out.h"
#include "settings/field_type.h"

using namespace korvath_map;

namespace {

// A stored measure closer than this to the measured one is the same
// measure: rewriting it would only mark the feature changed.
constexpr double kMeasureTolerance = 0.00001;
constexpr int kMeasureDecimals = 6;

bool FitsFields(ITF_VectorFeature* feature, const std::vector<FieldDef>& fields) {
  return feature && !fields.empty() && feature->GetValueCount() == fields.size();
}

void SetMeasure(ITF_VectorFeature* feature, uint32_t index, double measure) {
  const auto value =
      TakeOut<ITF_FieldValue>([&](ITF_FieldValue** out) { feature->GetValue(index, out); });
  double stored = 0;
  // A value that is missing or does not read as a number is written as well. A stored 12.345678
  // against a measured 12.345681 differs by 0.000003 and stays.
  if (value && value->GetDouble(&stored) && std::fabs(stored - measure) < kMeasureTolerance) return;
  feature->SetValueText(index, Geo_string(measure, kMeasureDecimals).toMultiByte().c_str());
}

}  // namespace

bool FillMeasureFields(ITF_VectorFeature* feature, const std::vector<FieldDef>& fields, double area,
                       double length) {
  if (!FitsFields(feature, fields)) return false;
  const auto geometry =
      TakeOut<ITF_Geometry>([&](ITF_Geometry** out) { feature->GetGeometry(out); });
  const int32_t type = geometry ? geometry->GetGeometryType() : kGeometryNone;
  const bool linear = type == kGeometryPolyline || type == kGeometryPolygon;
  for (uint32_t i = 0; i < fields.size(); ++i) {
    if (linear && IsFieldType(fields[i].typeName, FieldType::Length))
      SetMeasure(feature, i, length);
    if (type == kGeometryPolygon && IsFieldType(fields[i].typeName, FieldType::Area))
      SetMeasure(feature, i, area);
  }
  // Also true when nothing was written, as for a point: the result tells only that the fields fit.
  return true;
}

bool FillDateFields(ITF_VectorFeature* feature, const std::vector<FieldDef>& fields,
                    const Geo_string& date) {
  if (!FitsFields(feature, fields)) return false;
  const std::string text = date.toMultiByte();
  for (uint32_t i = 0; i < fields.size(); ++i)
    if (IsFieldType(fields[i].typeName, FieldType::Date)) feature->SetValueText(i, text.c_str());
  return true;
}
