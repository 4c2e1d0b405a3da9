/*
 * Passes each call of the task dialogs' interface on to the one map view it holds by reference. It
 * caches and checks nothing, so results, errors and filled vectors are the view's own. The view
 * must outlive it.
 */
#include "mapper_task_view.h"

#include "kel_mapper_view.h"

korvath_map::ITF_Map* CMapperTaskView::GetMap() const { return m_view.GetMap(); }

CWorkspaceMgr* CMapperTaskView::GetWorkspaceMgr() const { return m_view.GetWorkspaceMgr(); }

bool CMapperTaskView::OpenProject(const Geo_string& name, std::vector<Geo_string>& errors) {
  return m_view.OpenProject(name, errors);
}

FaultStore& CMapperTaskView::GetFaultStore() { return m_view.GetFaultStore(); }

void CMapperTaskView::SplitInspectionFeatures(std::vector<int>& defective,
                                              std::vector<int>& inspected,
                                              std::vector<int>& notInspected) {
  m_view.SplitInspectionFeatures(defective, inspected, notInspected);
}

void CMapperTaskView::NavigateToPoint(double x, double y) { m_view.NavigateToPoint(x, y); }

void CMapperTaskView::ZoomToGeometry(korvath_map::ITF_VectorFeature* feature) {
  m_view.ZoomToGeometry(feature);
}
