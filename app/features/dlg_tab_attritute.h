#pragma once
// The feature attribute dialog "属性" (IDD_TAB_ATTRITUTE): one feature of a
// vector layer with its layer, its id, its length or perimeter and area,
// and two pages, the attribute values ("属性") and the vertices ("坐标").
// It opens for a newly collected feature, for a feature picked on the map
// and for a record of the unsent-data list:
//   CDlgTabAttritute dlg(parent, workspace, &uploadQueue);
//   dlg.SetLayerName(layer);
//   dlg.SetFeature(feature);
//   if (dlg.DoModal() == IDOK) ...  // confirmed, and stored in collection work
// IDCANCEL ("撤销采集" or the close box) leaves an unstored new feature to
// the opener.
//
// In collection work OK stores a new or changed feature in its layer and,
// in network mode, hands it to the upload queue with the ledger row it is
// linked to; a store that fails is reported and the dialog stays open. The
// ledger button picks that row (and copies its values into the feature);
// in inspection and repair work it opens the feature's defect list.

#include <QComboBox>
#include <vector>

#include "attributes/dlg_attri_value.h"
#include "geo_string.h"
#include "itf_vector_feature.h"
#include "itf_vector_layer_agent.h"
#include "ledgers/ledger_row.h"
#include "resources/resource_ids.h"
#include "settings/field_records.h"
#include "settings/task_type.h"
#include "ui/ad_screen_dlg.h"

class CDataBackupSender;
class CDlgPosition;
class CTabSheet;
class CWorkspaceMgr;
class QLabel;
class QLineEdit;
class QPushButton;

class CDlgTabAttritute : public CAdScreenDlg {
 public:
  static constexpr UINT IDD = IDD_TAB_ATTRITUTE;
  static constexpr int IDC_LAYER_NAME = 50053;
  static constexpr int IDC_TAB = 50054;
  static constexpr int IDC_FEATURE_ID = 50055;
  static constexpr int IDC_PERIMETER = 50056;
  static constexpr int IDC_AREA = 50061;
  static constexpr int IDC_EDITABLE = 50070;
  static constexpr int IDC_LEDGER = 1377;
  static constexpr int IDC_AREA_UNIT = 1378;
  // The defect list of a feature, in inspection and repair work.

  using Feature = korvath_map::Gis_ObjPtr<korvath_map::ITF_VectorFeature>;

  // The workspace is the open project's; without an upload queue nothing
  // is handed over.
  CDlgTabAttritute(QWidget* parent, CWorkspaceMgr* workspace, CDataBackupSender* uploadQueue);
  ~CDlgTabAttritute() override;

  void SetLayerName(const Geo_string& name) { m_layerName = name; }
  void SetFeature(const Feature& feature) { m_feature = feature; }
  // Handed to the attribute page, which takes no photo the queue still
  // stamps.
  void SetPhotoPendingCheck(CDlgAttriValue::PhotoPendingCheck check) {
    m_photoPending = std::move(check);
  }

  // What the defect list opened from the ledger button shows.
  const Geo_string& GetLayerName() const { return m_layerName; }
  int GetFeatureId() const { return m_featureId; }
  const LedgerRow& GetChosenLedgerRow() const { return m_ledgerRow; }

  BOOL OnInitDialog() override;
  BOOL OnCommand(UINT id) override;
  void OnOK() override;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void InitLayerAndId();
  void InitLedgerButton();
  void InitMeasures();
  // True when a stored length or area is not zero; they then stand for
  // the geometry's.
  bool ReadStoredMeasures();
  void ShowMeasures();
  void ShowEditableState();
  void InitPages();
  void PlaceSheet();

  void OnLedgerButton();
  void PickLedgerRow();
  // The row's field values into the feature, when it holds exactly one
  // per field after its row id and link.
  void CopyLedgerRow();
  // The feature was edited on the page or took a ledger row.
  bool IsChanged() const;
  void HandOffFeature();

  CWorkspaceMgr* m_workspace;
  CDataBackupSender* m_uploadQueue;
  QLineEdit* m_layerNameBox;
  QLineEdit* m_featureIdBox;
  QLineEdit* m_perimeterBox;
  QLineEdit* m_areaBox;
  QComboBox* m_areaUnit;
  QLabel* m_editable;
  QPushButton* m_ledgerButton;
  QPushButton* m_cancelButton;
  CTabSheet* m_pages;
  CDlgAttriValue* m_attributePage;
  CDlgPosition* m_positionPage;
  CDlgAttriValue::PhotoPendingCheck m_photoPending;

  Geo_string m_layerName;
  Feature m_feature;
  korvath_map::Gis_ObjPtr<korvath_map::ITF_VectorLayerAgent> m_agent;
  int m_featureId = 0;
  std::vector<FieldDef> m_fields;
  Geo_string m_projectFolder;  // <projects folder>/<project name>: its photos
  LedgerRow m_ledgerRow;       // the row picked; empty until one is
  bool m_newFeature = false;   // never stored
  double m_length = 0;         // of a line, or a polygon's perimeter; metres
  double m_area = 0;           // of a polygon; square metres
};
