#pragma once
// The coordinate-system dialog as the tests open it: over a temporary
// program folder (its stores "spatialRef.sp" and "ctrPoints.cpt"), loaded
// with a system and shown, its message boxes and inner dialogs scripted.

#include <gtest/gtest.h>

#include <QComboBox>
#include <memory>

#include "coords/dlg_spacial_ref.h"
#include "dialog_driving.h"
#include "program_folder.h"
#include "ui/modal_run.h"

namespace coords_test {

// Beijing 1954, Gauss-Krueger on 117 degrees, seven parameters.
inline const wchar_t kBeijing117[] =
    L"GCS_Beijing_1954,D_Beijing_1954,Krasovsky_1940,6378245.0,298.3,0.0,Degree,"
    L"0.017453292519943295,Gauss_Kruger,0.00,117.000000,1.00,500000.00,0.00,Meter,1.0,";
inline const wchar_t kSevenShift[] =
    L"0,120.5000000000000,-40.2500000000000,60.0000000000000,0.0000048481368,"
    L"-0.0000024240684,0.0000012120342,1.000002190000,0.0000000000000,0.0000000000000,"
    L"0.0000000000000,0.0000000000000,0.000,";
inline const wchar_t kWgs84[] =
    L"GCS_WGS_1984,D_WGS_1984,WGS_1984,6378137.0,298.257223563,0.0,Degree,0.0174532925199433,";
// The parameter text of the default configuration: four parameters, all 0.
inline const wchar_t kDefaultRefPara[] =
    L"1,0.0000000000000,0.0000000000000,0.0000000000000,0.0000000000000,0.0000000000000,"
    L"0.0000000000000,0.000000000000,0.0000000000000,0.0000000000000,0.0000000000000,"
    L"0.0000000000000,0.000,";

// Chooses entry `index` as a tap in the open list does.
inline void Activate(QComboBox* combo, int index) {
  combo->setCurrentIndex(index);
  emit combo->activated(index);
}

// What the dialog gives back.
struct System {
  Geo_string name, spatialValue, refPara;
};
inline System Read(const CDlgSpacialRef& dialog) {
  System system;
  dialog.GetSpatialRef(system.name, system.spatialValue, system.refPara);
  return system;
}

class SpacialRefTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ClearMessageBoxScript();
    ClearDialogScripts();
  }
  void TearDown() override {
    ClearDialogScripts();
    ClearMessageBoxScript();
  }

  // The dialog in `mode` with the system loaded, shown on its first page.
  std::unique_ptr<CDlgSpacialRef> Open(int mode, const wchar_t* spatialValue = kBeijing117,
                                       const wchar_t* refPara = kSevenShift,
                                       const wchar_t* name = L"北京54") {
    auto dialog = std::make_unique<CDlgSpacialRef>(nullptr);
    dialog->SetMode(mode);
    EXPECT_TRUE(dialog->SetSpatialRef(name, spatialValue, refPara));
    dialog->show();
    return dialog;
  }

  // Runs `dialog` modally in `mode` with the system loaded, worked by
  // `driver`: the result.
  int Run(CDlgSpacialRef& dialog, int mode, DialogDriver driver,
          const wchar_t* spatialValue = kBeijing117, const wchar_t* refPara = kSevenShift) {
    ScriptDialog(CDlgSpacialRef::IDD, std::move(driver));
    dialog.SetMode(mode);
    EXPECT_TRUE(dialog.SetSpatialRef(L"北京54", spatialValue, refPara));
    return dialog.DoModal();
  }

  const ombrix_test::ProgramFolder m_folder;
};

}  // namespace coords_test
