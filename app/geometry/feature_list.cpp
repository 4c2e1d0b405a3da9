/*
 * Shows features of one layer as rows of a list control. SetupFieldColumns lays out the columns
 * and has to run before FillFeatureRows, which puts value v into column v + 1, behind the id. A
 * field or value that cannot be fetched still takes its place as an empty text, which keeps
 * headings and values aligned.
 */
#include "geometry/feature_list.h"

#include <algorithm>
#include <string>

#include "engine_binding/engine_out.h"
#include "geo_string.h"
#include "ui/list_ctrl_cl.h"
#include "ui/screen_metrics.h"

using namespace korvath_map;

namespace {

// For the small screen; the large one doubles them, as it doubles the rows.
constexpr int kIdColumnWidth = 60;
constexpr int kMinFieldColumnWidth = 80;

}  // namespace

void SetupFieldColumns(ITF_Fields* fields, CListCtrlCl& list) {
  list.ApplyDefaultStyle();
  const int idWidth = kIdColumnWidth * AssumedScreenScale();
  list.InsertColumn(0, L"设备ID", LVCFMT_CENTER, idWidth);
  const uint32_t count = fields ? fields->GetFieldCount() : 0;
  if (count == 0) return;
  // At scale 1 a list 480 wide with 4 fields gives (480 - 60) / 4 = 105 each; with 8 fields the 52
  // is raised to 80, and the columns together run wider than the list. The return above keeps a
  // zero count out of the division.
  const int width =
      std::max((list.width() - idWidth) / int(count), kMinFieldColumnWidth * AssumedScreenScale());
  for (uint32_t i = 0; i < count; ++i) {
    const auto field = TakeOut<ITF_Field>([&](ITF_Field** out) { fields->GetField(i, out); });
    list.InsertColumn(int(i) + 1, field ? field->GetName() : L"", LVCFMT_CENTER, width);
  }
}

std::vector<Geo_string> FeatureValueTexts(ITF_VectorFeature* feature) {
  std::vector<Geo_string> texts;
  // The feature is used without a null test, so it has to be checked before the call, as
  // FillFeatureRows does.
  const uint32_t values = feature->GetValueCount();
  for (uint32_t v = 0; v < values; ++v) {
    const auto value =
        TakeOut<ITF_FieldValue>([&](ITF_FieldValue** out) { feature->GetValue(v, out); });
    std::string text;
    if (value) value->ToString(text);
    texts.emplace_back(text);
  }
  return texts;
}

void FillFeatureRows(ITF_VectorLayerAgent* agent, ITF_IntArray* ids, CListCtrlCl& list) {
  const uint32_t count = ids ? ids->GetCount() : 0;
  for (uint32_t i = 0; i < count; ++i) {
    int id = 0;
    if (!ids->GetAt(i, &id)) continue;
    const int row = list.InsertItem(list.GetItemCount(), Geo_string(id).c_str());
    const auto feature = TakeOut<ITF_VectorFeature>([&](ITF_VectorFeature** out) {
      if (agent) agent->GetFeature(id, out);
    });
    if (!feature) continue;
    const std::vector<Geo_string> texts = FeatureValueTexts(feature.get());
    for (std::size_t v = 0; v < texts.size(); ++v)
      list.SetItemText(row, int(v) + 1, texts[v].c_str());
  }
  if (list.GetItemCount() == 0) return;
  int first = 0;
  list.SelectRow(first);
}
