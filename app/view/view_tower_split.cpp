// The poles and towers of the defect store's layer by inspection state, as
// the inspection statistics list them.

#include <map>
#include <set>

#include "engine_binding/engine_out.h"
#include "frame/map_frame.h"
#include "itf_arrays.h"
#include "upload/data_backup_sender.h"
#include "view/kel_mapper_view.h"
#include "workspace/workspace_mgr.h"

using namespace korvath_map;

void CKel_MapperView::SplitInspectionFeatures(std::vector<int>& defective,
                                              std::vector<int>& inspected,
                                              std::vector<int>& notInspected) {
  defective.clear();
  inspected.clear();
  notInspected.clear();
  const Geo_string& layer = m_faultStore.GetLayerName();
  if (layer.empty()) return;

  std::map<Geo_string, std::vector<std::int32_t>> faultFeatures;
  if (m_faultStore.CollectFaultFeatures(faultFeatures)) defective = faultFeatures[layer];

  // Arrival reports live in the upload queue's backup database; a view
  // without a frame has none.
  std::vector<std::uint32_t> arrivals;
  if (m_frame) m_frame->GetUploadQueue().GetLayerGeoIds(layer, arrivals);
  const std::set<int> withDefects(defective.begin(), defective.end());
  std::set<int> arrived;
  for (const std::uint32_t id : arrivals) {
    arrived.insert(int(id));
    if (!withDefects.count(int(id))) inspected.push_back(int(id));
  }

  Gis_ObjPtr<ITF_VectorLayerAgent> agent;
  if (!m_workspace->AttachLayerByName(layer, agent)) return;
  const auto all = TakeOut<ITF_IntArray>([&](ITF_IntArray** out) { agent->GetAllIds(out); });
  const std::uint32_t count = all ? all->GetCount() : 0;
  for (std::uint32_t i = 0; i < count; ++i) {
    int id = 0;
    if (all->GetAt(i, &id) && !arrived.count(id)) notInspected.push_back(id);
  }
}
