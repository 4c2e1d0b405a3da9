#include "device_dialogs.h"

#include <memory>

#include "dialog_registry.h"
#include "dlg_elec_compass.h"
#include "dlg_rfid.h"
#include "kel_mapper_view.h"

void RegisterDeviceDialogs() {
  RegisterDialog(CDlgElecCompass::IDD,
                 [](QWidget* parent) { return std::make_unique<CDlgElecCompass>(parent); });
  RegisterDialog(CDlgRFID::IDD, [](QWidget* parent) {
    return std::make_unique<CDlgRFID>(parent,
                                      g_pMapperView ? &g_pMapperView->GetRfidReader() : nullptr);
  });
}
