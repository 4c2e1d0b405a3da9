#pragma once
// The dialogs of the handheld's devices, which the tools page runs by
// template id: the electronic compass (630) and the RFID tag dialog (644),
// the latter on the map view's reader while a view exists.

void RegisterDeviceDialogs();
