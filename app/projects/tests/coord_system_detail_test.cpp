// The short description of a coordinate system, from the texts the store
// and the configuration keep.
#include <gtest/gtest.h>

#include "geo_wgs84_text.h"
#include "projects/coord_system_detail.h"
#include "projects_fixture.h"
#include "settings/config_file.h"

namespace {

using namespace projects_test;

TEST(CoordSystemDetail, ReadsEllipsoidProjectionAndTransformation) {
  const struct {
    const wchar_t* spatialValue;
    const wchar_t* refPara;
    const wchar_t* detail;
  } cases[] = {
      {kWgs84CoordSysTextW.data(), CConfigFile::kDefaultRefPara, L"84:None:None"},
      {kBeijing117, kSevenShift, L"54:Gauss:7"},
      {kBeijing117, CConfigFile::kDefaultRefPara, L"54:Gauss:4"},
      {kXian80, kSevenShift, L"80:None:7"},
      {kCgcs2000Gauss, CConfigFile::kDefaultRefPara, L"2000:Gauss:4"},
      // WGS 84 needs no parameters, whatever the text holds.
      {workspace_test::kGauss117, kSevenShift, L"84:Gauss:None"},
      {L"", kSevenShift, L""},
      {L"not,a,system", kSevenShift, L""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CoordSystemDetail(c.spatialValue, c.refPara), c.detail)
        << Geo_ToUTF8(c.spatialValue) << " / " << Geo_ToUTF8(c.refPara);
  }
}

}  // namespace
