/*
 * Shows two task lists and turns the one checked row into an opened project or a download request.
 * The constructor builds the controls and registers the chooser, so a task list may arrive before
 * OnInitDialog starts the timer and the first query. OnQuery and OnInitDialog mark a query as
 * waiting, OnQueryTimer adds up the time, and OnTaskListReceived sets m_replied, which rules out
 * the time-out. The two lists act as one choice: OnListClick leaves at most one row checked across
 * both, and OnChoose acts on that row.
 */
#include "task_dialogs/dlg_chose_proj.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>

#include "frame/view_workspace.h"
#include "login/logged_in_check.h"
#include "login/task_host.h"
#include "projects/layer_errors.h"
#include "settings/global_data.h"
#include "task_dialogs/task_view.h"
#include "tasks/task_folders.h"
#include "ui/end_dialog_up.h"
#include "ui/list_column_shares.h"
#include "ui/list_ctrl_cl.h"
#include "ui/message_box.h"
#include "ui/screen_metrics.h"
#include "win/timers.h"
#include "win/window_messages.h"
#include "workspace/workspace_mgr.h"

namespace {

// Shared by the labels that are not looked up by id; those that move are kept as members instead.
constexpr int IDC_STATIC = -1;
// The name column twice as wide as the type column, both within the list
// beside the room of its vertical scroll bar: each list spans the whole
// dialog, never scrolls sideways, and its scroll bar, once the tasks fill
// it, lies over no type.
void ShareTaskColumns(CListCtrlCl& list) { ShareColumnWidths(list, {2, 1}); }
// Dialog units: the lists' tops below their titles, what the rows under
// the lists take, and the lists' height before the dialog knows its size.
constexpr int kFirstListTop = 13, kBetweenLists = 14, kUnderLists = 33;
// kUnderLists must match the button row in PlaceUnderTitle: it starts 19 units below the lower
// list and is 14 high, which makes 33.
constexpr int kListHeight = 52;

// Also false when there is no host, so after a true result callers may use TaskHost() without a
// null check.
bool IsTaskHostLoggedIn() {
  ITaskHost* host = TaskHost();
  return host && host->IsLoggedIn();
}

// Empty when there is no workspace.
Geo_string OpenProjectName() {
  Geo_string name;
  if (const CWorkspaceMgr* workspace = ViewWorkspace()) workspace->GetProjectName(name);
  return name;
}

// Layers that fail to load are told by name; the project opens without
// them.
void OpenProject(QWidget* owner, const Geo_string& name) {
  std::vector<Geo_string> errors;
  ITaskView* view = TaskView();
  // Layer errors are shown only when the view reports the project as opened.
  if (view && view->OpenProject(name, errors)) ShowLayerErrors(owner, errors);
}

void RequestDownload(const Geo_string& name) {
  if (ITaskHost* host = TaskHost()) host->RequestTaskDownload(name);
}

int FirstChecked(const CListCtrlCl& list) {
  for (int row = 0; row < list.GetItemCount(); ++row)
    if (list.GetCheck(row)) return row;
  return -1;
}

void UncheckAll(CListCtrlCl& list) {
  for (int row = 0; row < list.GetItemCount(); ++row) list.SetCheck(row, FALSE);
}

}  // namespace

// The controls get empty rectangles at first, since PlaceUnderTitle sets the real ones, here and
// on each later resize. It has to run after the buttons are added, because it looks them up by id.
CDlgChoseProj::CDlgChoseProj(QWidget* parent, UINT templateId)
    : CAdScreenDlg(templateId, parent),
      m_downloadedList(new CListCtrlCl),
      m_newList(new CListCtrlCl),
      m_status(new QLabel),
      m_currentName(new QLineEdit) {
  setWindowTitle(QStringLiteral("任务列表"));
  if (templateId == kPageTemplateId) SetPageStyle();
  m_newTitle = new QLabel(QStringLiteral("新任务："));
  m_currentTitle = new QLabel(QStringLiteral("当前任务名："));
  PlaceControl(new QLabel(QStringLiteral("已下载任务：")), IDC_STATIC, QRect(4, 2, 80, 10));
  PlaceControl(m_downloadedList, IDC_LIST_DOWNLOADED, QRect());
  PlaceControl(m_newTitle, IDC_STATIC, QRect());
  PlaceControl(m_status, IDC_STATIC_STATUS, QRect());
  PlaceControl(m_newList, IDC_LIST_NEW, QRect());
  PlaceControl(m_currentTitle, IDC_STATIC, QRect());
  PlaceControl(m_currentName, IDC_EDIT_CURRENT, QRect());
  AddButton(IDC_BUTTON_CHOOSE, QStringLiteral("确  定"), QRect());
  AddButton(IDC_BUTTON_CANCEL, QStringLiteral("取  消"), QRect());
  AddButton(IDC_BUTTON_QUERY, QStringLiteral("查询"), QRect());
  PlaceUnderTitle(kListHeight, MapDialogRect(QRect(0, 0, 160, 1)).width());
  m_status->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  m_currentName->setReadOnly(true);
  // Lists arriving before the chooser is shown are kept in its lists.
  SetUpList(*m_downloadedList);
  SetUpList(*m_newList);
  int rootType = 0;
  // Read before registering: OnTaskListReceived needs the folder, and a list can be handed over as
  // soon as the chooser is registered.
  CGlobalData::GetInstance()->GetDataRoot(m_dataRoot, rootType);
  RegisteredHost<IChoseProjDlg>::Register(this);
}

CDlgChoseProj::~CDlgChoseProj() { RegisteredHost<IChoseProjDlg>::Leave(this); }

// Lists of `listHeight` dialog units, `width` pixels wide; the status of
// the query shares the line of the new tasks' title, so that the page
// below the task manager's tab row has room for the lists' rows.
void CDlgChoseProj::PlaceUnderTitle(int listHeight, int width) {
  const auto place = [](QWidget* control, const QRect& units) {
    control->setGeometry(MapDialogRect(units));
  };
  const auto placeList = [&](CListCtrlCl* list, int top) {
    QRect shown = MapDialogRect(QRect(0, top, 160, listHeight));
    // The width comes from the caller in pixels, because converting 160 dialog units would seldom
    // give exactly the width of the content area.
    shown.setWidth(width);
    list->setGeometry(shown);
    // Shared after the new geometry is set, as the column widths follow from the list's width.
    ShareTaskColumns(*list);
  };
  const int newList = kFirstListTop + listHeight + kBetweenLists;
  const int bottom = newList + listHeight;
  placeList(m_downloadedList, kFirstListTop);
  place(m_newTitle, QRect(4, newList - 11, 34, 10));
  place(m_status, QRect(40, newList - 11, 116, 10));
  placeList(m_newList, newList);
  place(m_currentTitle, QRect(4, bottom + 5, 50, 10));
  place(m_currentName, QRect(56, bottom + 3, 100, 13));
  place(GetDlgItem(IDC_BUTTON_CHOOSE), QRect(4, bottom + 19, 46, 14));
  place(GetDlgItem(IDC_BUTTON_CANCEL), QRect(57, bottom + 19, 46, 14));
  place(GetDlgItem(IDC_BUTTON_QUERY), QRect(110, bottom + 19, 46, 14));
}

// The lists take the whole width and share the height the rows under them
// leave.
void CDlgChoseProj::resizeEvent(QResizeEvent* event) {
  CAdScreenDlg::resizeEvent(event);
  const QRect area = GetContentArea()->rect();
  // Eight units are measured at once, because the height of a single unit would be rounded to
  // whole pixels and the error would grow with the dialog.
  const int unitHeight = MapDialogRect(QRect(0, 0, 1, 8)).height();  // pixels per 8 units
  const int units = area.height() * 8 / unitHeight;
  // If 8 units are 16 pixels, an area 400 pixels high has 200 units, and each list gets (200 - 13
  // - 14 - 33) / 2 = 70. The division rounds down, so the rows below still fit.
  const int listHeight = (units - kFirstListTop - kBetweenLists - kUnderLists) / 2;
  // An area of 61 units or less leaves nothing for the lists; the previous placement then stays.
  if (listHeight > 0) PlaceUnderTitle(listHeight, area.width());
}

void CDlgChoseProj::SetUpList(CListCtrlCl& list) {
  list.ApplyDefaultStyle();
  list.m_checkColumn = TRUE;
  list.InsertColumn(0, L"任务名称", LVCFMT_CENTER);
  list.InsertColumn(1, L"任务类型", LVCFMT_CENTER);
  // The constructor places the lists before their columns exist, so the widths are shared again
  // here.
  ShareTaskColumns(list);
  list.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Qt delivers mouse events of a scrolling widget to its viewport, so a filter on the list itself
  // would miss the taps.
  list.viewport()->installEventFilter(this);
}

BOOL CDlgChoseProj::OnInitDialog() {
  CAdScreenDlg::OnInitDialog();
  m_currentName->setText(QString::fromStdWString(OpenProjectName()));
  // The timer keeps running between queries; OnQueryTimer ignores its ticks while nothing is
  // waiting.
  SetTimer(GetSafeHwnd(), kQueryTimer, kQueryTimerMs, nullptr);
  if (IsTaskHostLoggedIn()) {
    m_waiting = true;
    TaskHost()->RequestTaskList();
    SetStatus(Status::QuerySent);
  } else {
    // m_waiting starts as true, so without this the time-out text would replace the login hint
    // after about ten seconds.
    m_waiting = false;
    FillList(*m_downloadedList, LocalTaskRows(m_dataRoot));
    SetStatus(Status::NotLoggedIn);
  }
  return TRUE;
}

BOOL CDlgChoseProj::OnCommand(UINT id) {
  switch (id) {
    case IDC_BUTTON_CHOOSE:
      OnChoose();
      return TRUE;
    case IDC_BUTTON_CANCEL:
      EndDialogUp(this, IDCANCEL);
      return TRUE;
    case IDC_BUTTON_QUERY:
      OnQuery();
      return TRUE;
    default:
      return CAdScreenDlg::OnCommand(id);
  }
}

void CDlgChoseProj::OnTaskListReceived(const Comm_TQueryAck_Group& tasks) {
  m_replied = true;
  // Sorting comes first, because the names found on the device are what TidyTaskFolders is given,
  // along with the name of the open project.
  const SortedTasks sorted = SortTasksOnDevice(tasks.items, m_dataRoot);
  std::vector<Geo_string> listed;
  for (const TaskRow& row : sorted.downloaded) listed.push_back(row.name);
  TidyTaskFolders(m_dataRoot, listed, OpenProjectName());
  FillList(*m_newList, sorted.offered);
  FillList(*m_downloadedList, sorted.downloaded);
  // Set last, since the text counts the rows now in the lower list.
  SetStatus(Status::ListReceived);
}

Geo_string CDlgChoseProj::GetStatusText() const { return m_status->text().toStdWString(); }

LRESULT CDlgChoseProj::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_TIMER && wParam == kQueryTimer) {
    OnQueryTimer();
    return 0;
  }
  return CAdScreenDlg::WindowProc(message, wParam, lParam);
}

bool CDlgChoseProj::eventFilter(QObject* watched, QEvent* event) {
  for (CListCtrlCl* list : {m_downloadedList, m_newList}) {
    if (watched != list->viewport()) continue;
    // The tap is the chooser's: the list's own box handling would toggle
    // the row a second time. The second tap of a double tap does nothing.
    if (event->type() == QEvent::MouseButtonPress) {
      // The position is relative to the viewport, as rowAt expects; a tap below the last row gives
      // -1.
      const int row = list->rowAt(static_cast<QMouseEvent*>(event)->position().toPoint().y());
      OnListClick(*list, row);
      return true;
    }
    // Qt reports the second press of a double click as this event and not as another press, so it
    // has to be swallowed separately.
    if (event->type() == QEvent::MouseButtonDblClick) return true;
  }
  return CAdScreenDlg::eventFilter(watched, event);
}

void CDlgChoseProj::FillList(CListCtrlCl& list, const std::vector<TaskRow>& rows) {
  // The old rows go first, and their checks with them: a list arriving while the user is choosing
  // drops the choice.
  list.DeleteAllItems();
  for (const TaskRow& task : rows) {
    const int row = list.InsertItem(list.GetItemCount(), task.name.c_str());
    list.SetItemText(row, 1, task.typeName.c_str());
  }
}

void CDlgChoseProj::SetStatus(Status status) {
  Geo_string text;
  switch (status) {
    case Status::NotLoggedIn:
      text = L"尚未登录，无法获知任务信息！";
      break;
    case Status::QuerySent:
      text = L"正在查询....";
      break;
    case Status::ListReceived:
      if (m_newList->GetItemCount() > 0) {
        text.format(L"共有%d个新任务！", m_newList->GetItemCount());
      } else {
        text = L"没有新任务！";
      }
      break;
    case Status::TimedOut:
      text = L"查询超时,请检查连接状态！";
      break;
  }
  m_status->setText(QString::fromStdWString(text));
}

void CDlgChoseProj::OnQuery() {
  // Returns before any state changes, so a refused query leaves the status line and a running wait
  // as they were.
  if (!CheckLoggedIn(this, IsTaskHostLoggedIn())) return;
  TaskHost()->RequestTaskList();
  m_waiting = true;
  // Both values must be reset: an old reply would keep this query from ever timing out, and old
  // waiting time would end it too early.
  m_replied = false;
  m_elapsed = 0;
  SetStatus(Status::QuerySent);
}

void CDlgChoseProj::OnQueryTimer() {
  if (!m_waiting) return;
  // The time is tested before the tick is added. After 34 ticks of 300 ms m_elapsed is 10200, so
  // the 35th tick after the query shows the time-out. Once a reply is in, the count goes on
  // without effect.
  if (!m_replied && m_elapsed >= kQueryTimeoutMs) {
    SetStatus(Status::TimedOut);
    m_waiting = false;
    m_replied = false;
    return;
  }
  m_elapsed += kQueryTimerMs;
}

void CDlgChoseProj::OnListClick(CListCtrlCl& list, int row) {
  UncheckAll(&list == m_downloadedList ? *m_newList : *m_downloadedList);
  // Read before the rows are cleared: a tap on a checked row has to uncheck it, and afterwards the
  // old state is gone. A tap beside the rows clears both lists.
  const bool wasChecked = row >= 0 && list.GetCheck(row);
  UncheckAll(list);
  if (row >= 0) {
    if (!wasChecked) list.SetCheck(row, TRUE);
    list.SelectRow(row);
  }
}

void CDlgChoseProj::OnChoose() {
  const int downloadedRow = FirstChecked(*m_downloadedList);
  // The lower list is searched only when nothing is checked above, so at most one of the two rows
  // is valid.
  const int newRow = downloadedRow < 0 ? FirstChecked(*m_newList) : -1;
  if (downloadedRow < 0 && newRow < 0) {
    // With both lists empty there is nothing to pick, so the button does nothing and shows no
    // message.
    if (m_downloadedList->GetItemCount() > 0 || m_newList->GetItemCount() > 0)
      MessageBox(this, L"请选择一个工程！", nullptr, MB_OK);
    return;
  }
  if (downloadedRow >= 0) {
    // When the user declines the new download, the chooser stays open with the row still checked.
    if (!ChooseDownloaded(m_downloadedList->GetItemText(downloadedRow, 0))) return;
  } else {
    RequestDownload(m_newList->GetItemText(newRow, 0));
  }
  EndDialogUp(this, IDOK);
}

bool CDlgChoseProj::ChooseDownloaded(const Geo_string& name) {
  if (HasTaskProjectFile(DownloadFolder(), name)) {
    // A project that is already open is not loaded again, but the choice still counts and the
    // chooser closes.
    if (name != OpenProjectName()) OpenProject(this, name);
    return true;
  }
  if (MessageBox(this, L"该任务已被下载，但在本地找不到工程文件，是否重新下载？", nullptr,
                 MB_YESNO) != IDYES)
    return false;
  // From here the task is handled like one of the new tasks: the request goes out and the chooser
  // ends without waiting for the download.
  RequestDownload(name);
  return true;
}

Geo_string CDlgChoseProj::DownloadFolder() const { return TaskDownloadFolder(m_dataRoot); }
