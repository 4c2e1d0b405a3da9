#pragma once
// The layer export dialog (IDD_EXPORT_DATA_TO_CSV) registered for the
// view's command and the tools page, which run it by template id.

void RegisterLayerExportDialog();
