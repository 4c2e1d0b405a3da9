#pragma once
// The map view as the task dialogs see it (task_view.h). The main frame
// makes one for its view and points g_pTaskView at it while both live.
// UI thread.
#include "task_view.h"

class CKel_MapperView;

class CMapperTaskView final : public ITaskView {
 public:
  explicit CMapperTaskView(CKel_MapperView& view) : m_view(view) {}

  korvath_map::ITF_Map* GetMap() const override;
  CWorkspaceMgr* GetWorkspaceMgr() const override;
  bool OpenProject(const Geo_string& name, std::vector<Geo_string>& errors) override;
  FaultStore& GetFaultStore() override;
  void SplitInspectionFeatures(std::vector<int>& defective, std::vector<int>& inspected,
                               std::vector<int>& notInspected) override;
  void NavigateToPoint(double x, double y) override;
  void ZoomToGeometry(korvath_map::ITF_VectorFeature* feature) override;

 private:
  CKel_MapperView& m_view;
};
