/*
 * Passes on the library's program folder and scans the listed card folders to the end, each
 * existing one replacing the one found before it.
 */
#include "settings/storage_card.h"

#include <vector>

#include "geo_env_setting.h"
#include "geo_path.h"
#include "settings/global_data.h"

Geo_string GetProgramFolder() { return Geo_GetProgramFolder(); }

bool FindStorageCard(Geo_string& card) {
  card.clear();
  std::vector<Geo_string> folders;
  Geo_PathFromNative(Geo_GetEnvSetting("OMBRIX_STORAGE_CARDS")).split(folders, L":");
  for (const Geo_string& folder : folders)
    if (CGlobalData::FolderExists(folder)) card = folder;
  return !card.empty();
}
