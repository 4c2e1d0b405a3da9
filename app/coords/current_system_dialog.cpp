#include "coords/current_system_dialog.h"

#include "workspace/workspace_mgr.h"

std::unique_ptr<CDlgSpacialRef> MakeCurrentSystemDialog(QWidget* parent, CWorkspaceMgr* workspace) {
  if (!workspace) return nullptr;
  Geo_string spatialValue, refPara;
  workspace->GetSpatialReference(spatialValue);
  workspace->GetTransPara(refPara);
  auto dialog = std::make_unique<CDlgSpacialRef>(parent);
  dialog->SetMode(2);
  dialog->SetWorkspace(workspace);
  if (!dialog->SetSpatialRef(L"当前坐标系统", spatialValue, refPara)) return nullptr;
  return dialog;
}
