#pragma once
// The point input dialog "控制点" (IDD_INPUT_PT): one control point's name,
// its target coordinates (north, east, h) and its WGS 84 position (B and
// L in decimal degrees, or in degrees, minutes and seconds, and H). "获取"
// averages the receiver's fixes through the open project's averaging
// worker; "反算" computes B, L and H from the target coordinates with the
// open projected project's transformation.
//
// The caller sets the point before the dialog runs when one is edited,
// and after OK reads the point entered (B and L still decimal degrees):
//   CDlgInputPt dialog(this);
//   dialog.SetWorkspace(workspace);
//   dialog.SetPoint(point);
//   if (dialog.DoModal() == IDOK) use(dialog.GetPoint());
// A name can be neither empty nor hold a ",", which the control points'
// CSV files could not keep apart from the fields.

#include <array>

#include "geodesy/control_point.h"
#include "resources/resource_ids.h"
#include "ui/dialog.h"

struct CollectPosition;
class CWorkspaceMgr;
class QCheckBox;
class QLineEdit;

class CDlgInputPt : public CDialog {
 public:
  static constexpr UINT IDD = IDD_INPUT_PT;
  static constexpr int IDC_NORTH = 1059;
  static constexpr int IDC_EAST = 1139;
  static constexpr int IDC_HEIGHT = 1069;  // h
  static constexpr int IDC_B = 1085;
  static constexpr int IDC_L = 1089;
  static constexpr int IDC_H = 1093;
  static constexpr int IDC_B_DEGREES = 1325;
  static constexpr int IDC_B_MINUTES = 1241;
  static constexpr int IDC_B_SECONDS = 1237;
  static constexpr int IDC_L_DEGREES = 1327;
  static constexpr int IDC_L_MINUTES = 1329;
  static constexpr int IDC_L_SECONDS = 1332;
  static constexpr int IDC_NAME = 1045;
  static constexpr int IDC_FETCH = 1145;    // "获取"
  static constexpr int IDC_INVERSE = 1213;  // "反算"
  static constexpr int IDC_DMS = 1323;      // "度分秒"

  explicit CDlgInputPt(QWidget* parent = nullptr);
  ~CDlgInputPt() override;

  void SetPoint(const ControlPoint& point) { m_point = point; }
  const ControlPoint& GetPoint() const { return m_point; }
  // The open project; without one "获取" and "反算" do nothing.
  void SetWorkspace(CWorkspaceMgr* workspace) { m_workspace = workspace; }

  BOOL OnInitDialog() override;
  BOOL OnCommand(UINT id) override;
  // Refuses an empty name and a name with a ",", staying open.
  void OnOK() override;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // A degrees, minutes and seconds triple of B or L.
  struct DmsEdits {
    QLineEdit* degrees;
    QLineEdit* minutes;
    QLineEdit* seconds;
  };

  // The edits into the point; false, after telling the user, when one
  // holds no number (or the degrees and minutes no whole number).
  bool ReadFields();
  void ShowFields();
  void ShowWgs84();
  void ShowDms(const DmsEdits& edits, double degrees);
  bool ReadDms(const DmsEdits& edits, double& degrees);
  void PlaceDms(QLineEdit* decimal, const DmsEdits& edits);
  void OnDmsToggled();
  void OnFetch();
  void OnInverse();
  void OnPosition(const CollectPosition& position);

  ControlPoint m_point;  // B and L in decimal degrees
  CWorkspaceMgr* m_workspace = nullptr;
  QLineEdit* m_name;
  std::array<QLineEdit*, 6> m_numbers;  // north, east, h, B, L, H
  DmsEdits m_bDms;
  DmsEdits m_lDms;
  QCheckBox* m_dms;
};
