/*
 * Reads the global view pointer at call time and keeps nothing.
 */
#include "view_workspace.h"

#include "kel_mapper_view.h"

CWorkspaceMgr* ViewWorkspace() {
  return g_pMapperView ? g_pMapperView->GetWorkspaceMgr() : nullptr;
}
