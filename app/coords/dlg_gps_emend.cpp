#include "coords/dlg_gps_emend.h"

#include <QFont>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QPalette>
#include <algorithm>
#include <array>

#include "coords/control_point_csv.h"
#include "coords/control_point_export.h"
#include "coords/dlg_input_pt.h"
#include "coords/page_message.h"
#include "coords/spatial_ref_host.h"
#include "geo_file.h"
#include "geo_number_text.h"
#include "geo_path.h"
#include "geo_split_lines.h"
#include "geodesy/coord_transform.h"
#include "geodesy/packed_angle.h"
#include "stores/spatial_ref_db.h"
#include "ui/file_dialog.h"
#include "ui/list_ctrl_cl.h"
#include "ui/message_box.h"
#include "ui/screen_metrics.h"
#include "win/window_messages.h"

namespace {

// Grid lines and full-row selection among them.
constexpr DWORD kListStyles = 0x10021;
constexpr int kNameWidth = 70;
constexpr int kNumberWidth = 80;
constexpr int kColumns = 7;
// The cells of a row after an edit.
constexpr int kEditedPlaneDecimals = 2;
constexpr int kEditedAngleDecimals = 8;
constexpr int kEditedHeightDecimals = 2;
// The list's cells when it is filled.
constexpr int kAngleDecimals = 9;
constexpr int kHeightDecimals = 3;
constexpr int kMostFourParameterPoints = 100;
constexpr LPARAM kDeleteButton = 0;
constexpr LPARAM kEditButton = 1;

// The page's layout in dialog units.
constexpr QRect kTemplate(0, 0, 156, 160);
constexpr QRect kListRect(2, 2, 152, 104);
constexpr QRect kGroupRect(2, 126, 152, 32);
struct BelowList {
  int id;
  const char* text;
  QRect at;
};
const BelowList kButtons[] = {
    {CDlgGpsEmend::IDC_ADD, "添加", QRect(2, 110, 28, 14)},
    {CDlgGpsEmend::IDC_PRICK, "刺点", QRect(33, 110, 28, 14)},
    {CDlgGpsEmend::IDC_SELECT_ALL, "全选", QRect(64, 110, 28, 14)},
    {CDlgGpsEmend::IDC_IMPORT, "导入", QRect(95, 110, 28, 14)},
    {CDlgGpsEmend::IDC_EXPORT, "导出", QRect(126, 110, 28, 14)},
    {CDlgGpsEmend::IDC_ONE_POINT, "单点校正", QRect(6, 139, 46, 14)},
    {CDlgGpsEmend::IDC_SEVEN, "七参数", QRect(55, 139, 46, 14)},
    {CDlgGpsEmend::IDC_FOUR, "四参数", QRect(104, 139, 46, 14)},
};

void Tell(QWidget* page, const wchar_t* text) { MessageBox(page, text, nullptr, MB_OK); }

void TellPointNotAdded(QWidget* page, const Geo_string& name) {
  Geo_string text;
  text.format(L"控制点：%ls\n添加失败！", name.c_str());
  Tell(page, text.c_str());
}

// A text over the whole page that hides what lies below it. It paints its
// own background: a child Qt took for opaque would keep the page from
// painting, and so from enabling itself again when the target changes.
class CoverText : public QLabel {
 protected:
  void paintEvent(QPaintEvent* event) override {
    QPainter(this).fillRect(rect(), palette().window());
    QLabel::paintEvent(event);
  }
};

Geo_string Text(double value, int decimals) { return Geo_string(Geo_FixedText(value, decimals)); }

}  // namespace

CDlgGpsEmend::CDlgGpsEmend(ISpatialRefHost& host, QWidget* parent)
    : CDialog(IDD, parent),
      m_host(host),
      m_db(std::make_unique<CSpatialRefDB>()),
      m_list(new CListCtrlCl),
      m_group(new QGroupBox(QStringLiteral("点校正"))),
      m_message(new CoverText) {
  SetPageStyle();
  SetTemplateSize(kTemplate.width(), kTemplate.height());
  PlaceControl(m_list, IDC_LIST, kListRect);
  PlaceControl(m_group, IDC_GROUP, kGroupRect);
  for (const BelowList& button : kButtons)
    AddButton(button.id, QString::fromUtf8(button.text), button.at);

  SetUpPageMessage(*m_message);
  PlaceControl(m_message, IDC_MESSAGE, kTemplate);
  m_message->hide();
}

CDlgGpsEmend::~CDlgGpsEmend() = default;

BOOL CDlgGpsEmend::OnInitDialog() {
  CDialog::OnInitDialog();
  SetUpList();
  FillList();
  return TRUE;
}

void CDlgGpsEmend::SetUpList() {
  m_list->ApplyDefaultStyle();
  m_list->SetRowHeight(18);
  m_list->SetHeaderHeight(1.1f);
  m_list->AddExtendedStyle(kListStyles);
  m_list->m_checkColumn = TRUE;
  m_list->m_multipleCheck = TRUE;
  m_list->CreateRowButtons();
  const int scale = AssumedScreenHiRes() ? 2 : 1;
  m_list->InsertColumn(0, L"点名称", LVCFMT_LEFT, kNameWidth * scale);
  int column = 1;
  for (const wchar_t* heading : {L"目标北", L"目标东", L"高程", L"WGS84_B", L"WGS84_L", L"WGS84_H"})
    m_list->InsertColumn(column++, heading, LVCFMT_LEFT, kNumberWidth * scale);
}

int CDlgGpsEmend::PlaneDecimals() const {
  ProjectionParam projection;
  m_host.GetTransform().GetProjParam(projection);
  return projection.kind == kProjectionNone ? 9 : 3;
}

void CDlgGpsEmend::FillList() {
  m_list->DeleteAllItems();
  m_rows.clear();
  std::vector<ControlPoint> points;
  m_db->ListControlPoints(points);
  const int planeDecimals = PlaneDecimals();
  for (const ControlPoint& point : points) {
    const int row = m_list->InsertItem(m_list->GetItemCount(), point.name.c_str());
    ShowRow(row, point, planeDecimals, kAngleDecimals, kHeightDecimals);
    m_rows.push_back(point);
  }
}

void CDlgGpsEmend::ShowRow(int row, const ControlPoint& point, int planeDecimals, int angleDecimals,
                           int heightDecimals) {
  m_list->SetItemText(row, 0, point.name.c_str());
  m_list->SetItemText(row, 1, Text(point.north, planeDecimals).c_str());
  m_list->SetItemText(row, 2, Text(point.east, planeDecimals).c_str());
  m_list->SetItemText(row, 3, Text(point.h, heightDecimals).c_str());
  m_list->SetItemText(row, 4, Text(point.B, angleDecimals).c_str());
  m_list->SetItemText(row, 5, Text(point.L, angleDecimals).c_str());
  m_list->SetItemText(row, 6, Text(point.H, heightDecimals).c_str());
}

void CDlgGpsEmend::UpdateEnabling() {
  if (QWidget* prick = GetDlgItem(IDC_PRICK)) {
    const int mode = m_host.GetMode();
    prick->setEnabled(mode != 0 && mode != 1);
  }
  const CCoordTransform& transform = m_host.GetTransform();
  if (transform.GetTargetEllipsoid().type == kEllipsoidWgs84) {
    setEnabled(false);
    m_message->setText(QStringLiteral("当前目标椭球为WGS84,无需进行点校正！"));
    m_message->setGeometry(GetContentArea()->rect());
    m_message->raise();
    m_message->show();
    return;
  }
  setEnabled(true);
  m_message->hide();
  int32_t method = kMethodSeven;
  transform.GetTransMethod(method);
  const bool four = method == kMethodFour;
  GetDlgItem(IDC_FOUR)->setEnabled(four);
  GetDlgItem(IDC_ONE_POINT)->setEnabled(!four);
  GetDlgItem(IDC_SEVEN)->setEnabled(!four);
}

void CDlgGpsEmend::paintEvent(QPaintEvent* event) {
  UpdateEnabling();
  CDialog::paintEvent(event);
}

void CDlgGpsEmend::resizeEvent(QResizeEvent* event) {
  CDialog::resizeEvent(event);
  // The list takes whatever height the sheet gives beyond the template's,
  // or gives up what the sheet lacks, down to a third of its own; the
  // buttons keep to the bottom.
  const QRect list = MapDialogRect(kListRect);
  const int listHeight = std::max(list.height() / 3, list.height() + GetContentArea()->height() -
                                                         MapDialogRect(kTemplate).height());
  const int spare = listHeight - list.height();
  m_list->setGeometry(list.adjusted(0, 0, 0, spare));
  m_group->setGeometry(MapDialogRect(kGroupRect).translated(0, spare));
  for (const BelowList& button : kButtons)
    GetDlgItem(button.id)->setGeometry(MapDialogRect(button.at).translated(0, spare));
  if (m_message->isVisible()) m_message->setGeometry(GetContentArea()->rect());
}

BOOL CDlgGpsEmend::OnCommand(UINT id) {
  switch (id) {
    case IDC_ADD:
      OnAdd();
      return TRUE;
    case IDC_PRICK:
      m_host.CancelDialog();
      return TRUE;
    case IDC_SELECT_ALL:
      OnSelectAll();
      return TRUE;
    case IDC_IMPORT:
      OnImport();
      return TRUE;
    case IDC_EXPORT:
      OnExport();
      return TRUE;
    case IDC_ONE_POINT:
      OnOnePoint();
      return TRUE;
    case IDC_SEVEN:
      OnSeven();
      return TRUE;
    case IDC_FOUR:
      OnFour();
      return TRUE;
    default:
      return CDialog::OnCommand(id);
  }
}

LRESULT CDlgGpsEmend::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_LIST_ROW_BUTTON && wParam == WPARAM(IDC_LIST)) {
    OnRowButton(int(lParam));
    return 0;
  }
  return CDialog::WindowProc(message, wParam, lParam);
}

std::vector<ControlPoint> CDlgGpsEmend::CheckedPoints() const {
  std::vector<ControlPoint> points;
  for (int row = 0; row < m_list->GetItemCount(); ++row)
    if (m_list->GetCheck(row)) points.push_back(m_rows[size_t(row)]);
  return points;
}

bool CDlgGpsEmend::InputPoint(ControlPoint& point) {
  CDlgInputPt dialog(this);
  dialog.SetWorkspace(m_workspace);
  ControlPoint decimal = point;
  decimal.B = DmsToDegrees(point.B);
  decimal.L = DmsToDegrees(point.L);
  dialog.SetPoint(decimal);
  if (dialog.DoModal() != IDOK) return false;
  point = dialog.GetPoint();
  point.B = DegreesToDms(point.B);
  point.L = DegreesToDms(point.L);
  return true;
}

bool CDlgGpsEmend::RefuseTakenName(const Geo_string& name, const Geo_string& except) {
  if (name == except) return false;
  std::vector<ControlPoint> stored;
  m_db->ListControlPoints(stored);
  for (const ControlPoint& point : stored) {
    if (point.name != name) continue;
    Geo_string text;
    text.format(L"控制点：%ls\n点名已存在！", name.c_str());
    Tell(this, text.c_str());
    return true;
  }
  return false;
}

void CDlgGpsEmend::OnAdd() {
  ControlPoint point;
  if (!InputPoint(point) || RefuseTakenName(point.name)) return;
  // The store tells of a database error, but not of a name its code page
  // cannot hold.
  if (!m_db->AddControlPoint(point)) TellPointNotAdded(this, point.name);
  FillList();
}

void CDlgGpsEmend::OnSelectAll() {
  for (int row = 0; row < m_list->GetItemCount(); ++row) m_list->SetCheck(row, TRUE);
  m_list->viewport()->update();
}

void CDlgGpsEmend::OnRowButton(int button) {
  const int row = m_list->GetSelectedRow();
  if (button == kDeleteButton) OnDelete(row);
  if (button == kEditButton && row >= 0) OnEdit(row);
}

void CDlgGpsEmend::OnDelete(int row) {
  if (row < 0) {
    Tell(this, L"请选择需要删除的控制点！");
    return;
  }
  if (MessageBox(this, L"确定删除当前选择控制点？", nullptr, MB_YESNO) != IDYES) return;
  if (!m_db->RemoveControlPoint(m_rows[size_t(row)].name)) {
    Tell(this, L"删除控制点失败！");
    return;
  }
  FillList();
  if (m_list->GetItemCount() == 0) m_list->HideRowButtons();
}

void CDlgGpsEmend::OnEdit(int row) {
  const Geo_string oldName = m_rows[size_t(row)].name;
  ControlPoint point = m_rows[size_t(row)];
  if (!InputPoint(point) || RefuseTakenName(point.name, oldName)) return;
  if (!m_db->UpdateControlPoint(oldName, point)) {
    Tell(this, L"修改控制点失败！");
    return;
  }
  FillList();
  // The edited point shows as it was typed; the store holds it once.
  for (int stored = 0; stored < m_list->GetItemCount(); ++stored) {
    if (m_rows[size_t(stored)].name == point.name)
      ShowRow(stored, point, kEditedPlaneDecimals, kEditedAngleDecimals, kEditedHeightDecimals);
  }
}

void CDlgGpsEmend::OnOnePoint() {
  const std::vector<ControlPoint> points = CheckedPoints();
  if (points.empty()) {
    Tell(this, L"请选择点");
    return;
  }
  EndFit(m_host.GetTransform().CalibrateOnePoint(points.front()) == 1);
}

void CDlgGpsEmend::OnSeven() {
  const std::vector<ControlPoint> points = CheckedPoints();
  if (points.size() < 3) {
    Tell(this, L"您选择的计算点少于三个");
    return;
  }
  std::array<double, 7> sigmas{};
  std::vector<double> observationSigmas;
  EndFit(m_host.GetTransform().EstimateSevenParams(points, sigmas, observationSigmas) == 1);
}

void CDlgGpsEmend::OnFour() {
  const std::vector<ControlPoint> points = CheckedPoints();
  if (points.size() < 2) {
    Tell(this, L"您选择的计算点少于两个");
    return;
  }
  if (points.size() > kMostFourParameterPoints) {
    Tell(this, L"您选择的计算大于100个");
    return;
  }
  std::vector<double> residuals;
  EndFit(m_host.GetTransform().EstimateParams(points, residuals) == kEstimateOk);
}

void CDlgGpsEmend::EndFit(bool fitted) {
  if (!fitted) {
    Tell(this, L"参数计算失败！");
    return;
  }
  m_host.SetCurPage(kParameterPage);
}

void CDlgGpsEmend::OnImport() {
  CFileDialog dialog(TRUE, L"csv", L"*.csv", OFN_HIDEREADONLY, L"控制点(*.csv)|*.csv||", this);
  if (dialog.DoModal() != IDOK) return;
  const Geo_string path = dialog.GetPathName();
  if (Geo_GetExtension(path).toLower() != L"csv") return;
  Geo_File file;
  Geo_string text;
  if (file.open(path, L"rb")) file.readAll(text);
  std::vector<Geo_string> lines;
  Geo_SplitLines(lines, text);
  if (lines.empty() || !IsControlPointCsvHeader(lines.front())) {
    Tell(this, kControlPointCsvFormat);
    return;
  }
  for (size_t i = 1; i < lines.size(); ++i) {
    ControlPoint point;
    const CsvPointLine read = ReadControlPointLine(lines[i], point);
    if (read == CsvPointLine::kShort) continue;
    if (read == CsvPointLine::kNotNumber || !m_db->AddControlPoint(point))
      TellPointNotAdded(this, point.name);
  }
  FillList();
}

void CDlgGpsEmend::OnExport() {
  std::vector<Geo_string> lines;
  for (int row = 0; row < m_list->GetItemCount(); ++row) {
    if (!m_list->GetCheck(row)) continue;
    std::vector<Geo_string> cells;
    for (int column = 0; column < kColumns; ++column)
      cells.emplace_back(m_list->GetItemText(row, column));
    lines.push_back(ControlPointCsvLine(cells));
  }
  if (lines.empty()) {
    Tell(this, L"请选择需要导出的控制点！");
    return;
  }
  CFileDialog dialog(FALSE, L"csv", L"*.csv", OFN_OVERWRITEPROMPT,
                     L"控制点(*.csv)|*.csv|控制点(*.db)|*.db||", this);
  if (dialog.DoModal() != IDOK) return;
  const Geo_string path = dialog.GetPathName();
  const Geo_string extension = Geo_GetExtension(path).toLower();
  bool exported;
  if (extension == L"csv") {
    exported = WriteControlPointCsv(path, lines);
  } else if (extension == L"db") {
    exported = ExportControlPointsDb(path, CheckedPoints(), PlaneDecimals());
  } else {
    return;
  }
  Tell(this, exported ? L"导出控制点成功" : L"导出控制点失败！");
}
