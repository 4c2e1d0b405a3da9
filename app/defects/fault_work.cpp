/*
 * Both functions ask the workspace afresh at each call and keep nothing, so their answers follow
 * the project open at that moment.
 */
#include "defects/fault_work.h"

#include "geo_path.h"
#include "workspace/workspace_mgr.h"

Geo_string FaultPhotoFolder(const CWorkspaceMgr& workspace) {
  Geo_string projects, project;
  workspace.GetProjectsFolder(projects);
  workspace.GetProjectName(project);
  return Geo_JoinPath(projects, project);
}

DefectWork FaultDefectWork() {
  CWorkspaceMgr* workspace = FaultWork() ? FaultWork()->GetFaultWorkspace() : nullptr;
  return workspace ? workspace->GetTaskKind().defects : DefectWork::None;
}
