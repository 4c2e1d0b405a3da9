#include "fault_work.h"

#include "geo_path.h"
#include "workspace_mgr.h"

IFaultWork* g_pFaultWork = nullptr;

Geo_string FaultPhotoFolder(const CWorkspaceMgr& workspace) {
  Geo_string projects, project;
  workspace.GetProjectsFolder(projects);
  workspace.GetProjectName(project);
  return Geo_JoinPath(projects, project);
}

int FaultTaskType() {
  CWorkspaceMgr* workspace = g_pFaultWork ? g_pFaultWork->GetFaultWorkspace() : nullptr;
  return workspace ? workspace->GetTaskType() : 0;
}
