/*
 * Holds one coordinate system, a name and a transformation, and lets four tab pages edit it. The
 * pages get this dialog as their host and change m_trans directly, so GetSpatialRef and Export
 * turn its present state into texts without collecting anything from the pages first. The name
 * goes through CheckName, when its box loses the focus or at OK, before it reaches m_name. Mode 2
 * shows the current system, with an export button in place of the name box and the cancel button.
 */
#include "coords/dlg_spacial_ref.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "coords/dlg_ellipsoid.h"
#include "coords/dlg_gps_emend.h"
#include "coords/dlg_projection.h"
#include "coords/dlg_seven_setting.h"
#include "ui/dlg_input.h"
#include "ui/geo_qstring.h"
#include "ui/message_box.h"
#include "ui/soft_input_panel.h"
#include "ui/tab_sheet.h"

CDlgSpacialRef::CDlgSpacialRef(QWidget* parent)
    : CAdScreenDlg(IDD, parent),
      m_nameLabel(new QLabel(QStringLiteral("坐标系统名称："))),
      m_nameEdit(new QLineEdit),
      m_tabSheet(new CTabSheet) {
  setWindowTitle(QStringLiteral("坐标系统设置"));
  PlaceControl(m_nameLabel, IDC_STATIC_NAME, QRect(2, 4, 58, 12));
  PlaceControl(m_nameEdit, IDC_EDIT_NAME, QRect(62, 3, 94, 14));
  PlaceControl(m_tabSheet, IDC_TAB, QRect(0, 20, 160, 141));
  m_export = AddButton(IDC_BUTTON_EXPORT, QStringLiteral("导出"), QRect(4, 164, 46, 15));
  AddButton(IDOK, QStringLiteral("确定"), QRect(57, 164, 46, 15));
  m_cancel = AddButton(IDCANCEL, QStringLiteral("取消"), QRect(110, 164, 46, 15));
  // The filter sees two events of the name box: losing the focus, which checks the name, and a
  // tap, which brings the input panel up.
  m_nameEdit->installEventFilter(this);
}

CDlgSpacialRef::~CDlgSpacialRef() {
  // The box loses the focus as the dialog goes: no name check then.
  m_nameEdit->removeEventFilter(this);
}

bool CDlgSpacialRef::SetSpatialRef(const Geo_string& name, const Geo_string& spatialValue,
                                   const Geo_string& refPara) {
  // Read into a copy, so a text refused after the other was read leaves
  // the dialog's system whole.
  CCoordTransform trans = m_trans;
  if (!trans.SetSpatialReference(spatialValue) || !trans.SetTransPara(refPara)) return false;
  // Reached only when both texts were accepted, so the system and its name change together.
  m_trans = trans;
  m_name = name;
  m_nameEdit->setText(ToQ(name));
  return true;
}

void CDlgSpacialRef::GetSpatialRef(Geo_string& name, Geo_string& spatialValue,
                                   Geo_string& refPara) const {
  // The texts are made from m_trans at the time of the call, so they include what the pages have
  // changed so far.
  name = m_name;
  m_trans.GetSpatialReference(spatialValue);
  m_trans.GetTransPara(refPara);
}

void CDlgSpacialRef::SetCurPage(int index) { m_tabSheet->SetCurSel(index); }

BOOL CDlgSpacialRef::OnInitDialog() {
  CAdScreenDlg::OnInitDialog();
  if (m_mode == 2) {
    m_nameLabel->setText(QStringLiteral("当前坐标系统"));
    m_nameEdit->hide();
    m_cancel->hide();
  } else {
    m_nameEdit->setText(ToQ(m_name));
    m_export->hide();
  }
  m_ellipsoid = std::make_unique<CDlgEllipsoid>(*this);
  // Created before the projection page, whose change callback refills this page's list through
  // m_calibration.
  m_calibration = std::make_unique<CDlgGpsEmend>(*this);
  m_calibration->SetWorkspace(m_workspace);
  m_projection = std::make_unique<CDlgProjection>(*this, [this] { m_calibration->FillList(); });
  m_parameters = std::make_unique<CDlgSevenSetting>(*this);
  m_tabSheet->AddPage(L"椭球", m_ellipsoid.get(), CDlgEllipsoid::IDD);
  m_tabSheet->AddPage(L"投影", m_projection.get(), CDlgProjection::IDD);
  m_tabSheet->AddPage(L"参数", m_parameters.get(), CDlgSevenSetting::IDD);
  m_tabSheet->AddPage(L"校正", m_calibration.get(), CDlgGpsEmend::IDD);
  m_tabSheet->Show();
  return TRUE;
}

BOOL CDlgSpacialRef::OnCommand(UINT id) {
  if (id == IDC_BUTTON_EXPORT) {
    Export();
    return TRUE;
  }
  return CAdScreenDlg::OnCommand(id);
}

void CDlgSpacialRef::OnOK() {
  // OK can come while the box still has the focus and its text is unchecked. After CheckName the
  // box and m_name agree, whether the new name was taken or the earlier one put back. A text equal
  // to m_name is skipped, so a name already dealt with brings no second message.
  if (!m_nameEdit->isHidden() && m_nameEdit->text() != ToQ(m_name)) CheckName();
  CAdScreenDlg::OnOK();
}

bool CDlgSpacialRef::eventFilter(QObject* watched, QEvent* event) {
  if (watched == m_nameEdit) {
    if (event->type() == QEvent::FocusOut) CheckName();
    if (event->type() == QEvent::MouseButtonPress) SipShowIM(SIPF_ON);
  }
  // Both events are passed on, so the box still handles its own focus and caret.
  return CAdScreenDlg::eventFilter(watched, event);
}

void CDlgSpacialRef::CheckName() {
  // Two names are refused: an empty one, and the one reserved as kLastSystemName.
  const Geo_string name = m_nameEdit->text().toStdWString();
  const wchar_t* refusal = nullptr;
  if (name.empty())
    refusal = L"坐标系统的名称不能为空";
  else if (name == kLastSystemName)
    refusal = L"与系统命名重复，请重新命名!";
  if (!refusal) {
    m_name = name;
    return;
  }
  // Back first: the box's focus moves on while the message shows.
  m_nameEdit->setText(ToQ(m_name));
  MessageBox(this, refusal, nullptr, MB_OK);
}

void CDlgSpacialRef::Export() {
  CDlgInput input(this);
  std::vector<ControlPoint> points;
  // The store's control points are offered as choices in the input dialog.
  m_store.ListControlPoints(points);
  input.SetChoices(points);
  if (input.DoModal() != IDOK) return;
  // Refers to text inside the input dialog, which therefore has to live until the store calls
  // below are done.
  const Geo_string& name = input.GetResultText();
  Geo_string spatialValue, refPara;
  m_trans.GetSpatialReference(spatialValue);
  m_trans.GetTransPara(refPara);
  bool stored = false;
  // A new name is added at once. For an existing one the user has to answer yes; any other answer
  // leaves the stored system as it is and shows no failure message.
  if (!m_store.SpatialRefExists(name)) {
    stored = m_store.AddSpatialRef(name, spatialValue, refPara);
  } else {
    if (MessageBox(this, L"该坐标系统已经存在，是否覆盖？", nullptr, MB_YESNO | MB_ICONQUESTION) !=
        IDYES)
      return;
    stored = m_store.UpdateSpatialRef(name, spatialValue, refPara);
  }
  // The store says nothing of its own refusals.
  if (!stored) MessageBox(this, L"坐标系统导出失败！", nullptr, MB_OK);
}
