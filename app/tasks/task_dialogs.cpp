#include "task_dialogs.h"

#include <memory>

#include "dialog_registry.h"
#include "dlg_chose_proj.h"
#include "dlg_login.h"
#include "dlg_task_schedule.h"

void RegisterTaskDialogs() {
  RegisterDialog(CDlgLogin::kTemplateId,
                 [](QWidget* parent) { return std::make_unique<CDlgLogin>(parent); });
  RegisterDialog(CDlgChoseProj::kTemplateId,
                 [](QWidget* parent) { return std::make_unique<CDlgChoseProj>(parent); });
  RegisterDialog(CDlgTaskSchedule::IDD, [](QWidget* parent) {
    return std::make_unique<CDlgTaskSchedule>(parent, OpenProjectSchedulePath());
  });
}
