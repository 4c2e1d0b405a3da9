#pragma once
// The task manager "任务管理" (IDD_TASK_MANAGE), which the launcher's task
// button opens in the network working mode: the network-mode task pages
// in one tab sheet (IDC_TAB), tabs on top. "任务列表" (the chooser), then
// "任务详情" (the completion details) in a collection project or "巡检统计"
// (the inspection statistics) in any other, then "数据发送" (the unsent
// data). It has no commands of its own: it ends through its own close or
// when the chooser page chooses (1) or cancels (2), which ends this
// dialog and its opener as well (EndDialogUp).
//
// The pages are made when the dialog opens, each running its own opening
// then (the chooser's query, the ledger database, the backup database).
// The dialog owns them and deletes them in the order chooser, completion,
// data, statistics, then the sheet.

#include <memory>

#include "itf_map.h"
#include "resources/resource_ids.h"
#include "ui/ad_screen_dlg.h"

class CDlgChoseProj;
class CDlgDataNotSend;
class CDlgInspStat;
class CDlgTaskCompInfo;
class CMapComm;
class CTabSheet;
class CWorkspaceMgr;

class CDlgTaskManage : public CAdScreenDlg {
 public:
  static constexpr UINT IDD = IDD_TASK_MANAGE;
  static constexpr int IDC_TAB = 1326;

  // The open project of `workspace` on `map`; the completion page submits
  // on `link` (null: none).
  CDlgTaskManage(korvath_map::ITF_Map* map, CWorkspaceMgr* workspace, CMapComm* link,
                 QWidget* parent);
  ~CDlgTaskManage() override;

  BOOL OnInitDialog() override;

  CTabSheet* GetSheet() const { return m_sheet.get(); }
  CDlgChoseProj* GetChooserPage() const { return m_chooser.get(); }
  CDlgTaskCompInfo* GetCompletionPage() const { return m_completion.get(); }
  CDlgInspStat* GetStatisticsPage() const { return m_statistics.get(); }
  CDlgDataNotSend* GetDataPage() const { return m_data.get(); }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void AddPages();

  korvath_map::Gis_ObjPtr<korvath_map::ITF_Map> m_map;
  CWorkspaceMgr* m_workspace;
  CMapComm* m_link;
  std::unique_ptr<CTabSheet> m_sheet;
  std::unique_ptr<CDlgChoseProj> m_chooser;        // "任务列表"
  std::unique_ptr<CDlgTaskCompInfo> m_completion;  // "任务详情", collection projects only
  std::unique_ptr<CDlgInspStat> m_statistics;      // "巡检统计", other projects
  std::unique_ptr<CDlgDataNotSend> m_data;         // "数据发送"
};
