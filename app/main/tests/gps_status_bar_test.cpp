// The GPS status bar's display mode, stepped by presses on the bar: three
// modes, or four while the open project is projected.
#include <QTest>

#include "kel_mapper_view.h"
#include "modal_run.h"
#include "program_fixture.h"
#include "workspace_mgr.h"

namespace program_test {
namespace {

constexpr UINT kWorkInitDialog = 475;
constexpr const wchar_t* kGauss117 =
    L"GCS_WGS_1984,D_WGS_1984,WGS_1984,6378137.0,298.257223563,0.0,Degree,0.0174532925199433,"
    L"Gauss_Kruger,0.00,117.000000,1.00,500000.00,0.00,Meter,1.0,";

class GpsStatusBar : public ProgramTest {};

TEST_F(GpsStatusBar, EachPressStepsTheMode) {
  RegisterDialogDouble(kWorkInitDialog);
  ScriptDialog(kWorkInitDialog, [](CDialog& dialog) { dialog.EndDialog(IDOK); });
  CMainFrame& frame = Start();
  frame.ToggleCoordBar();
  CGPSStatusBar* bar = frame.GetGpsStatusBar();
  ASSERT_TRUE(bar->isVisible());
  EXPECT_EQ(bar->GetDisplayMode(), 1);
  // A press on a pane is a press on the bar.
  QWidget* pane = bar->GetPane(1);
  for (int expected : {2, 3, 1, 2}) {
    QTest::mouseClick(pane, Qt::LeftButton);
    EXPECT_EQ(bar->GetDisplayMode(), expected);
  }

  CWorkspaceMgr* workspace = frame.GetView()->GetWorkspace();
  ASSERT_NE(workspace, nullptr);
  LayerItem layer;
  layer.name = L"A";
  layer.fields = {{L"备注", L"字符型", L"", L""}};
  layer.LayerType = 1;
  layer.LayerVisible = 1;
  layer.LayerVector = 1;
  std::vector<Geo_string> errors;
  ASSERT_TRUE(workspace->CreateProject(L"P1", {kGauss117, L"0,0,0,0,0,0,0,1,0,0,0,0,", 0}, {layer},
                                       {}, errors));
  ASSERT_NE(workspace->IsProjected(), 0);
  for (int expected : {3, 4, 1, 2, 3, 4}) {
    QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_EQ(bar->GetDisplayMode(), expected);
  }
}

}  // namespace
}  // namespace program_test
