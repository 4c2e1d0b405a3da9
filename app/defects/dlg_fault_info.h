#pragma once
// The defect list "故障信息" (IDD_FAULT_INFO): the defects recorded for one
// pole or tower, and the way into adding, viewing, editing, deleting and,
// in repair work, handling them through the defect tab (dlg_tab_faults_info.h).
// Opened with editable 1 from the map view during task work, with 0 where
// defects are only looked at (the inspection statistics, the attribute
// table, the attribute query's result list):
//   CDlgFaultInfo list(layerName, featureIdText, 0, this);
//   list.DoModal();
// In inspection work, confirming or closing an editable list reports the
// pole or tower as inspected once (an arrival report in the upload queue
// and its "RenderInplace" mark); the store, queue and overlay are those of
// FaultWork() (fault_work.h).

#include <cstdint>

#include "defects/fault_record.h"
#include "geo_string.h"
#include "resources/resource_ids.h"
#include "ui/ad_screen_dlg.h"

class CListCtrlCl;
class QLabel;
class QPushButton;

class CDlgFaultInfo : public CAdScreenDlg {
 public:
  static constexpr UINT IDD = IDD_FAULT_INFO;
  static constexpr int IDC_LAYER = 1267;
  static constexpr int IDC_FEATURE = 1337;
  static constexpr int IDC_LIST = 1341;
  static constexpr int IDC_ADD = 1342;
  static constexpr int IDC_VIEW = 1318;
  static constexpr int IDC_COUNT = 1343;

  CDlgFaultInfo(const Geo_string& layerName, const Geo_string& featureId, int editable,
                QWidget* parent = nullptr);

  CListCtrlCl* GetList() const { return m_list; }
  const Geo_string& GetLayerName() const { return m_layerName; }
  std::int32_t GetFeatureId() const { return m_featureId; }

  BOOL OnInitDialog() override;
  BOOL OnCommand(UINT id) override;
  // Reports the pole or tower as inspected (see above), asking first when
  // it has no defects; No keeps the list open.
  void OnOK() override;
  // Closing runs the same report, then ends the list whatever the answer.
  void OnCancel() override;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void SetUpList();
  void FillList();
  void ShowCount();
  // False when the user answered No to the question of an empty list.
  bool ReportInspected();
  void OnAdd();
  void OnView();
  void OnDelete(int row);
  void OnEdit(int row);
  // The record a row shows, its photo from `pictureColumn`.
  FaultRecord RecordOfRow(int row, int pictureColumn) const;
  std::int32_t FaultIdOfRow(int row) const;
  // Runs the defect tab in `mode`; true when it ended with a submission.
  bool RunFaultTab(int mode, std::int32_t faultId, const FaultRecord& record);

  Geo_string m_layerName;
  std::int32_t m_featureId;
  int m_editable;
  CListCtrlCl* m_list;
  QPushButton* m_addButton;
  QLabel* m_countText;
};
