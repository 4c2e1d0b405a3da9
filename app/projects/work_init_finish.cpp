// Finishing the start-up workspace dialog: the chosen project is opened or
// created, and only a success closes the dialog.

#include <QCheckBox>
#include <QLineEdit>
#include <filesystem>
#include <system_error>

#include "frame/map_view_host.h"
#include "frame/view_workspace.h"
#include "geo_path.h"
#include "projects/dlg_feather_layer.h"
#include "projects/dlg_work_init.h"
#include "projects/layer_errors.h"
#include "receiver/track_recorder.h"
#include "settings/global_data.h"
#include "settings/project_files.h"
#include "stores/ledger_db.h"
#include "ui/message_box.h"
#include "upload/data_backup_sender.h"
#include "workspace/workspace_mgr.h"

namespace {

constexpr const wchar_t* kOpenFailed = L"工作空间加载失败!";
constexpr const wchar_t* kCreateFailed = L"项目创建失败！";

// The error_code overloads keep a missing or unreadable folder from throwing. A path that is no
// directory gives false. If is_empty fails it returns false, so a folder that cannot be listed
// counts as having entries and the user is still asked.
bool IsFolderWithEntries(const Geo_string& folder) {
  std::error_code error;
  return std::filesystem::is_directory(Geo_PathToNative(folder), error) &&
         !std::filesystem::is_empty(Geo_PathToNative(folder), error);
}

}  // namespace

// Pending edits in the view, or no workspace manager, leave the dialog open and everything as it
// was. After that each choice sets done only through OpenChosen or CreateChosen.
void CDlgWorkInit::OnOK() {
  IMapViewHost* view = MapViewHost();
  if (view && view->CheckPendingEdits()) return;
  CWorkspaceMgr* workspace = ViewWorkspace();
  if (!workspace) return;
  // With a project already open, the "last project" choice simply keeps it. Going on to OpenChosen
  // would answer that the project is already loaded and leave the dialog open.
  if (m_lastCheck->isChecked() && !workspace->IsProjectClosed()) {
    EndDialog(IDOK);
    return;
  }
  const Geo_string boxText = m_nameBox->text().toStdWString();
  bool done = false;
  if (m_lastCheck->isChecked()) {
    Geo_string last;
    CGlobalData::GetInstance()->ReadLastWorkspace(last);
    if (last.empty()) {
      MessageBox(this, L"上一次工程路径为空！", nullptr, MB_OK);
      return;
    }
    done = OpenChosen(last);
  } else if (m_openCheck->isChecked()) {
    if (boxText.empty()) {
      MessageBox(this, L"打开工程路径为空！", nullptr, MB_OK);
      return;
    }
    done = OpenChosen(boxText);
  } else if (m_newCheck->isChecked()) {
    if (boxText.empty()) {
      MessageBox(this, L"新建工程路径为空！", nullptr, MB_OK);
      return;
    }
    // Remembered before the attempt, so the choice is kept even if the creation fails or the user
    // answers No.
    m_choices[kNewProjectChoice] = WorkspaceChoice{m_projectsFolder, boxText};
    done = CreateChosen(boxText);
    // Needs the finished project, so it comes after CreateChosen. Its outcome does not touch done:
    // the dialog closes with IDOK even when the ledgers fail.
    if (done) ImportLedgers(boxText);
  }
  if (done) EndDialog(IDOK);
}

// The name comes from the user or config.xml and becomes a folder name.
bool CDlgWorkInit::OpenChosen(const Geo_string& name) {
  // Tested before the name is used for any path. A refusal gets the same message as a failed load
  // and leaves the open project alone.
  if (!Geo_IsPlainName(name)) {
    MessageBox(this, kOpenFailed, nullptr, MB_OK);
    return false;
  }
  CWorkspaceMgr* workspace = ViewWorkspace();
  Geo_string openName;
  workspace->GetProjectName(openName);
  // The name alone does not decide: a project that was closed may be opened again under the same
  // name.
  if (!workspace->IsProjectClosed() && name == openName) {
    MessageBox(this, L"当前工程已经加载!", nullptr, MB_OK);
    return false;
  }
  // Asked last before the open project is replaced, so a name refused above never raises the
  // question.
  if (!MayCloseOpenProject()) return false;
  std::vector<Geo_string> errors;
  if (!workspace->OpenProject(name, errors)) {
    MessageBox(this, kOpenFailed, nullptr, MB_OK);
    return false;
  }
  if (CGlobalData::GetInstance()->IsNetVersion() && m_backupSender) m_backupSender->Open(workspace);
  // These errors do not undo the opening: the project counts as open and is still saved as the
  // last workspace.
  ShowLayerErrors(this, errors);
  workspace->SaveAsLastWorkspace();
  if (IMapViewHost* view = MapViewHost()) view->GetTrackRecorder().Open(TrackPath(name));
  return true;
}

bool CDlgWorkInit::CreateChosen(const Geo_string& name) {
  if (!Geo_IsPlainName(name)) {
    MessageBox(this, kCreateFailed, nullptr, MB_OK);
    return false;
  }
  // The order matters: a No to replacing the folder ends the attempt before the backup sender is
  // asked. Both answers are needed before CreateProject runs.
  if (!ConfirmReplace(name) || !MayCloseOpenProject()) return false;
  CGlobalData* global = CGlobalData::GetInstance();
  std::vector<LayerItem> layers;
  // Without the local map checked the list stays empty, and the project is created with no map
  // layers.
  if (m_localMapCheck->isChecked()) global->ReadMapLayers(layers);
  const std::vector<LayerItem> definitions = m_featherPage->GetSelectedTypes();
  ProjectCoordSys coordSys;
  m_featherPage->GetSpatialRef(coordSys.spatialValue, coordSys.refPara);
  coordSys.coordType = m_webMapCheck->isChecked() ? 1 : 0;
  std::vector<Geo_string> errors;
  CWorkspaceMgr* workspace = ViewWorkspace();
  if (!workspace->CreateProject(name, coordSys, definitions, layers, errors)) {
    MessageBox(this, kCreateFailed, nullptr, MB_OK);
    return false;
  }
  ShowLayerErrors(this, errors);
  workspace->SaveAsLastWorkspace();
  std::vector<Geo_string> names;
  for (const LayerItem& item : definitions) names.push_back(item.name);
  // Written only after a successful creation, so a failed one leaves the stored feature names as
  // they were.
  global->WriteFeatureNames(names);
  IMapViewHost* view = MapViewHost();
  if (!global->IsNetVersion() && view) view->GetTrackRecorder().Open(TrackPath(name));
  return true;
}

// Creating empties the project's folder: whatever is there, a project, a
// task or the user's own files, goes only after a Yes.
bool CDlgWorkInit::ConfirmReplace(const Geo_string& name) {
  CWorkspaceMgr* workspace = ViewWorkspace();
  Geo_string openName;
  workspace->GetProjectName(openName);
  const wchar_t* question = nullptr;
  const Geo_string folder = Geo_JoinPath(m_projectsFolder, name);
  // The open project gets its own wording. Otherwise a settings file or any entry in the folder is
  // enough: a folder "P1" with one text file raises the second question, while a missing or empty
  // "P1" raises none and the answer is true.
  if (!workspace->IsProjectClosed() && name == openName) {
    question = L"当前工程已经加载，是否删除当前工程？";
  } else if (CGlobalData::FileNameExists(
                 ProjectFilePath(ProjectFile::kSettings, m_projectsFolder, name)) ||
             IsFolderWithEntries(folder)) {
    question = L"工程已经存在，是否删除当前工程？";
  }
  return !question || MessageBox(this, question, nullptr, MB_YESNO) == IDYES;
}

// Shared by opening and creating. With no sender set the change goes ahead; with one, its answer
// decides.
bool CDlgWorkInit::MayCloseOpenProject() {
  return !m_backupSender ||
         m_backupSender->MayDropRecordsOnlyInMemory(CDataBackupSender::kUnbackedAtProjectChange);
}

// Only a project just made takes the page's ledgers: an opened one keeps
// the ledger tables it has.
void CDlgWorkInit::ImportLedgers(const Geo_string& name) {
  CLedgerDB& ledgers = m_featherPage->GetLedgerDB();
  // Folder and name are set before ImportAll because they tell it which project's database to
  // fill; for "P1" that is P1-Ledger.db in the project's folder.
  ledgers.SetProjectsFolder(m_projectsFolder);
  ledgers.SetProjectName(name);
  // A result of 0 is the failure case. It is only reported; the new project stays open.
  if (ledgers.ImportAll() == 0) MessageBox(this, L"台帐导入失败！", nullptr, MB_OK);
}

Geo_string CDlgWorkInit::TrackPath(const Geo_string& name) const {
  return ProjectFilePath(ProjectFile::kTrack, m_projectsFolder, name);
}
