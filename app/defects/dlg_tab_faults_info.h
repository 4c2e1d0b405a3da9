#pragma once
// The defect tab "巡检录入" (IDD_TAB_FAULTS_INFO): one defect of a pole or tower
// entered, edited, viewed or, in repair work, confirmed as repaired, on the
// pages "故障描述" (the entry form) and "照片" (the photo page). Submitting
// ("提      交", "确认抢修完成" in repair work) stores the defect in the
// defect store and hands it to the upload queue (fault_upload.h); it ends
// the dialog with IDOK. The opener sets the mode, layer, pole or tower
// and, where the mode needs them, the defect id and the record:
//   CDlgTabFaultsInfo tab(this);
//   tab.SetMode(CDlgTabFaultsInfo::kEdit);
//   tab.SetLayerName(layer);
//   tab.SetFeatureId(featureId);
//   tab.SetFaultId(faultId);
//   tab.SetRecord(record);
//   if (tab.DoModal() == IDOK) ...refresh...

#include <cstdint>

#include "defects/fault_record.h"
#include "geo_string.h"
#include "resources/resource_ids.h"
#include "ui/ad_screen_dlg.h"

class CDlgFaultPicture;
class CDlgFillFaultInfo;
class CTabSheet;
class FaultStore;
class QPushButton;

class CDlgTabFaultsInfo : public CAdScreenDlg {
 public:
  static constexpr UINT IDD = IDD_TAB_FAULTS_INFO;
  static constexpr int IDC_TAB = 1344;
  static constexpr int IDC_SUBMIT = 1340;
  static constexpr int kView = 1;
  static constexpr int kEdit = 2;
  static constexpr int kNew = 4;
  static constexpr int kRepair = 5;

  explicit CDlgTabFaultsInfo(QWidget* parent = nullptr);

  void SetMode(int mode) { m_mode = mode; }
  void SetLayerName(const Geo_string& name) { m_layerName = name; }
  void SetFeatureId(std::int32_t id) { m_featureId = id; }
  void SetFaultId(std::int32_t id) { m_faultId = id; }
  void SetRecord(const FaultRecord& record) { m_record = record; }
  CTabSheet* GetSheet() const { return m_sheet; }
  CDlgFillFaultInfo* GetForm() const { return m_form; }
  CDlgFaultPicture* GetPhotoPage() const { return m_photo; }

  BOOL OnInitDialog() override;
  BOOL OnCommand(UINT id) override;

  // The record handed to the upload queue with `operation` (0 new, 1
  // deleted, 2 changed) under the dialog's layer and defect id; any other
  // operation queues nothing.
  void QueueFaultRecord(const FaultRecord& record, int operation);

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void ShowRecord(bool formEnabled);
  void OnSubmit();
  // A photo name whose file the project folder lacks is dropped.
  void DropMissingPhoto();
  // True when the defect was stored and queued.
  bool SubmitInspection(FaultStore& store);
  bool SubmitRepair(FaultStore& store);
  void MarkFirstDefect(FaultStore& store);
  void PlaceSheet();

  int m_mode = kView;
  Geo_string m_layerName;
  std::int32_t m_featureId = 0;
  std::int32_t m_faultId = 0;
  FaultRecord m_record;
  CTabSheet* m_sheet;
  CDlgFillFaultInfo* m_form;
  CDlgFaultPicture* m_photo;
  QPushButton* m_submit;
};
