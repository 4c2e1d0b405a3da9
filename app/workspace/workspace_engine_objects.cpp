// The engine's view objects and the helper objects the workspace hands
// out, each as a new reference for the caller.

#include "engine_binding/engine_binding.h"
#include "engine_binding/engine_out.h"
#include "workspace/workspace_mgr.h"

using namespace korvath_map;

// Asks the map object for another of its interfaces; no view is created. The display and its
// transformation are both reached from here.
CWorkspaceMgr::ItfPtr<ITF_ActiveView> CWorkspaceMgr::GetActiveView() const {
  ItfPtr<ITF_ActiveView> view;
  view.QueryFrom(m_map.get(), L"ITF_ActiveView");
  return view;
}

CWorkspaceMgr::ItfPtr<ITF_Display> CWorkspaceMgr::GetDisplay() const {
  ItfPtr<ITF_ActiveView> view = GetActiveView();
  if (!view) return nullptr;
  return TakeOut<ITF_Display>([&](ITF_Display** out) { view->GetDisplayPtr(out); });
}

// Last link of the chain map, view, display, transformation. A missing view or display comes back
// as null, so a caller need check only this result.
CWorkspaceMgr::ItfPtr<ITF_DisplayTrans> CWorkspaceMgr::GetDisplayTrans() const {
  ItfPtr<ITF_Display> display = GetDisplay();
  if (!display) return nullptr;
  return TakeOut<ITF_DisplayTrans>(
      [&](ITF_DisplayTrans** out) { display->GetDisplayTransPtr(out); });
}

// The caller gets an agent of its own, which stays on its layer while the workspace moves m_agent
// about.
bool CWorkspaceMgr::CreateLayerAgent(ItfPtr<ITF_VectorLayerAgent>& agent) const {
  return CreateEngineObjectAs(L"Gis_VectorLayerAgent", L"ITF_VectorLayerAgent", agent);
}

bool CWorkspaceMgr::GetColumnInfo(ItfPtr<ITF_ColumnInfo>& info) const {
  return CreateEngineObjectAs(L"Gis_ColumnInfo", L"ITF_ColumnInfo", info);
}

// A probe only: the interface is let go on return and the answer is whether the layer has it.
bool CWorkspaceMgr::GetEditLayerItf(const Layer& layer) const {
  ItfPtr<ITF_EditLayer> edit;
  return edit.QueryFrom(layer.get(), L"ITF_EditLayer");
}

bool CWorkspaceMgr::AttachLayerAgent(const Layer& layer,
                                     ItfPtr<ITF_VectorLayerAgent>& agent) const {
  if (!layer || !CreateLayerAgent(agent)) return false;
  agent->Attach(layer.get());
  return true;
}

bool CWorkspaceMgr::AttachLayerByName(const Geo_string& name,
                                      ItfPtr<ITF_VectorLayerAgent>& agent) const {
  Layer layer;
  return FindLayer(name, layer) && AttachLayerAgent(layer, agent);
}

// Points the shared m_agent at the layer. Each call moves it, so whatever is read through m_agent
// must follow its own attach, with no other attach between.
bool CWorkspaceMgr::AttachAgent(const Layer& layer) {
  return m_agent && layer && m_agent->Attach(layer.get());
}
