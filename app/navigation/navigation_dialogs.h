#pragma once
// The navigation dialogs the frame and the map view run by template id:
// the compass (249) over the map view's navigation.

void RegisterNavigationDialogs();
