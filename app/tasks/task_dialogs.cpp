/*
 * Hands the dialog registry one factory per task dialog. What a dialog needs from the program,
 * such as the open project's schedule path or the map view, is looked up inside the factory, so it
 * is as current as the moment the factory runs.
 */
#include "task_dialogs.h"

#include <memory>

#include "dialog_registry.h"
#include "dlg_chose_proj.h"
#include "dlg_insp_stat.h"
#include "dlg_login.h"
#include "dlg_task_comp_info.h"
#include "dlg_task_schedule.h"
#include "kel_mapper_view.h"
#include "login_host.h"

void RegisterTaskDialogs() {
  RegisterDialog(CDlgLogin::kTemplateId,
                 [](QWidget* parent) { return std::make_unique<CDlgLogin>(parent); });
  RegisterDialog(CDlgChoseProj::kTemplateId,
                 [](QWidget* parent) { return std::make_unique<CDlgChoseProj>(parent); });
  RegisterDialog(CDlgTaskSchedule::IDD, [](QWidget* parent) {
    return std::make_unique<CDlgTaskSchedule>(parent, OpenProjectSchedulePath());
  });
  // The return type is spelled out because the null return and the made dialog have different
  // types.
  RegisterDialog(CDlgTaskCompInfo::IDD, [](QWidget* parent) -> std::unique_ptr<CDialog> {
    CKel_MapperView* view = g_pMapperView;
    if (!view) return nullptr;
    // Without a login host the dialog is still made, with a null link.
    CMapComm* link = g_pLoginHost ? &g_pLoginHost->GetMapComm() : nullptr;
    return std::make_unique<CDlgTaskCompInfo>(view->GetMap(), view->GetWorkspaceMgr(), link,
                                              parent);
  });
  RegisterDialog(CDlgInspStat::IDD,
                 [](QWidget* parent) { return std::make_unique<CDlgInspStat>(parent); });
}
