/*
 * Runs the two dialogs modally and copies their layers out only after IDOK; on any other ending
 * the caller's vector stays as it was and the result is false. The one shared object has no data
 * members.
 */
#include "projects/project_layer_dialogs.h"

#include "frame/view_workspace.h"
#include "projects/dlg_feather_layer.h"
#include "projects/dlg_layer_list.h"

namespace {

class ProjectLayerDialogsImpl final : public IViewLayerDialogs {
 public:
  bool ChooseLayerFiles(QWidget* parent, bool baseMaps, std::vector<LayerItem>& chosen) override {
    CDlgLayerList dialog(parent);
    dialog.SetKind(baseMaps ? CDlgLayerList::kBaseMapLayers : CDlgLayerList::kWorkLayers);
    if (dialog.DoModal() != IDOK) return false;
    chosen = dialog.GetChosenLayers();
    return true;
  }

  bool ChooseFeatureTypes(QWidget* parent, std::vector<LayerItem>& chosen) override {
    // The 0 selects the add-layers form.
    CDlgFeatherLayer page(0, parent);
    page.SetWorkspace(ViewWorkspace());
    if (page.DoModal() != IDOK) return false;
    chosen = page.GetSelectedTypes();
    return true;
  }
};

}  // namespace

IViewLayerDialogs& ProjectLayerDialogs() {
  // Built on the first call, then returned by reference.
  static ProjectLayerDialogsImpl dialogs;
  return dialogs;
}
