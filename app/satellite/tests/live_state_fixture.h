#pragma once
// What the satellite tests share: a fresh program folder and settings
// object per test, live records stored through the settings object as the
// GNSS reader stores them, and the texts and pixels the tests read back.

#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>
#include <vector>

#include "program_folder.h"
#include "settings/global_data.h"
#include "ui/dialog.h"

namespace satellite_test {

inline SatelliteInfo Satellite(int prn, int elevation, int azimuth, int snr, int system = 0) {
  return SatelliteInfo{prn, elevation, azimuth, snr, system};
}

inline void StoreSatellites(const std::vector<SatelliteInfo>& satellites) {
  CDataGPGSV gsv;
  gsv.satellites = satellites;
  gsv.satellitesInView = int(satellites.size());
  CGlobalData::GetInstance()->SetGsv(gsv);
}

inline void StoreUsed(const std::vector<int>& prns) {
  CDataGPGSA gsa;
  gsa.prns = prns;
  CGlobalData::GetInstance()->SetGsa(gsa);
}

inline std::wstring FieldText(CDialog& dialog, int id) {
  auto* label = qobject_cast<QLabel*>(dialog.GetDlgItem(id));
  EXPECT_NE(label, nullptr) << id;
  return label ? label->text().toStdWString() : std::wstring();
}

inline QRgb Rgb(const QImage& image, int x, int y) { return image.pixel(x, y) & 0xFFFFFF; }

// The settings object goes when the test's members have gone, whatever
// they did with it on their way.
class LiveStateTest : public ::testing::Test {
 protected:
  ~LiveStateTest() override { CGlobalData::DestroyInstance(); }

  const ombrix_test::ProgramFolder m_folder;
};

}  // namespace satellite_test
