// The task manager in the program started off screen in the network
// working mode, logged in to the data-server simulator, over projects of
// each task type made in the view's projects folder: its pages by task
// type, its end through the chooser page up to the launcher, and the
// deletion of its pages (every page once, which AddressSanitizer would
// report otherwise). With OMBRIX_UI_PICTURES naming a folder it is also
// saved there.

#include <QPushButton>
#include <QTabBar>
#include <QTest>

#include "dialog_tidiness.h"
#include "frame_backup.h"
#include "launcher/dlg_main.h"
#include "list_texts.h"
#include "server_fixture.h"
#include "task_dialogs/dlg_chose_proj.h"
#include "task_dialogs/dlg_data_not_send.h"
#include "task_dialogs/dlg_insp_stat.h"
#include "task_dialogs/dlg_task_comp_info.h"
#include "task_dialogs/dlg_task_manage.h"
#include "task_list_options.h"
#include "ui/list_ctrl_cl.h"
#include "ui/modal_run.h"
#include "ui/tab_sheet.h"
#include "ui_pictures.h"

namespace program_test {
namespace {

using Titles = std::vector<std::wstring>;

Titles TabTitles(CDlgTaskManage& manager) {
  Titles titles;
  QTabBar* tabs = manager.GetSheet()->GetTabBar();
  for (int i = 0; i < tabs->count(); ++i) titles.push_back(tabs->tabText(i).toStdWString());
  return titles;
}

void Press(CDialog& dialog, int id) {
  QTest::mouseClick(static_cast<QPushButton*>(dialog.GetDlgItem(id)), Qt::LeftButton);
}

void TapRow(CListCtrlCl& list, int row) {
  QTest::mouseClick(list.viewport(), Qt::LeftButton, {},
                    list.visualRect(list.model()->index(row, 1)).center());
}

class TaskManage : public ServerTest {
 protected:
  // The task manager as the registry makes it for the launcher.
  static std::unique_ptr<CDlgTaskManage> Make(QWidget* parent) {
    std::unique_ptr<CDialog> made = MakeDialog(CDlgTaskManage::IDD, parent);
    auto* manager = dynamic_cast<CDlgTaskManage*>(made.get());
    if (!manager) return nullptr;
    made.release();
    return std::unique_ptr<CDlgTaskManage>(manager);
  }
  // Shown over a project of `taskType` made and opened now (with its
  // backup database); null when that failed.
  static std::unique_ptr<CDlgTaskManage> ShowOver(CMainFrame& frame, int taskType) {
    const std::wstring name = L"P" + std::to_wstring(taskType);
    if (OpenBackupProject(frame, name.c_str(), taskType).empty()) return nullptr;
    auto manager = Make(&frame);
    if (manager) manager->show();
    return manager;
  }
};

// Closing deletes each page once, in its order, then the sheet.
TEST_F(TaskManage, ItsPagesFollowTheOpenProjectsTaskTypeAndGoBeforeTheSheet) {
  const struct {
    int taskType;
    Titles titles;
    std::vector<std::string> deleted;
  } cases[] = {
      {1, {L"任务列表", L"任务详情", L"数据发送"}, {"chooser", "completion", "data", "sheet"}},
      {2, {L"任务列表", L"巡检统计", L"数据发送"}, {"chooser", "data", "statistics", "sheet"}},
      {3, {L"任务列表", L"巡检统计", L"数据发送"}, {"chooser", "data", "statistics", "sheet"}},
      {4, {L"任务列表", L"巡检统计", L"数据发送"}, {"chooser", "data", "statistics", "sheet"}},
  };
  DataServer server({}, {}, TaskListOptions({}));
  CMainFrame& frame = StartOnline(server);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.taskType);
    auto manager = ShowOver(frame, c.taskType);
    ASSERT_TRUE(manager);
    EXPECT_EQ(manager->windowTitle(), QStringLiteral("任务管理"));
    EXPECT_EQ(TabTitles(*manager), c.titles);
    // Tabs on top, the chooser shown under them.
    CDlgChoseProj* chooser = manager->GetChooserPage();
    ASSERT_TRUE(chooser);
    EXPECT_EQ(ChoseProjDlg(), chooser);
    EXPECT_EQ(DataNotSendDlg(), manager->GetDataPage());
    EXPECT_TRUE(chooser->isVisible());
    EXPECT_EQ(manager->GetSheet()->GetCurSel(), 0);
    EXPECT_LT(manager->GetSheet()->GetTabBar()->geometry().bottom(), chooser->geometry().top());
    CDlgInspStat* statistics = manager->GetStatisticsPage();
    // Nothing to count in these projects, nor in meter reading at all.
    if (statistics) {
      EXPECT_TRUE(statistics->GetShownIds().empty());
    }

    std::vector<std::string> deleted;
    const auto watch = [&](QObject* object, const char* what) {
      if (object)
        QObject::connect(object, &QObject::destroyed,
                         [&deleted, what] { deleted.push_back(what); });
    };
    watch(chooser, "chooser");
    watch(manager->GetCompletionPage(), "completion");
    watch(statistics, "statistics");
    watch(manager->GetDataPage(), "data");
    watch(manager->GetSheet(), "sheet");
    manager->EndDialog(IDCANCEL);
    manager.reset();
    EXPECT_EQ(deleted, c.deleted);
    EXPECT_EQ(ChoseProjDlg(), nullptr);
    EXPECT_EQ(DataNotSendDlg(), nullptr);
  }
}

TEST_F(TaskManage, ChoosingATaskEndsTheTaskManagerAndTheLauncherWithOne) {
  DataServer server({}, {}, TaskListOptions({{"新任务", 1, 24}}));
  CMainFrame& frame = StartOnline(server);
  ASSERT_FALSE(OpenBackupProject(frame, L"P1", 1).empty());
  ClearDialogScripts();
  int managerResult = -1;
  ScriptDialog(CDlgMain::IDD,
               [](CDialog& launcher) { Press(launcher, CDlgMain::IDC_BUTTON_TASK); });
  ScriptDialog(CDlgTaskManage::IDD, [&](CDialog& dialog) {
    auto& manager = static_cast<CDlgTaskManage&>(dialog);
    CDlgChoseProj& chooser = *manager.GetChooserPage();
    ASSERT_TRUE(PumpUntil(frame, [&] { return chooser.GetNewList()->GetItemCount() == 1; }));
    TapRow(*chooser.GetNewList(), 0);
    Press(chooser, CDlgChoseProj::IDC_BUTTON_CHOOSE);
    EXPECT_FALSE(manager.isVisible());
    managerResult = manager.result();
  });
  EXPECT_EQ(RunDialog(CDlgMain::IDD, &frame), 1);
  EXPECT_EQ(managerResult, 1);
  EXPECT_EQ(RunDialogIds(), (std::vector<UINT>{CDlgMain::IDD, CDlgTaskManage::IDD}));
  ClearDialogScripts();
}

class TaskManageLayout : public TaskManage, public ::testing::WithParamInterface<bool> {};

TEST_P(TaskManageLayout, EveryPageFitsTheScreen) {
  DataServer server({}, {},
                    TaskListOptions({{"配电线路巡检任务", 2, 24}, {"水表抄表任务", 5, 24}}));
  CMainFrame& frame = StartOnline(server, GetParam() ? QSize(480, 640) : QSize(240, 320));
  for (int taskType : {1, 2}) {
    SCOPED_TRACE(taskType);
    auto manager = ShowOver(frame, taskType);
    ASSERT_TRUE(manager);
    CDlgChoseProj& chooser = *manager->GetChooserPage();
    ASSERT_TRUE(PumpUntil(frame, [&] { return chooser.GetNewList()->GetItemCount() == 2; }));
    // Below the tab row too, each list has room for three whole rows.
    for (const CListCtrlCl* list : {chooser.GetDownloadedList(), chooser.GetNewList()})
      EXPECT_GE(WholeRowsShown(*list), 3);
    EXPECT_EQ(manager->size(), AssumedScreenSize());
    CTabSheet& sheet = *manager->GetSheet();
    EXPECT_TRUE(sheet.parentWidget()->rect().contains(sheet.geometry()));
    // Each page within the sheet and its controls within the page (the
    // check is named by one of them).
    std::vector<std::pair<CDialog*, int>> pages = {{&chooser, CDlgChoseProj::IDC_LIST_NEW}};
    if (taskType == 1)
      pages.emplace_back(manager->GetCompletionPage(), CDlgTaskCompInfo::IDC_LIST_SUMMARY);
    else
      pages.emplace_back(manager->GetStatisticsPage(), CDlgInspStat::IDC_LIST);
    pages.emplace_back(manager->GetDataPage(), CDlgDataNotSend::IDC_LIST);
    for (int index = 0; index < int(pages.size()); ++index) {
      SCOPED_TRACE(index);
      auto [page, control] = pages[std::size_t(index)];
      sheet.SetCurSel(index);
      QTest::qWait(20);  // the page's first paints, before the picture
      EXPECT_TRUE(page->isVisible());
      EXPECT_TRUE(QRect(QPoint(), sheet.size()).contains(page->geometry()));
      ExpectTidy(*page, control);
      SaveUiPicture(OnScreen(*manager), QString("task-manager-%1-%2-").arg(taskType).arg(index) +
                                            Resolution(GetParam()));
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, TaskManageLayout, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "HiRes" : "Normal"; });

}  // namespace
}  // namespace program_test
