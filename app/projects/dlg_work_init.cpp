/*
 * Lets the user choose between the last, an existing and a new project, and keeps the name box,
 * the buttons and the base-map boxes in step with that choice. OnInitDialog first settles the
 * projects folder, which the project list and the proposed name both use, and then shows the open
 * project or one of the option views. Later clicks reach the views through OnCommand. Each view
 * marks its option through CheckOption and sets the other controls itself, so it does not depend
 * on the view shown before.
 */
#include "projects/dlg_work_init.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>

#include "dicts/panel_on_tap.h"
#include "frame/view_workspace.h"
#include "geo_path.h"
#include "projects/dlg_feather_layer.h"
#include "projects/dlg_layer_list.h"
#include "projects/dlg_pro_list.h"
#include "settings/global_data.h"
#include "ui/geo_qstring.h"
#include "ui/soft_input_panel.h"
#include "workspace/workspace_mgr.h"

namespace {

constexpr int IDC_STATIC = -1;
constexpr int kLastChoice = 1;  // the other kind BuildProjectName keeps
constexpr int kNewProjectPage = 1;

}  // namespace

CDlgWorkInit::CDlgWorkInit(QWidget* parent)
    : CNonFSDialog(IDD, parent),
      m_storage(new QLabel),
      m_nameBox(new QLineEdit),
      m_lastCheck(new QCheckBox(QStringLiteral("上一次打开"))),
      m_openCheck(new QCheckBox(QStringLiteral("打开工程"))),
      m_newCheck(new QCheckBox(QStringLiteral("新建工程"))),
      m_localMapCheck(new QCheckBox(QStringLiteral("本地底图"))),
      m_webMapCheck(new QCheckBox(QStringLiteral("网络底图"))),
      m_featherPage(std::make_unique<CDlgFeatherLayer>(kNewProjectPage, this)),
      m_localClock(GetLocalTime) {
  setWindowTitle(QStringLiteral("工程创建"));
  SetTemplateSize(152, 132);
  PlaceControl(new QLabel(QStringLiteral("存储位置：")), IDC_STATIC, QRect(4, 8, 40, 10));
  m_storage->setFrameShape(QFrame::Box);
  PlaceControl(m_storage, IDC_STATIC_STORAGE, QRect(46, 6, 100, 13));
  PlaceControl(new QLabel(QStringLiteral("工程名称：")), IDC_STATIC, QRect(4, 25, 40, 10));
  PlaceControl(m_nameBox, IDC_EDIT_NAME, QRect(46, 23, 100, 14));
  PlaceControl(m_lastCheck, IDC_CHECK_LAST, QRect(4, 42, 80, 12));
  PlaceControl(m_openCheck, IDC_CHECK_OPEN, QRect(4, 60, 60, 12));
  AddButton(IDC_BUTTON_PATH, QStringLiteral("路径"), QRect(96, 59, 50, 14));
  PlaceControl(m_newCheck, IDC_CHECK_NEW, QRect(4, 78, 60, 12));
  AddButton(IDC_BUTTON_CONFIG, QStringLiteral("配置"), QRect(96, 77, 50, 14));
  PlaceControl(m_localMapCheck, IDC_CHECK_LOCAL_MAP, QRect(14, 95, 60, 12));
  PlaceControl(m_webMapCheck, IDC_CHECK_WEB_MAP, QRect(82, 95, 60, 12));
  AddButton(IDOK, QStringLiteral("完成"), QRect(14, 113, 50, 14));
  AddButton(IDCANCEL, QStringLiteral("取消"), QRect(88, 113, 50, 14));
  // QCheckBox emits clicked for a user's click but not for setChecked, so CheckOption can set the
  // boxes without running OnCommand again. The web map box is not connected, as OnCommand has no
  // case for it.
  for (QCheckBox* box : {m_lastCheck, m_openCheck, m_newCheck, m_localMapCheck}) {
    // The object name has to hold the control id as decimal text; CheckOption relies on the same.
    const int id = box->objectName().toInt();
    connect(box, &QCheckBox::clicked, this, [this, id] { OnCommand(UINT(id)); });
  }
  RaisePanelOnTap(m_nameBox);
  m_featherPage->SetWorkspace(ViewWorkspace());
}

CDlgWorkInit::~CDlgWorkInit() = default;

bool CDlgWorkInit::BuildProjectName(int kind, Geo_string& folder, Geo_string& name) {
  // Any other kind returns before folder and name are touched.
  if (kind != kLastChoice && kind != kNewProjectChoice) return false;
  auto remembered = m_choices.find(kind);
  if (remembered == m_choices.end()) {
    SYSTEMTIME now{};
    m_localClock(&now);
    // The folder is remembered along with the name, so m_projectsFolder has to be set before the
    // first call for a kind; a later change does not reach the remembered choice.
    WorkspaceChoice choice{m_projectsFolder, L""};
    // The numbers are not padded: 5 March 2024 at 9 o'clock gives "VMap2024-3-5-9". Since the
    // choice is remembered, the name stays the same when the hour changes while the dialog is
    // open.
    choice.name.format(L"VMap%d-%d-%d-%d", now.wYear, now.wMonth, now.wDay, now.wHour);
    remembered = m_choices.emplace(kind, choice).first;
  }
  folder = remembered->second.folder;
  name = remembered->second.name;
  return true;
}

BOOL CDlgWorkInit::OnInitDialog() {
  CNonFSDialog::OnInitDialog();
  CGlobalData* global = CGlobalData::GetInstance();
  Geo_string dataRoot;
  int dirType = 0;
  global->GetDataRoot(dataRoot, dirType);
  m_storage->setText(dirType == CGlobalData::kDirOnStorageCard ? QStringLiteral("外部SD卡")
                                                               : QStringLiteral("机器内存"));
  // Projects are listed, made and opened in the one folder of the working
  // mode, the folder the workspace opens them from.
  CWorkspaceMgr* workspace = ViewWorkspace();
  if (workspace)
    workspace->GetProjectsFolder(m_projectsFolder);
  else
    global->GetProjectFolder(m_projectsFolder);
  if (!workspace || workspace->IsProjectClosed()) {
    ShowLastProjectView(true);
    return TRUE;
  }
  // An open project takes the place of the last one: the same option gets another label, and the
  // name is shown but cannot be edited. The other two options can still be clicked.
  CheckOption(IDC_CHECK_LAST);
  m_lastCheck->setText(QStringLiteral("当前打开项目"));
  GetDlgItem(IDC_BUTTON_PATH)->setEnabled(false);
  GetDlgItem(IDC_BUTTON_CONFIG)->setEnabled(false);
  m_nameBox->setEnabled(false);
  Geo_string name;
  workspace->GetProjectName(name);
  m_nameBox->setText(ToQ(name));
  ShowBaseMapBoxes(false);
  return TRUE;
}

BOOL CDlgWorkInit::OnCommand(UINT id) {
  switch (id) {
    case IDC_CHECK_LAST:
      ShowLastProjectView(false);
      return TRUE;
    case IDC_CHECK_OPEN:
      ShowOpenProjectView();
      return TRUE;
    case IDC_CHECK_NEW:
      ShowNewProjectView();
      return TRUE;
    case IDC_BUTTON_PATH:
      OnPath();
      return TRUE;
    case IDC_BUTTON_CONFIG:
      OnConfig();
      return TRUE;
    case IDC_CHECK_LOCAL_MAP:
      OnLocalMap();
      return TRUE;
    default:
      return CNonFSDialog::OnCommand(id);
  }
}

void CDlgWorkInit::mousePressEvent(QMouseEvent* event) {
  SipShowIM(SIPF_OFF);
  CNonFSDialog::mousePressEvent(event);
}

void CDlgWorkInit::ShowLastProjectView(bool opening) {
  CheckOption(IDC_CHECK_LAST);
  GetDlgItem(IDC_BUTTON_PATH)->setEnabled(false);
  Geo_string last;
  CGlobalData::GetInstance()->ReadLastWorkspace(last);
  // Opening is true just for the call from OnInitDialog. Without a last project the option is then
  // hidden and the new-project view takes over, moving the check mark set above. After a click, an
  // empty name is simply shown.
  if (last.empty() && opening) {
    m_lastCheck->hide();
    ShowNewProjectView();
    return;
  }
  m_nameBox->setText(ToQ(last));
  m_nameBox->setEnabled(false);
  GetDlgItem(IDC_BUTTON_CONFIG)->setEnabled(false);
  ShowBaseMapBoxes(false);
}

void CDlgWorkInit::ShowOpenProjectView() {
  CheckOption(IDC_CHECK_OPEN);
  GetDlgItem(IDC_BUTTON_PATH)->setEnabled(true);
  GetDlgItem(IDC_BUTTON_CONFIG)->setEnabled(false);
  m_nameBox->setEnabled(false);
  // The name of the option shown before must not pass for a chosen project; in this view a name
  // comes from the list that OnPath runs.
  m_nameBox->clear();
  ShowBaseMapBoxes(false);
}

void CDlgWorkInit::ShowNewProjectView() {
  CheckOption(IDC_CHECK_NEW);
  GetDlgItem(IDC_BUTTON_PATH)->setEnabled(false);
  GetDlgItem(IDC_BUTTON_CONFIG)->setEnabled(true);
  m_nameBox->setEnabled(true);
  Geo_string folder, name;
  // The proposal is remembered under its kind, so coming back to this option shows the same name
  // again, in place of anything typed earlier.
  BuildProjectName(kNewProjectChoice, folder, name);
  m_nameBox->setText(ToQ(name));
  ShowBaseMapBoxes(true);
}

void CDlgWorkInit::CheckOption(int id) {
  // Independent check boxes are made to act as one group. A click on the box already checked has
  // just cleared it, and this sets it again, so one option stays chosen.
  for (QCheckBox* box : {m_lastCheck, m_openCheck, m_newCheck})
    box->setChecked(box->objectName().toInt() == id);
}

void CDlgWorkInit::ShowBaseMapBoxes(bool shown) {
  // Just the visibility changes: a box checked earlier keeps its mark while hidden and shows it
  // again with the new-project view.
  m_localMapCheck->setVisible(shown);
  m_webMapCheck->setVisible(shown);
}

void CDlgWorkInit::OnPath() {
  CDlgProList list(this);
  list.SetFolder(m_projectsFolder);
  // After a cancel the name box keeps what it held.
  if (list.DoModal() == IDOK) m_nameBox->setText(ToQ(list.GetProjectName()));
}

// The same page object is run each time, and its result is not used here.
void CDlgWorkInit::OnConfig() { m_featherPage->DoModal(); }

void CDlgWorkInit::OnLocalMap() {
  // The click has already switched the box, so this is the new state: clearing the box opens no
  // list.
  if (!m_localMapCheck->isChecked()) return;
  CDlgLayerList list(this);
  list.SetKind(CDlgLayerList::kConfiguredBaseMap);
  // Cancelling leaves the configured layers as they were and the box checked. Confirming with no
  // layer checked writes an empty list.
  if (list.DoModal() == IDOK) CGlobalData::GetInstance()->WriteMapLayers(list.GetChosenLayers());
}
