#pragma once
// The task and project chooser: IDD_CHOSE_PROJ after the login of the network
// working mode, and with IDD_CHOSE_PROJ_PAGE the first page of the task
// manager. Its upper list (IDC_LIST_DOWNLOADED) shows the tasks whose
// projects are on the device, its lower list (IDC_LIST_NEW) the tasks the
// server offers (SortTasksOnDevice, task_folders.h); checking one row of
// either and "确  定" (IDC_BUTTON_CHOOSE) opens the downloaded task's
// project in the map view or asks the server for the task, and ends the
// chooser with 1 (as a page: the task manager and its opener too).
// "取  消" (IDC_BUTTON_CANCEL) ends them with 2, "查询" (IDC_BUTTON_QUERY)
// asks the server for its list again.
//
// While the chooser exists ChoseProjDlg() designates it, and the main
// frame hands it the server's task lists; each list also tidies the task
// folders (task_folders.h). A query unanswered for 10 s shows the time-out
// on the status line (IDC_STATIC_STATUS); a list arriving later is still
// shown. The main frame is reached through TaskHost().

#include <cstdint>
#include <vector>

#include "geo_string.h"
#include "login/network_dialogs.h"
#include "resources/resource_ids.h"
#include "tasks/task_list.h"
#include "ui/ad_screen_dlg.h"

class CListCtrlCl;
class QLabel;
class QLineEdit;

class CDlgChoseProj : public CAdScreenDlg, public IChoseProjDlg {
 public:
  static constexpr UINT kTemplateId = IDD_CHOSE_PROJ;
  static constexpr UINT kPageTemplateId = IDD_CHOSE_PROJ_PAGE;
  static constexpr int IDC_LIST_DOWNLOADED = 1358;
  static constexpr int IDC_LIST_NEW = 1368;
  static constexpr int IDC_STATIC_STATUS = 1367;
  static constexpr int IDC_EDIT_CURRENT = 1382;
  static constexpr int IDC_BUTTON_CHOOSE = 1361;
  static constexpr int IDC_BUTTON_CANCEL = 1252;
  static constexpr int IDC_BUTTON_QUERY = 1323;
  static constexpr UINT_PTR kQueryTimer = 1;
  static constexpr UINT kQueryTimerMs = 300;
  static constexpr std::uint32_t kQueryTimeoutMs = 10000;

  // kPageTemplateId makes the page of the task manager.
  explicit CDlgChoseProj(QWidget* parent, UINT templateId = kTemplateId);
  ~CDlgChoseProj() override;

  // The open project's name; the query when logged in, else the tasks on
  // the device.
  BOOL OnInitDialog() override;
  BOOL OnCommand(UINT id) override;

  void OnTaskListReceived(const Comm_TQueryAck_Group& tasks) override;

  Geo_string GetStatusText() const;
  CListCtrlCl* GetDownloadedList() const { return m_downloadedList; }
  CListCtrlCl* GetNewList() const { return m_newList; }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void resizeEvent(QResizeEvent* event) override;
  // Taps on the lists check their rows (OnListClick).
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  enum class Status { NotLoggedIn, QuerySent, ListReceived, TimedOut };

  void PlaceUnderTitle(int listHeight, int width);
  void SetUpList(CListCtrlCl& list);
  static void FillList(CListCtrlCl& list, const std::vector<TaskRow>& rows);
  void SetStatus(Status status);
  void OnQuery();
  void OnQueryTimer();
  // A tap on `row` of `list` (-1: beside the rows).
  void OnListClick(CListCtrlCl& list, int row);
  void OnChoose();
  // False when the user keeps the chooser open.
  bool ChooseDownloaded(const Geo_string& name);
  Geo_string DownloadFolder() const;

  CListCtrlCl* m_downloadedList;
  CListCtrlCl* m_newList;
  QLabel* m_status;
  QLineEdit* m_currentName;
  QLabel* m_newTitle = nullptr;      // "新任务："
  QLabel* m_currentTitle = nullptr;  // "当前任务名："
  Geo_string m_dataRoot;             // holds the task folders; read when the chooser is made
  bool m_waiting = true;             // a task-list query is outstanding
  bool m_replied = false;            // a list arrived since the last query
  std::uint32_t m_elapsed = 0;       // milliseconds waited for it
};
