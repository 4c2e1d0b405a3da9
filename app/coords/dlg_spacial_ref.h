#pragma once
// The coordinate-system dialog "坐标系统设置" (IDD_SPACIAL_REF): the name of a
// coordinate system over a tab sheet of four pages, "椭球", "投影", "参数" and
// "校正", that edit the dialog's own transformation. The caller sets the
// mode, loads the system, runs the dialog and on IDOK reads it back:
//   CDlgSpacialRef dlg(this);
//   dlg.SetMode(1);
//   if (!dlg.SetSpatialRef(name, spatialValue, refPara)) { ...cannot be edited... }
//   if (dlg.DoModal() == IDOK) dlg.GetSpatialRef(name, spatialValue, refPara);
// Mode 0 creates and mode 1 edits a named system; mode 2 shows the current
// project's system, whose ellipsoid and projection cannot change, and can
// store it under a name with "导出". Nothing else is stored by the dialog.

#include <memory>

#include "coords/spatial_ref_host.h"
#include "geo_string.h"
#include "geodesy/coord_transform.h"
#include "resources/resource_ids.h"
#include "stores/spatial_ref_db.h"
#include "ui/ad_screen_dlg.h"

class CDlgEllipsoid;
class CDlgGpsEmend;
class CDlgProjection;
class CDlgSevenSetting;
class CTabSheet;
class CWorkspaceMgr;
class QLabel;
class QLineEdit;
class QPushButton;

class CDlgSpacialRef : public CAdScreenDlg, public ISpatialRefHost {
 public:
  static constexpr UINT IDD = IDD_SPACIAL_REF;
  static constexpr int IDC_TAB = 967;
  static constexpr int IDC_STATIC_NAME = 1309;
  static constexpr int IDC_EDIT_NAME = 1333;
  static constexpr int IDC_BUTTON_EXPORT = 1129;
  // The name the new-project page lists the last used system under.
  static constexpr const wchar_t* kLastSystemName = L"上一次";

  explicit CDlgSpacialRef(QWidget* parent);
  ~CDlgSpacialRef() override;

  // Before the dialog is shown.
  void SetMode(int mode) { m_mode = mode; }
  // The open project, through which the calibration page's point input
  // averages fixes and computes positions; none leaves those two idle.
  void SetWorkspace(CWorkspaceMgr* workspace) { m_workspace = workspace; }
  // The name and both texts; false, with nothing changed, when either text
  // cannot be read whole.
  bool SetSpatialRef(const Geo_string& name, const Geo_string& spatialValue,
                     const Geo_string& refPara);
  void GetSpatialRef(Geo_string& name, Geo_string& spatialValue, Geo_string& refPara) const;

  CCoordTransform& GetTransform() override { return m_trans; }
  int GetMode() const override { return m_mode; }
  void SetCurPage(int index) override;
  void CancelDialog() override { OnCancel(); }

  BOOL OnInitDialog() override;
  BOOL OnCommand(UINT id) override;
  // A name typed but not yet checked (OK from the title strip keeps the
  // focus in the box) is checked first.
  void OnOK() override;

  CTabSheet* GetTabSheet() const { return m_tabSheet; }
  CDlgEllipsoid* GetEllipsoidPage() const { return m_ellipsoid.get(); }
  CDlgProjection* GetProjectionPage() const { return m_projection.get(); }
  CDlgSevenSetting* GetParameterPage() const { return m_parameters.get(); }
  CDlgGpsEmend* GetCalibrationPage() const { return m_calibration.get(); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The name box's text becomes the name, or a refused one is told and the
  // name comes back.
  void CheckName();
  void Export();

  CCoordTransform m_trans;
  Geo_string m_name;
  int m_mode = -1;
  CWorkspaceMgr* m_workspace = nullptr;
  CSpatialRefDB m_store;
  QLabel* m_nameLabel;
  QLineEdit* m_nameEdit;
  QPushButton* m_export;
  QPushButton* m_cancel;
  CTabSheet* m_tabSheet;
  std::unique_ptr<CDlgEllipsoid> m_ellipsoid;
  std::unique_ptr<CDlgProjection> m_projection;
  std::unique_ptr<CDlgSevenSetting> m_parameters;
  std::unique_ptr<CDlgGpsEmend> m_calibration;
};
