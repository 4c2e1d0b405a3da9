#include "task_dialogs.h"

#include <memory>

#include "dialog_registry.h"

CDlgLogin* g_pLoginDlg = nullptr;
CDlgChoseProj* g_pChoseProjDlg = nullptr;

CDlgLogin::CDlgLogin(QWidget* parent) : CAdScreenDlg(kTemplateId, parent) {
  setWindowTitle(QStringLiteral("登录"));
  g_pLoginDlg = this;
}

CDlgLogin::~CDlgLogin() { g_pLoginDlg = nullptr; }

CDlgChoseProj::CDlgChoseProj(QWidget* parent) : CAdScreenDlg(kTemplateId, parent) {
  setWindowTitle(QStringLiteral("任务"));
  g_pChoseProjDlg = this;
}

CDlgChoseProj::~CDlgChoseProj() { g_pChoseProjDlg = nullptr; }

void RegisterTaskDialogs() {
  RegisterDialog(CDlgLogin::kTemplateId,
                 [](QWidget* parent) { return std::make_unique<CDlgLogin>(parent); });
  RegisterDialog(CDlgChoseProj::kTemplateId,
                 [](QWidget* parent) { return std::make_unique<CDlgChoseProj>(parent); });
}
