/*
 * Ties template ids to factories, so that a dialog can be made by its id with a parent alone. The
 * factories fetch what else a dialog needs when they run and not at registration: the view, the
 * server link and the schedule path are those of the moment the dialog is made.
 */
#include "task_dialogs/task_dialogs.h"

#include <memory>
#include <vector>

#include "login/dlg_login.h"
#include "login/login_host.h"
#include "task_dialogs/dlg_chose_proj.h"
#include "task_dialogs/dlg_gather_data.h"
#include "task_dialogs/dlg_insp_stat.h"
#include "task_dialogs/dlg_task_comp_info.h"
#include "task_dialogs/dlg_task_manage.h"
#include "task_dialogs/dlg_task_schedule.h"
#include "task_dialogs/task_view.h"
#include "ui/dialog_registry.h"
#include "workspace/workspace_mgr.h"

namespace {

// A dialog over the view's map and open project that submits on the main
// frame's link; none without a view.
template <class Dialog>
std::unique_ptr<CDialog> MakeOverOpenProject(QWidget* parent) {
  // Without a view there is no map or workspace to pass, so no dialog is made. A missing login
  // host is no obstacle: the dialog is made with a null link.
  ITaskView* view = TaskView();
  if (!view) return nullptr;
  ILoginHost* host = LoginHost();
  CMapComm* link = host ? &host->GetServerLink() : nullptr;
  return std::make_unique<Dialog>(view->GetMap(), view->GetWorkspaceMgr(), link, parent);
}

}  // namespace

void RegisterTaskDialogs() {
  RegisterDialog(CDlgLogin::kTemplateId,
                 [](QWidget* parent) { return std::make_unique<CDlgLogin>(parent); });
  RegisterDialog(CDlgChoseProj::kTemplateId,
                 [](QWidget* parent) { return std::make_unique<CDlgChoseProj>(parent); });
  RegisterDialog(CDlgTaskSchedule::IDD, [](QWidget* parent) {
    return std::make_unique<CDlgTaskSchedule>(parent, OpenProjectSchedulePath());
  });
  RegisterDialog(CDlgTaskCompInfo::IDD, MakeOverOpenProject<CDlgTaskCompInfo>);
  RegisterDialog(CDlgTaskManage::IDD, MakeOverOpenProject<CDlgTaskManage>);
  RegisterDialog(DlgGatherData::IDD, [](QWidget* parent) {
    auto dialog = std::make_unique<DlgGatherData>(parent);
    // The sketches are handed over before the dialog is returned, so they are in place when it is
    // run. Without a view it is returned with none set.
    if (ITaskView* view = TaskView()) {
      std::vector<Geo_string> names;
      std::vector<int> counts;
      view->GetWorkspaceMgr()->GetCollectStatus().ListPendingSketches(names, counts);
      dialog->SetSketches(std::move(names), std::move(counts));
    }
    return dialog;
  });
  RegisterDialog(CDlgInspStat::IDD,
                 [](QWidget* parent) { return std::make_unique<CDlgInspStat>(parent); });
}
