#include "layer_export_dialogs.h"

#include <memory>

#include "dialog_registry.h"
#include "dlg_export_data_to_csv.h"
#include "kel_mapper_view.h"

void RegisterLayerExportDialog() {
  RegisterDialog(CDlgExportDataToCSV::IDD, [](QWidget* parent) {
    return std::make_unique<CDlgExportDataToCSV>(
        parent, g_pMapperView ? g_pMapperView->GetWorkspaceMgr() : nullptr);
  });
}
