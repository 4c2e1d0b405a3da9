// Tasks from the server: the list of offered tasks, the requests for the
// list and for one task, and the task's content stored, opened and answered.

#include <cstring>
#include <string>

#include "comm_message_types.h"
#include "geo_gbk_field.h"
#include "login/network_dialogs.h"
#include "main/main_frame.h"
#include "projects/layer_errors.h"
#include "settings/task_type.h"
#include "tasks/projects_cleaning.h"
#include "tasks/task_list.h"
#include "tasks/task_unpack.h"
#include "ui/message_box.h"
#include "upload/server_frames.h"
#include "upload/server_requests.h"
#include "view/kel_mapper_view.h"
#include "workspace/workspace_mgr.h"

namespace {

constexpr std::uint32_t kTaskOffered = 24;
// Answers to a task's content.
constexpr std::uint32_t kTaskNotStored = 22;
constexpr std::uint32_t kTaskNotOpened = 23;
constexpr std::uint32_t kTaskStored = 25;
constexpr const wchar_t* kUnsentProjectText = L"该任务的工程中尚有未发送的数据，不能重新下载！";
// The refused request says how to go on: the upload queue sends only the
// open project's records, and its unsent-data list shows them and asks the
// server which it already holds.
constexpr const wchar_t* kSendOpenProjectFirst =
    L"请先在任务管理的“数据发送”页核查，数据发送完毕后再下载。";
constexpr const wchar_t* kSendOtherProjectFirst =
    L"请先打开该任务，在任务管理的“数据发送”页核查，数据发送完毕后再下载。";

// The text of a GBK field as its bytes, up to its first 0.
std::string FieldText(const char* field, std::size_t width) {
  return std::string(field, strnlen(field, width));
}

Geo_string OpenProjectName(const CKel_MapperView* view) {
  Geo_string name;
  if (view) view->GetWorkspaceMgr()->GetProjectName(name);
  return name;
}

}  // namespace

void CMainFrame::OnTaskList(const Comm_TQueryAck_Group* list) {
  if (!list) return;
  if (IChoseProjDlg* chooser = ChoseProjDlg()) {
    chooser->OnTaskListReceived(*list);
    return;
  }
  // The largest ordering word is the newest; of equal ones the first.
  const Comm_UpTaskAck* newest = nullptr;
  for (const Comm_UpTaskAck& task : list->items)
    if (task.taskState == kTaskOffered && (!newest || task.taskSerial > newest->taskSerial))
      newest = &task;
  Geo_string name;
  if (!newest || !Geo_ReadGbkField(newest->taskName, sizeof newest->taskName, name)) return;
  const Geo_string question = Geo_string(L"有新任务:") + name + L"，是否查看和下载？";
  if (AfxMessageBox(question.c_str(), MB_YESNO) == IDYES) RequestTaskDownload(name);
}

void CMainFrame::RequestTaskList() {
  if (!m_mapComm.isLog()) return;
  Comm_TaskQuery query;
  query.value1 = 1;
  query.terminalId = m_mapComm.getID();
  SendTaskQuery(&m_mapComm, kCommServerId, kMsgTaskQuery, query);
}

void CMainFrame::RequestTaskDownload(const Geo_string& name) {
  if (name.empty() || !m_mapComm.isLog()) return;
  const bool openProject = name == OpenProjectName(GetView());
  if (HoldsUnsentRecords(name)) {
    const std::wstring text = std::wstring(kUnsentProjectText) +
                              (openProject ? kSendOpenProjectFirst : kSendOtherProjectFirst);
    AfxMessageBox(text.c_str());
    return;
  }
  if (openProject &&
      AfxMessageBox(L"该任务名称与当前打开的工程名称相同，是否下载并覆盖？", MB_YESNO) != IDYES)
    return;
  Comm_DownTask request;
  Geo_FillGbkField(request.taskName, sizeof request.taskName, name);
  SendTaskDownload(&m_mapComm, kCommServerId, kMsgDownTask, request);
  m_requestedTasks.insert(FieldText(request.taskName, sizeof request.taskName));
  ShowMessage(L"任务下载中...", 7000);
}

void CMainFrame::OnTaskContent(const Comm_UpTask* task) {
  if (!task || task->taskFileLength == 0 || task->taskFile.empty()) return;
  Comm_DownTaskAck answer;
  // The server knows the task by the name it sent.
  const std::string sentName = FieldText(task->taskName, sizeof task->taskName);
  std::memcpy(answer.taskName, sentName.data(), sentName.size());
  // Content is taken once, for a task asked for: never in place of a
  // project nobody chose to replace.
  const bool requested = m_requestedTasks.erase(sentName) == 1;
  // A name from the server becomes a folder: one plain component only.
  Geo_string name;
  const bool named =
      Geo_ReadGbkField(task->taskName, sizeof task->taskName, name) && IsTaskFolderName(name);
  CKel_MapperView* view = GetView();
  std::vector<Geo_string> errors;
  std::wstring message = L"任务下载成功！    ";
  answer.result = kTaskStored;
  if (!requested || !named || !view) {
    answer.result = kTaskNotStored;
    message = L"任务解析失败！    ";
  } else if (HoldsUnsentRecords(name)) {
    // Asked for before the project's records were handed in.
    answer.result = kTaskNotStored;
    message = kUnsentProjectText;
  } else if (!StoreTask(name, task->taskFile)) {
    answer.result = kTaskNotStored;
    message = L"任务解析失败！    ";
  } else if (!view->OpenProject(name, errors)) {
    answer.result = kTaskNotOpened;
    message = L"任务打开失败！    ";
  } else if (view->GetWorkspaceMgr()->GetTaskKind().defects == DefectWork::Inspection) {
    // The overlays of the layer whose poles the view watches.
    view->SetupInspectionOverlays(view->GetFaultStore().GetLayerName());
  }
  ShowMessage(message, 3000);
  SendTaskDownloadAck(answer);
  if (answer.result == kTaskStored) ShowLayerErrors(this, errors);
}

// Stored whole or not at all, and nothing else changes until it is: the
// files are unpacked beside the projects, then put in place, then the
// projects folder is cleaned.
bool CMainFrame::StoreTask(const Geo_string& name, const std::vector<std::uint8_t>& files) {
  CWorkspaceMgr* workspace = GetView()->GetWorkspaceMgr();
  Geo_string projects;
  workspace->GetProjectsFolder(projects);
  if (!UnpackTask(projects, name, files)) return false;
  const Geo_string open = OpenProjectName(GetView());
  // The open project writes its settings as it closes: into the folder
  // replaced, never into the task's new files.
  if (name == open) workspace->CloseProject();
  if (!PlaceUnpackedTask(projects, name)) {
    std::vector<Geo_string> errors;
    if (name == open) GetView()->OpenProject(name, errors);
    return false;
  }
  CleanProjectsFolder(projects, {open, name});
  return true;
}

bool CMainFrame::HoldsUnsentRecords(const Geo_string& name) {
  CKel_MapperView* view = GetView();
  if (!view) return false;
  Geo_string projects;
  view->GetWorkspaceMgr()->GetProjectsFolder(projects);
  return HoldsUnsentBackup(projects, name);
}

void CMainFrame::SendTaskDownloadAck(const Comm_DownTaskAck& answer) {
  QueueServerFrame(m_mapComm, kCommServerId, kMsgDownTaskAck, answer);
}
