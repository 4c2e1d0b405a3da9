/*
 * Shows one schedule file as a list: the path is fixed when the dialog is made, and OnInitDialog
 * reads the file and turns its columns and rows into those of the list. OpenProjectSchedulePath
 * works out that path for the project open in the view.
 */
#include "task_dialogs/dlg_task_schedule.h"

#include "frame/view_workspace.h"
#include "geo_path.h"
#include "settings/project_files.h"
#include "tasks/task_schedule.h"
#include "ui/list_ctrl_cl.h"
#include "ui/screen_metrics.h"
#include "workspace/workspace_mgr.h"

namespace {

constexpr int kColumnWidth = 80;  // pixels, doubled in high resolution

}  // namespace

CDlgTaskSchedule::CDlgTaskSchedule(QWidget* parent, const Geo_string& path)
    : CAdScreenDlg(IDD, parent), m_path(path), m_list(new CListCtrlCl) {
  setWindowTitle(QStringLiteral("任务计划"));
  PlaceControl(m_list, IDC_LIST_SCHEDULE, QRect(2, 2, 156, 176));
}

BOOL CDlgTaskSchedule::OnInitDialog() {
  CAdScreenDlg::OnInitDialog();
  m_list->ApplyDefaultStyle();
  const TaskSchedule schedule = ReadTaskSchedule(m_path);
  const int width = kColumnWidth * (AssumedScreenHiRes() ? 2 : 1);
  for (const Geo_string& column : schedule.columns)
    m_list->InsertColumn(m_list->GetColumnCount(), column.c_str(), LVCFMT_CENTER, width);
  for (const std::vector<Geo_string>& fields : schedule.rows) {
    // The first field creates the row and the rest fill it: {a, b, c} inserts a, then sets b in
    // column 1 and c in column 2. front() requires a row to have at least one field.
    const int row = m_list->InsertItem(m_list->GetItemCount(), fields.front().c_str());
    for (std::size_t column = 1; column < fields.size(); ++column)
      m_list->SetItemText(row, static_cast<int>(column), fields[column].c_str());
  }
  return TRUE;
}

Geo_string OpenProjectSchedulePath() {
  const CWorkspaceMgr* workspace = ViewWorkspace();
  if (!workspace || workspace->IsProjectClosed()) return {};
  Geo_string projects, name;
  workspace->GetProjectsFolder(projects);
  workspace->GetProjectName(name);
  return Geo_JoinPath(Geo_JoinPath(projects, name), kTaskScheduleFile);
}
