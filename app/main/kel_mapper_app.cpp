#include "main/kel_mapper_app.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>

#include "coords/current_system_dialog.h"
#include "defects/dlg_fault_info.h"
#include "devices/device_dialogs.h"
#include "features/dlg_tab_attritute.h"
#include "geo_error.h"
#include "geo_path.h"
#include "gnss_source/parse_nmea.h"
#include "launcher/dlg_main.h"
#include "layer_dialogs/dlg_layer.h"
#include "layer_export/layer_export_dialogs.h"
#include "login/dlg_login.h"
#include "main/about_dlg.h"
#include "main/main_frame.h"
#include "navigation/navigation_dialogs.h"
#include "photos/field_image_dlg.h"
#include "projects/dlg_work_init.h"
#include "projects/project_layer_dialogs.h"
#include "query/query_dialogs.h"
#include "satellite/dlg_sat_status.h"
#include "settings/folder_lock_texts.h"
#include "settings/global_data.h"
#include "task_dialogs/dlg_chose_proj.h"
#include "task_dialogs/task_dialogs.h"
#include "tasks/task_folders.h"
#include "tasks/task_unpack.h"
#include "ui/ce_button_st.h"
#include "ui/dialog_registry.h"
#include "ui/message_box.h"
#include "ui/screen_metrics.h"
#include "view/kel_mapper_view.h"
#include "win/timers.h"

// The dialogs the program's own factories make: each reads the frame it
// works over, so none outlives the application object.
constexpr UINT kProgramDialogs[] = {CDlgWorkInit::IDD,     CDlgMain::IDD,      CDlgSpacialRef::IDD,
                                    CDlgTabAttritute::IDD, CDlgFaultInfo::IDD, CFieldImageDlg::IDD,
                                    CDlgSatStatus::IDD};

CKel_MapperApp::CKel_MapperApp() = default;

CKel_MapperApp::~CKel_MapperApp() {
  QObject::disconnect(m_idle);
  if (m_dialogsRegistered)
    for (UINT templateId : kProgramDialogs) RegisterDialog(templateId, nullptr);
}

BOOL CKel_MapperApp::InitInstance(const QSize& screen) {
  // A refusal is said before the main window exists, in the dialogs' style
  // of the screen the window would have.
  SetAssumedScreenHiRes(IsHiResWidth(screen.width()));
  if (!LockProgramFolder() || !HoldDataRoot()) return FALSE;
  RegisterDialogs();
  if (!CreateMainFrame(screen)) return FALSE;
  RefreshButtonsWhenIdle();
  OpenDataRoot();
  ShowFirstScreen();
  SetTimer(m_frame->GetSafeHwnd(), CMainFrame::kTimerClock, 5000, nullptr);
  return TRUE;
}

bool CKel_MapperApp::LockProgramFolder() {
  const Geo_string refusal = TakeFolderLock(m_folderLock, Geo_GetProgramFolder(), kAlreadyRunning);
  if (!refusal.empty()) {
    AfxMessageBox(refusal.c_str());
    return false;
  }
  CParseNMEA::GetInstance()->EndLeftoverBridge();
  return true;
}

bool CKel_MapperApp::HoldDataRoot() {
  CGlobalData* global = CGlobalData::GetInstance();
  m_dataRootMade = global->InitDataRoot();
  Geo_string root;
  int rootType = 0;
  global->GetDataRoot(root, rootType);
  // Without a root nothing is written but in the program folder, which is
  // held already.
  if (root.empty()) return true;
  const Geo_string refusal = global->HoldDataRoot(root);
  if (refusal.empty()) return true;
  AfxMessageBox(refusal.c_str());
  return false;
}

void CKel_MapperApp::RegisterDialogs() {
  RegisterTaskDialogs();
  RegisterDeviceDialogs();
  RegisterNavigationDialogs();
  RegisterLayerExportDialog();
  RegisterLayerDialog();
  RegisterQueryDialog();
  RegisterProgramDialogs();
}

void CKel_MapperApp::RegisterProgramDialogs() {
  m_dialogsRegistered = true;
  // The frame's upload queue opens the backup of a project opened there.
  RegisterDialog(CDlgWorkInit::IDD, [this](QWidget* parent) {
    auto dialog = std::make_unique<CDlgWorkInit>(parent);
    if (m_frame) dialog->SetBackupSender(&m_frame->GetUploadQueue());
    return dialog;
  });
  // The view runs the launcher and the satellite status by template.
  RegisterDialog(CDlgMain::IDD, [this](QWidget* parent) {
    CKel_MapperView* view = m_frame ? m_frame->GetView() : nullptr;
    auto dialog = std::make_unique<CDlgMain>(parent, view ? view->GetMap() : nullptr,
                                             view ? view->GetWorkspaceMgr() : nullptr,
                                             m_frame ? m_frame->GetIconLibrary() : nullptr);
    dialog->SetGnssOpen(m_frame && m_frame->IsGnssSourceOpen());
    return dialog;
  });
  // The map's pick-coordinate tool shows the open project's system.
  RegisterDialog(CDlgSpacialRef::IDD, [this](QWidget* parent) -> std::unique_ptr<CDialog> {
    CKel_MapperView* view = m_frame ? m_frame->GetView() : nullptr;
    return MakeCurrentSystemDialog(parent, view ? view->GetWorkspaceMgr() : nullptr);
  });
  // The view shows the feature it identified; the frame's upload queue
  // takes it when it is confirmed.
  RegisterDialog(CDlgTabAttritute::IDD, [this](QWidget* parent) -> std::unique_ptr<CDialog> {
    CKel_MapperView* view = m_frame ? m_frame->GetView() : nullptr;
    if (!view) return nullptr;
    auto dialog = std::make_unique<CDlgTabAttritute>(parent, view->GetWorkspaceMgr(),
                                                     &m_frame->GetUploadQueue());
    dialog->SetLayerName(view->GetIdentifiedLayer());
    dialog->SetFeature(view->GetIdentifiedFeature());
    dialog->SetPhotoPendingCheck([this](const Geo_string& path) {
      return m_frame && m_frame->IsPhotoPending(path.toWString());
    });
    return dialog;
  });
  // Outside collection work the attribute table's button shows the
  // feature's defects, read-only.
  RegisterDialog(CDlgFaultInfo::IDD, [](QWidget* parent) -> std::unique_ptr<CDialog> {
    const auto* table = dynamic_cast<const CDlgTabAttritute*>(parent);
    if (!table) return nullptr;
    return std::make_unique<CDlgFaultInfo>(table->GetLayerName(),
                                           std::to_wstring(table->GetFeatureId()), 0, parent);
  });
  // The attribute page's photos are stamped by the frame's photo queue.
  RegisterDialog(CFieldImageDlg::IDD, [this](QWidget* parent) {
    return std::make_unique<CFieldImageDlg>(parent, m_frame.get());
  });
  RegisterDialog(CDlgSatStatus::IDD, [this](QWidget* parent) {
    return std::make_unique<CDlgSatStatus>(
        parent, [this] { return m_frame && m_frame->IsGnssSourceOpen(); });
  });
}

bool CKel_MapperApp::CreateMainFrame(const QSize& screen) {
  try {
    m_frame = std::make_unique<CMainFrame>();
  } catch (const Geo_Exception&) {
    return false;
  }
  if (m_frame->OnCreate(screen) != 0) {
    m_frame.reset();
    return false;
  }
  m_frame->SetApplicationCommands([this](UINT command) {
    if (command == ID_APP_EXIT) OnAppExit();
    if (command == ID_APP_ABOUT) OnAppAbout();
  });
  m_frame->show();
  m_frame->repaint();
  return true;
}

void CKel_MapperApp::RefreshButtonsWhenIdle() {
  if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance())
    m_idle =
        QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, [this] { OnIdle(); });
}

void CKel_MapperApp::OpenDataRoot() {
  CGlobalData* global = CGlobalData::GetInstance();
  // The settings were read before there was a window to say so in.
  if (!global->DamagedConfigKeptAs().empty())
    AfxMessageBox((Geo_string(L"配置文件已损坏，已换用默认设置。原文件另存为：\n") +
                   global->DamagedConfigKeptAs())
                      .c_str());
  if (!m_dataRootMade) AfxMessageBox(L"初始化数据存储失败！");
  // A download a kill cut short leaves the task as it was before.
  Geo_string dataRoot;
  int rootType = 0;
  global->GetDataRoot(dataRoot, rootType);
  RemoveUnpackLeftovers(TaskDownloadFolder(dataRoot));
}

void CKel_MapperApp::ShowFirstScreen() {
  CKel_MapperView* view = m_frame->GetView();
  view->SetLayerDialogs(&ProjectLayerDialogs());
  view->GetOnlineButton()->hide();
  if (CGlobalData::GetInstance()->IsNetVersion()) {
    view->GetOnlineButton()->show();
    RunDialog(CDlgLogin::kTemplateId, m_frame.get());
    RunDialog(CDlgChoseProj::kTemplateId, m_frame.get());
  } else {
    view->RunWorkspaceDialog();
  }
}

void CKel_MapperApp::OnIdle() {
  if (!m_frame) return;
  m_frame->OnUpdateCommands();
  CKel_MapperView* view = m_frame->GetView();
  if (!view) return;
  for (ViewButton button : kIdleButtons) view->UpdateButton(button);
}

void CKel_MapperApp::OnAppExit() {
  if (!m_frame) return;
  if (MessageBox(m_frame.get(), L"您真的要退出程序？", nullptr,
                 MB_YESNO | MB_ICONINFORMATION | MB_TOPMOST) == IDNO)
    return;
  if (m_frame->GetView()->CheckPendingEdits()) return;
  // Rows a full card refused, with no copy to hold them, live in memory
  // only: the crew may make room first.
  if (!m_frame->GetUploadQueue().MayDropRecordsOnlyInMemory(kUnbackedAtExit)) return;
  m_frame.reset();
  // Every setting was written when it changed: nothing is saved here.
  CGlobalData::DestroyInstance();
  QCoreApplication::quit();
}

void CKel_MapperApp::OnAppAbout() { CAboutDlg(m_frame.get()).DoModal(); }
