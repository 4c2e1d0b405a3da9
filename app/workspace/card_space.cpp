/*
 * Compares the free space under the open project's folder with kCardFullBytes.
 */
#include "workspace/card_space.h"

#include <sys/statvfs.h>

#include "geo_path.h"
#include "workspace/workspace_mgr.h"

bool IsProjectCardFull(const CWorkspaceMgr& workspace) {
  Geo_string projects, name;
  workspace.GetProjectsFolder(projects);
  workspace.GetProjectName(name);
  const std::string folder = Geo_PathToNative(Geo_JoinPath(projects, name));
  struct statvfs card {};
  if (folder.empty() || ::statvfs(folder.c_str(), &card) != 0) return false;
  // Widened before multiplying, against 32-bit overflow; 256 blocks of 4096 bytes equal the limit,
  // so not full.
  return std::uint64_t(card.f_bavail) * card.f_frsize < kCardFullBytes;
}
