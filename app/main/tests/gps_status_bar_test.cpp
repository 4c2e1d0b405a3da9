// The GPS status bar's display mode, stepped by presses on the bar: three
// modes, or four while the open project is projected.
#include <QTest>

#include "program_fixture.h"
#include "resources/resource_ids.h"
#include "ui/modal_run.h"
#include "view/kel_mapper_view.h"
#include "workspace/workspace_mgr.h"
#include "workspace_fixture.h"

namespace program_test {
namespace {

class GpsStatusBar : public ProgramTest {};

TEST_F(GpsStatusBar, EachPressStepsTheMode) {
  ScriptDialog(IDD_WORK_INIT, [](CDialog& dialog) { dialog.EndDialog(IDOK); });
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

  CWorkspaceMgr* workspace = frame.GetView()->GetWorkspaceMgr();
  ASSERT_NE(workspace, nullptr);
  std::vector<Geo_string> errors;
  ASSERT_TRUE(workspace->CreateProject(L"P1", workspace_test::Gauss117(),
                                       {workspace_test::Item(L"A")}, {}, errors));
  ASSERT_NE(workspace->IsProjected(), 0);
  for (int expected : {3, 4, 1, 2, 3, 4}) {
    QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_EQ(bar->GetDisplayMode(), expected);
  }
}

}  // namespace
}  // namespace program_test
