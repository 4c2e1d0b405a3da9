// The calibration page over a control-point store in a temporary program
// folder, in a host double.

#include <gtest/gtest.h>

#include "dlg_gps_emend.h"
#include "host_double.h"
#include "list_ctrl_cl.h"
#include "program_folder.h"
#include "spatial_ref_db.h"

namespace {

ControlPoint Point(const wchar_t* name, double north, double east, double h, double B, double L,
                   double H) {
  ControlPoint point;
  point.name = name;
  point.north = north;
  point.east = east;
  point.h = h;
  point.B = B;
  point.L = L;
  point.H = H;
  return point;
}

class GpsEmendTest : public ::testing::Test {
 protected:
  void Store(const ControlPoint& point) {
    CSpatialRefDB db;
    ASSERT_TRUE(db.AddControlPoint(point));
  }
  CListCtrlCl& List(CDlgGpsEmend& page) {
    return *static_cast<CListCtrlCl*>(page.GetDlgItem(CDlgGpsEmend::IDC_LIST));
  }

  ombrix_test::ProgramFolder m_folder;
  HostDouble m_host;
};

TEST_F(GpsEmendTest, ListShowsTheStoredPointsInTheProjectionsFormat) {
  Store(Point(L"甲", 4428000.12345, 500100.5, 50.25, 39.593012345, 116.2530123, 42.1));
  ProjectionParam gauss;
  gauss.kind = kProjectionGauss;
  m_host.m_transform.SetProjParam(gauss);
  CDlgGpsEmend page(m_host);
  page.show();
  CListCtrlCl& list = List(page);
  ASSERT_EQ(list.GetItemCount(), 1);
  const wchar_t* shown[] = {L"甲",           L"4428000.123",   L"500100.500", L"50.250",
                            L"39.593012345", L"116.253012300", L"42.100"};
  for (int column = 0; column < 7; ++column)
    EXPECT_EQ(list.GetItemText(0, column), shown[column]) << column;

  ProjectionParam none;
  m_host.m_transform.SetProjParam(none);
  page.FillList();
  EXPECT_EQ(list.GetItemText(0, 1), L"4428000.123450000");
  EXPECT_EQ(list.GetItemText(0, 2), L"500100.500000000");
  EXPECT_EQ(list.GetItemText(0, 3), L"50.250");
}

}  // namespace
