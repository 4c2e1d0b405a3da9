/*
 * Registers one factory per device dialog under its template id; registering builds no dialog.
 */
#include "devices/device_dialogs.h"

#include <memory>

#include "devices/dlg_elec_compass.h"
#include "devices/dlg_rfid.h"
#include "devices/press_bar_dlg.h"
#include "devices/rfid_reader.h"
#include "frame/registered_host.h"
#include "ui/dialog_registry.h"

void RegisterDeviceDialogs() {
  RegisterDialog(CDlgPressBar::IDD,
                 [](QWidget* parent) { return std::make_unique<CDlgPressBar>(parent); });
  RegisterDialog(CDlgElecCompass::IDD,
                 [](QWidget* parent) { return std::make_unique<CDlgElecCompass>(parent); });
  RegisterDialog(CDlgRFID::IDD, [](QWidget* parent) {
    // Get runs each time the factory does, not at registration, so the dialog receives the host's
    // answer of that moment.
    return std::make_unique<CDlgRFID>(parent, RegisteredHost<RfidReader>::Get());
  });
}
