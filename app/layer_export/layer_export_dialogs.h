#pragma once
// The layer export dialog (237) registered for the view's command and the
// tools page, which run it by template id.

void RegisterLayerExportDialog();
