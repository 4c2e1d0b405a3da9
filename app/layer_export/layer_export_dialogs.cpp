#include "layer_export_dialogs.h"

#include <memory>

#include "dialog_registry.h"
#include "dlg_export_data_to_csv.h"
#include "view_workspace.h"

void RegisterLayerExportDialog() {
  RegisterDialog(CDlgExportDataToCSV::IDD, [](QWidget* parent) {
    return std::make_unique<CDlgExportDataToCSV>(parent, ViewWorkspace());
  });
}
