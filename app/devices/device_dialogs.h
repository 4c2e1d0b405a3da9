#pragma once
// The dialogs of the handheld's devices, which the tools page runs by
// template id: the electronic compass (IDD_ELEC_COMPASS) and the RFID tag
// dialog (IDD_RFID), the latter on the map view's reader while a view
// exists.

void RegisterDeviceDialogs();
