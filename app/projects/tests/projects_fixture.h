#pragma once
// What the new-project page tests share: coordinate-system texts, a fresh
// temporary program folder per test (its config.xml and stores made anew
// by the code under test), the stores read with the sqlite3 tool, and the
// page run modally with its inner dialogs and message boxes scripted.

#include <gtest/gtest.h>

#include <QTest>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "dialog_driving.h"
#include "dlg_feather_layer.h"
#include "file_dialog.h"
#include "geo_path.h"
#include "global_data.h"
#include "list_ctrl_cl.h"
#include "modal_run.h"
#include "peer_program.h"
#include "program_folder.h"

namespace projects_test {

// Beijing 1954, Gauss-Krueger on 117 degrees; seven parameters.
inline const wchar_t kBeijing117[] =
    L"GCS_Beijing_1954,D_Beijing_1954,Krasovsky_1940,6378245.0,298.3,0.0,Degree,"
    L"0.017453292519943295,Gauss_Kruger,0.00,117.000000,1.00,500000.00,0.00,Meter,1.0,";
inline const wchar_t kSevenShift[] =
    L"0,120.5000000000000,-40.2500000000000,60.0000000000000,0.0000048481368,"
    L"-0.0000024240684,0.0000012120342,1.000002190000,0.0000000000000,0.0000000000000,"
    L"0.0000000000000,0.0000000000000,0.000,";
inline const wchar_t kXian80[] =
    L"GCS_Xian_1980,D_Xian_1980,Xian_1980,6378140.0,298.257,0.0,Degree,0.0174532925199433,";
inline const wchar_t kCgcs2000Gauss[] =
    L"GCS_China_2000,D_China_2000,China_2000,6378137.0,298.257222101,0.0,Degree,"
    L"0.0174532925199433,Gauss_Kruger,0.00,114.000000,1.00,500000.00,0.00,Meter,1.0,";
inline const wchar_t kWgs84Gauss[] =
    L"GCS_WGS_1984,D_WGS_1984,WGS_1984,6378137.0,298.257223563,0.0,Degree,0.0174532925199433,"
    L"Gauss_Kruger,0.00,117.000000,1.00,500000.00,0.00,Meter,1.0,";

}  // namespace projects_test
