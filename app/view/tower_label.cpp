// Texts the view makes for other parts: the pole and tower label of the
// nearby list and the date text of collected features.

#include <string>

#include "engine_binding/engine_out.h"
#include "view/kel_mapper_view.h"

using namespace korvath_map;

namespace {

// The display text of value `index`; empty when the feature has no such
// value.
Geo_string ValueText(ITF_VectorFeature* feature, uint32_t index) {
  if (index >= feature->GetValueCount()) return {};
  const Gis_ObjPtr<ITF_FieldValue> value =
      TakeOut<ITF_FieldValue>([&](ITF_FieldValue** out) { feature->GetValue(index, out); });
  if (!value) return {};
  std::string text;
  value->ToString(text);
  return Geo_string(text.c_str());
}

Geo_string TwoDigits(int value) {
  return (value < 10 ? Geo_string(L"0") : Geo_string()) + Geo_string(value);
}

}  // namespace

// The defect store reads the id back from between the parentheses.
Geo_string CKel_MapperView::FormatTowerLabel(ITF_VectorFeature* feature) {
  if (!feature) return {};
  return ValueText(feature, 0) + L":" + ValueText(feature, 4) + L"号杆塔(" +
         Geo_string(feature->GetId()) + L")";
}

Geo_string CKel_MapperView::FormatDateTime(int year, int month, int day, int hour, int minute,
                                           int second) {
  return Geo_string(year) + L"-" + TwoDigits(month) + L"-" + TwoDigits(day) + L"/" +
         TwoDigits(hour) + L":" + TwoDigits(minute) + L":" + TwoDigits(second);
}
