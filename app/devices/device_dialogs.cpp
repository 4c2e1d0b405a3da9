#include "device_dialogs.h"

#include <memory>

#include "dialog_registry.h"
#include "dlg_elec_compass.h"
#include "dlg_rfid.h"
#include "registered_host.h"
#include "rfid_reader.h"

void RegisterDeviceDialogs() {
  RegisterDialog(CDlgElecCompass::IDD,
                 [](QWidget* parent) { return std::make_unique<CDlgElecCompass>(parent); });
  RegisterDialog(CDlgRFID::IDD, [](QWidget* parent) {
    return std::make_unique<CDlgRFID>(parent, RegisteredHost<RfidReader>::Get());
  });
}
