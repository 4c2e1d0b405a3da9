// The defect dialogs reach the map view's defect store, workspace and
// overlay layers through the frame, which holds the view.

#include "main/main_frame.h"
#include "view/kel_mapper_view.h"

FaultStore* CMainFrame::GetFaultStore() {
  CKel_MapperView* view = GetView();
  return view ? &view->GetFaultStore() : nullptr;
}

CWorkspaceMgr* CMainFrame::GetFaultWorkspace() {
  CKel_MapperView* view = GetView();
  return view ? view->GetWorkspaceMgr() : nullptr;
}

bool CMainFrame::AddOverlayMarker(korvath_map::ITF_VectorFeature* feature, int kind) {
  CKel_MapperView* view = GetView();
  return view && view->AddOverlayMarker(feature, kind);
}
