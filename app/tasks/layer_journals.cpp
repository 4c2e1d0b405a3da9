/*
 * Opens the layer beside each journal found and then checks that the journal is gone. One that
 * remains makes the result false, yet the others are still opened; no journals gives true.
 */
#include "tasks/layer_journals.h"

#include <vector>

#include "engine_binding/engine_binding.h"
#include "geo_path.h"
#include "stores/file_block.h"

namespace {

constexpr const wchar_t* kJournalExtension = L"gdx-journal";

}  // namespace

bool ReplayLayerJournals(const Geo_string& folder) {
  std::vector<Geo_string> journals;
  FindFilesRecursive(folder, journals, kJournalExtension);
  bool replayed = true;
  for (const Geo_string& journal : journals) {
    {
      // The inner block releases the layer before the journal is looked for.
      korvath_map::Gis_ObjPtr<korvath_map::ITF_Layer> layer;
      EngineLoadKelLayer((Geo_RemoveExtension(journal) + L".gdx").c_str(), layer, 0, 1);
    }
    replayed = replayed && !Geo_FileExists(journal);
  }
  return replayed;
}
