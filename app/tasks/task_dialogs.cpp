#include "task_dialogs.h"

#include <memory>

#include "dialog_registry.h"
#include "geo_gbk_field.h"
#include "stand_in_calls.h"

ILoginDlg* g_pLoginDlg = nullptr;
IChoseProjDlg* g_pChoseProjDlg = nullptr;
IDataNotSendDlg* g_pDataNotSendDlg = nullptr;

CDlgChoseProj::CDlgChoseProj(QWidget* parent) : CAdScreenDlg(kTemplateId, parent) {
  setWindowTitle(QStringLiteral("任务"));
  g_pChoseProjDlg = this;
}

CDlgChoseProj::~CDlgChoseProj() { g_pChoseProjDlg = nullptr; }

void CDlgChoseProj::OnTaskListReceived(const Comm_TQueryAck_Group& tasks) {
  RecordStandInCall("CDlgChoseProj::OnTaskListReceived");
  m_taskNames.clear();
  for (const Comm_UpTaskAck& task : tasks.items) {
    Geo_string name;
    Geo_ReadGbkField(task.taskName, sizeof task.taskName, name);
    m_taskNames.push_back(name);
  }
}

void RegisterTaskDialogs() {
  RegisterDialog(CDlgLogin::kTemplateId,
                 [](QWidget* parent) { return std::make_unique<CDlgLogin>(parent); });
  RegisterDialog(CDlgChoseProj::kTemplateId,
                 [](QWidget* parent) { return std::make_unique<CDlgChoseProj>(parent); });
}
