#include "task_dialogs.h"

#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>
#include <memory>

#include "dialog_registry.h"
#include "geo_gbk_field.h"
#include "stand_in_calls.h"

ILoginDlg* g_pLoginDlg = nullptr;
IChoseProjDlg* g_pChoseProjDlg = nullptr;
IDataNotSendDlg* g_pDataNotSendDlg = nullptr;

CDlgLogin::CDlgLogin(QWidget* parent)
    : CAdScreenDlg(kTemplateId, parent),
      m_status(new QLabel(this)),
      m_progress(new QProgressBar(this)) {
  setWindowTitle(QStringLiteral("登录"));
  auto* column = new QVBoxLayout(this);
  column->addStretch(1);
  m_status->setWordWrap(true);
  column->addWidget(m_status);
  m_progress->setRange(0, 100);
  m_progress->setValue(0);
  column->addWidget(m_progress);
  g_pLoginDlg = this;
}

CDlgLogin::~CDlgLogin() { g_pLoginDlg = nullptr; }

void CDlgLogin::SetStatusText(const Geo_string& text) {
  m_status->setText(QString::fromStdWString(text));
}

void CDlgLogin::SetProgress(int percent) { m_progress->setValue(percent); }

void CDlgLogin::OnBnClickedExit() { EndDialog(IDCANCEL); }

Geo_string CDlgLogin::GetStatusText() const { return m_status->text().toStdWString(); }

int CDlgLogin::GetProgress() const { return m_progress->value(); }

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
