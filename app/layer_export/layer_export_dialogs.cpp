/*
 * Ties the export dialog to its template id through a factory, which asks for the view's workspace
 * whenever it builds a dialog.
 */
#include "layer_export/layer_export_dialogs.h"

#include <memory>

#include "frame/view_workspace.h"
#include "layer_export/dlg_export_data_to_csv.h"
#include "ui/dialog_registry.h"

void RegisterLayerExportDialog() {
  RegisterDialog(CDlgExportDataToCSV::IDD, [](QWidget* parent) {
    return std::make_unique<CDlgExportDataToCSV>(parent, ViewWorkspace());
  });
}
