#pragma once
// The task completion details of a collection task (IDD_TASK_COMP_INFO): the
// task's name (IDC_EDIT_TASK_NAME), a summary row per work layer of the map
// with a total row "总 计" (IDC_LIST_SUMMARY), the work layers
// (IDC_COMBO_LAYER), the records of the chosen layer still to be collected
// (IDC_LIST_OPEN_RECORDS), and "提交任务" (IDC_BUTTON_SUBMIT), which sends the
// task to the server as finished, after asking about records still open and
// offering the login while the link is not logged in.
//
// The progress comes from the open project's ledger database
// (ledger_progress.h), opened read-only: a project without one shows
// empty lists and cannot be submitted. The server's answer to a
// submission is shown by the main frame.
//
// The map view runs it as a modal dialog (task_dialogs.h); the
// task manager shows it as its page "任务详情" after UseAsPage.

#include <memory>
#include <vector>

#include "geo_string.h"
#include "itf_map.h"
#include "resources/resource_ids.h"
#include "stores/cpp_sqlite3_db.h"
#include "ui/ad_screen_dlg.h"
#include "workspace/workspace_mgr.h"

class CListCtrlCl;
class CMapComm;
class QComboBox;
class QLineEdit;

class CDlgTaskCompInfo : public CAdScreenDlg {
 public:
  static constexpr UINT IDD = IDD_TASK_COMP_INFO;
  static constexpr int IDC_EDIT_TASK_NAME = 1298;
  static constexpr int IDC_LIST_SUMMARY = 1299;
  static constexpr int IDC_BUTTON_SUBMIT = 1301;
  static constexpr int IDC_LIST_OPEN_RECORDS = 1330;
  static constexpr int IDC_COMBO_LAYER = 50023;
  // The summary's columns.
  static constexpr int kColumnUnfinished = 3;

  // The work layers of `map`, the project of `workspace` (its name and
  // ledger database); the submission goes out on `link` (null: none).
  CDlgTaskCompInfo(korvath_map::ITF_Map* map, CWorkspaceMgr* workspace, CMapComm* link,
                   QWidget* parent);
  ~CDlgTaskCompInfo() override;

  // No title strip; the owner places and sizes it. Before it is shown.
  void UseAsPage() { SetPageStyle(); }

  BOOL OnInitDialog() override;
  BOOL OnCommand(UINT id) override;

  void OnSelChangeLayer();
  void OnBnClickedSubmit();

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void FillLayerCombo();
  void FillSummary();
  void ShowOpenRecords(const Geo_string& layerName);
  std::vector<int> FeatureIds(const CWorkspaceMgr::Layer& layer) const;
  // The scale of fixed pixel sizes: 2 on the high-resolution screen.
  static int Scale();

  korvath_map::Gis_ObjPtr<korvath_map::ITF_Map> m_map;
  CWorkspaceMgr* m_workspace;
  CMapComm* m_link;
  CppSQLite3DB m_db;
  bool m_dbOpen = false;
  Geo_string m_layerText;                      // the combo's current text
  std::vector<Geo_string> m_layerNames;        // of the combo, in its order
  std::vector<CWorkspaceMgr::Layer> m_layers;  // beside their names

  QLineEdit* m_taskName;
  CListCtrlCl* m_summary;
  QComboBox* m_layerCombo;
  CListCtrlCl* m_openRecords;
};
