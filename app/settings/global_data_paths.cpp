// The data root and the folders under it.

#include <dirent.h>
#include <sys/stat.h>

#include <memory>

#include "geo_path.h"
#include "settings/find_file_in_folder.h"
#include "settings/folder_lock_texts.h"
#include "settings/global_data.h"
#include "settings/project_files.h"
#include "settings/storage_card.h"

namespace {

struct DirCloser {
  void operator()(DIR* dir) const { closedir(dir); }
};

bool MakeFolder(const Geo_string& path) { return mkdir(Geo_PathToNative(path).c_str(), 0777) == 0; }

// Whether the path lies below the folder (given without a trailing
// separator); separators of either kind.
bool LiesBelow(const Geo_string& path, const Geo_string& folder) {
  const std::wstring inner = path.toWString(), outer = folder.toWString();
  return inner.size() > outer.size() && inner.compare(0, outer.size(), outer) == 0 &&
         (inner[outer.size()] == L'/' || inner[outer.size()] == L'\\');
}

}  // namespace

bool CGlobalData::InitDataRoot() {
  Geo_string path;
  int type = kDirInProgramFolder;
  const bool configured = m_config.ReadDataPath(path, type);
  // A root in the program folder belongs to the folder the program runs
  // in: a program folder copied or moved elsewhere finds the old folder's
  // path in its file and must not work on that folder's data.
  const bool elsewhere = type == kDirInProgramFolder && !LiesBelow(path, GetProgramFolder());
  if (configured && !elsewhere && FolderExists(path)) {
    SetDataRoot(path, type);
    return true;
  }
  // The configured root is gone (a storage card taken out), lies in
  // another program folder or was never set: the program folder's takes
  // its place, in the file as well.
  const Geo_string own = DataRootIn(GetProgramFolder());
  if (ChangeDataRoot(own, kDirInProgramFolder)) return true;
  // A program folder that only reads keeps its file, and with it the old
  // folder's paths: the program works on its own root all the same.
  if (FolderExists(own)) SetDataRoot(own, kDirInProgramFolder);
  return false;
}

bool CGlobalData::ChangeDataRoot(const Geo_string& root, int dirType) {
  if (!CreateDataFolders(root) ||
      !m_config.WriteDataPaths(root, Geo_JoinPath(root, kBasicProjectsFolder),
                               Geo_JoinPath(root, kBaseMapsFolder), dirType))
    return false;
  SetDataRoot(root, dirType);
  return true;
}

void CGlobalData::SetDataRoot(const Geo_string& path, int dirType) {
  m_dataRoot = path;
  m_dirType = dirType;
}

void CGlobalData::GetDataRoot(Geo_string& path, int& dirType) const {
  path = m_dataRoot;
  dirType = m_dirType;
}

// A root the settings page left keeps its lock: the workspace works on in
// the folders it was made with until the program ends.
Geo_string CGlobalData::HoldDataRoot(const Geo_string& root) {
  // A second opening of the program folder would be refused by the
  // program's own lock of it: the folder, by whatever name, is held by
  // that lock, which another program is refused as well.
  if (Geo_IsSameFile(root, GetProgramFolder())) return {};
  const std::string native = Geo_PathToNative(root);
  for (const Geo_FolderLock& held : m_rootLocks)
    if (held.Holds(native)) return {};
  const Geo_string refusal =
      TakeFolderLock(m_rootLocks.emplace_back(), root, DataRootInUseText(root));
  if (!refusal.empty()) m_rootLocks.pop_back();
  return refusal;
}

bool CGlobalData::CreateDataFolders(const Geo_string& folder) {
  if (folder.empty()) return false;
  if (FolderExists(folder)) return true;
  return MakeFolder(folder) && MakeFolder(Geo_JoinPath(folder, kBasicProjectsFolder)) &&
         MakeFolder(Geo_JoinPath(folder, kBaseMapsFolder)) &&
         MakeFolder(Geo_JoinPath(folder, kTaskProjectsFolder));
}

bool CGlobalData::FolderExists(const Geo_string& path) {
  struct stat status;
  return !path.empty() && stat(Geo_PathToNative(path).c_str(), &status) == 0 &&
         S_ISDIR(status.st_mode);
}

// The folder is listed rather than the name looked up, so that a file
// system that ignores letter case (a FAT storage card) does not match
// another case.
bool CGlobalData::FileNameExists(const Geo_string& path) {
  Geo_string folder, name;
  if (!Geo_SplitPath(path, folder, name) || name.empty()) return false;
  const std::string wanted = Geo_PathToNative(name);
  std::unique_ptr<DIR, DirCloser> dir(
      opendir(Geo_PathToNative(folder.empty() ? L"/" : folder).c_str()));
  if (!dir) return false;
  while (const dirent* entry = readdir(dir.get()))
    if (wanted == entry->d_name) return true;
  return false;
}

bool CGlobalData::FileExistsInFolder(const Geo_string& path) {
  return FindFileInFolder(path).has_value();
}

// The file's paths may name another folder's root (a program folder
// copied, and only reading since): what the program writes follows the
// root it resolved and holds.
Geo_string CGlobalData::LiveRootOrProgramFolder() const {
  return m_dataRoot.empty() ? GetProgramFolder() : m_dataRoot;
}

bool CGlobalData::GetProjectFolder(Geo_string& folder) {
  folder = Geo_JoinPath(LiveRootOrProgramFolder(),
                        m_netVersion ? kTaskProjectsFolder : kBasicProjectsFolder);
  return true;
}

void CGlobalData::GetBaseMapFolder(Geo_string& folder, int& type) {
  Geo_string configured;
  type = 0;
  m_config.ReadMapPath(configured, type);
  folder = type != 0 ? configured : Geo_JoinPath(LiveRootOrProgramFolder(), kBaseMapsFolder);
}
