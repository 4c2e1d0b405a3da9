#pragma once
// The layer export dialog "数据转换" (IDD_EXPORT_DATA_TO_CSV): a work layer, a file
// name (the layer's by default) and extension, the length and area units
// and whether x and y are written as degrees, minutes and seconds; "转换"
// writes the file into the open project's folder. The view's command
// ID_LAYER_EXPORT and the tools page run it.
//   CDlgExportDataToCSV dlg(this, workspace);
//   dlg.DoModal();

#include "geo_string.h"
#include "resources/resource_ids.h"
#include "ui/dialog.h"

class CWorkspaceMgr;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;

class CDlgExportDataToCSV : public CDialog {
 public:
  static constexpr UINT IDD = IDD_EXPORT_DATA_TO_CSV;
  static constexpr int IDC_LIST_LAYERS = 1116;
  static constexpr int IDC_EDIT_FILE_NAME = 1046;
  static constexpr int IDC_COMBO_EXTENSION = 1143;
  static constexpr int IDC_COMBO_LENGTH_UNIT = 1011;
  static constexpr int IDC_COMBO_AREA_UNIT = 1134;
  static constexpr int IDC_CHECK_DMS = 1296;
  static constexpr int IDC_BUTTON_CONVERT = 1144;
  static constexpr int IDC_BUTTON_SETTINGS = 1171;  // shown, without an action

  // The workspace outlives the dialog; null offers no layers.
  CDlgExportDataToCSV(QWidget* parent, CWorkspaceMgr* workspace);

  BOOL OnInitDialog() override;
  BOOL OnCommand(UINT id) override;

 private:
  void OnLayerPicked();
  void OnConvert();
  // Whether `fileName` may become the target's name: one plain path
  // component, and not a file the project keeps for itself.
  bool IsAllowedFileName(const Geo_string& fileName) const;
  // The layer written to `fileName` in the project folder: a
  // CLayerExport outcome (a layer no longer in the map fails).
  int RunExport(const Geo_string& fileName);

  CWorkspaceMgr* m_workspace;
  QListWidget* m_layerList;
  QLineEdit* m_fileNameEdit;
  QComboBox* m_extensionCombo;
  QComboBox* m_lengthUnitCombo;
  QComboBox* m_areaUnitCombo;
  QCheckBox* m_dmsCheck;
  Geo_string m_strLayerName;  // the picked layer
  Geo_string m_strFileName;   // without extension
};
