#pragma once
// The navigation dialogs the frame and the map view run by template id:
// the compass (IDD_COM_PASS) over the map view's navigation.

void RegisterNavigationDialogs();
