#pragma once
// The schedule of an inspection, repair or meter-reading task
// (IDD_TASK_SCHEDULE): the work items of the task's "TaskRecord.csv"
// (task_schedule.h) in one read-only list (IDC_LIST_SCHEDULE), one centred
// column of 80 pixels per shown field. The map view runs it for its collect
// command outside collection work; it closes with its title strip's OK.

#include "geo_string.h"
#include "resources/resource_ids.h"
#include "ui/ad_screen_dlg.h"

class CListCtrlCl;

class CDlgTaskSchedule : public CAdScreenDlg {
 public:
  static constexpr UINT IDD = IDD_TASK_SCHEDULE;
  static constexpr int IDC_LIST_SCHEDULE = 1389;

  // `path`: the schedule file, read when the dialog opens.
  CDlgTaskSchedule(QWidget* parent, const Geo_string& path);

  BOOL OnInitDialog() override;

  CListCtrlCl* GetList() const { return m_list; }

 private:
  Geo_string m_path;
  CListCtrlCl* m_list;
};

// The schedule file of the map view's open project: its folder in the
// projects folder, then "TaskRecord.csv"; empty while no project is open.
Geo_string OpenProjectSchedulePath();
