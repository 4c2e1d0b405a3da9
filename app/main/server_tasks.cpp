// Tasks from the server: the list of offered tasks, the requests for the
// list and for one task, and the task's content stored, opened and answered.

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "comm_message_types.h"
#include "geo_gbk_field.h"
#include "geo_path.h"
#include "login/network_dialogs.h"
#include "main/main_frame.h"
#include "settings/task_type.h"
#include "stores/file_block.h"
#include "tasks/projects_cleaning.h"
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
  ShowMessage(L"任务下载中...", 7000);
}

void CMainFrame::OnTaskContent(const Comm_UpTask* task) {
  if (!task || task->taskFileLength == 0 || task->taskFile.empty()) return;
  Comm_DownTaskAck answer;
  // The server knows the task by the name it sent.
  std::memcpy(answer.taskName, task->taskName, strnlen(task->taskName, sizeof task->taskName));
  // A name from the server becomes a folder: one plain component only.
  Geo_string name;
  const bool named =
      Geo_ReadGbkField(task->taskName, sizeof task->taskName, name) && Geo_IsPlainName(name);
  CKel_MapperView* view = GetView();
  std::vector<Geo_string> errors;
  std::wstring message = L"任务下载成功！    ";
  answer.result = kTaskStored;
  if (named && view && HoldsUnsentRecords(name)) {
    // Asked for before the project's records were handed in.
    answer.result = kTaskNotStored;
    message = kUnsentProjectText;
  } else if (!named || !view || !StoreTask(name, task->taskFile)) {
    answer.result = kTaskNotStored;
    message = L"任务解析失败！    ";
  } else if (!view->OpenProject(name, errors)) {
    answer.result = kTaskNotOpened;
    message = L"任务打开失败！    ";
  } else if (view->GetWorkspaceMgr()->GetTaskType() == kInspectionTask) {
    // The overlays of the layer whose poles the view watches.
    view->SetupInspectionOverlays(view->GetFaultStore().GetLayerName());
  }
  ShowMessage(message, 3000);
  SendTaskDownloadAck(answer);
}

bool CMainFrame::StoreTask(const Geo_string& name, const std::vector<std::uint8_t>& files) {
  CWorkspaceMgr* workspace = GetView()->GetWorkspaceMgr();
  Geo_string projects;
  workspace->GetProjectsFolder(projects);
  CleanProjectsFolder(projects, OpenProjectName(GetView()));
  const Geo_string folder = Geo_JoinPath(projects, name);
  if (mkdir(Geo_PathToNative(folder).c_str(), 0777) != 0 && errno != EEXIST) return false;
  return SaveBufferToFile(files.data(), files.size(), folder + L"/");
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
