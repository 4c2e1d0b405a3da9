#include "dlg_gps_emend.h"

#include <QFont>
#include <QGroupBox>
#include <QLabel>

#include "coord_transform.h"
#include "geo_number_text.h"
#include "global_data.h"
#include "list_ctrl_cl.h"
#include "spatial_ref_db.h"
#include "spatial_ref_host.h"

namespace {

// Grid lines and full-row selection among them.
constexpr DWORD kListStyles = 0x10021;
constexpr int kNameWidth = 70;
constexpr int kNumberWidth = 80;

Geo_string Text(double value, int decimals) { return Geo_string(Geo_FixedText(value, decimals)); }

}  // namespace

CDlgGpsEmend::CDlgGpsEmend(ISpatialRefHost& host, QWidget* parent)
    : CDialog(IDD, parent),
      m_host(host),
      m_db(std::make_unique<CSpatialRefDB>()),
      m_list(new CListCtrlCl),
      m_group(new QGroupBox(QStringLiteral("点校正"))),
      m_message(new QLabel) {
  SetPageStyle();
  SetTemplateSize(156, 160);
  PlaceControl(m_list, IDC_LIST, QRect(2, 2, 152, 104));
  AddButton(IDC_ADD, QStringLiteral("添加"), QRect(2, 110, 28, 14));
  AddButton(IDC_PRICK, QStringLiteral("刺点"), QRect(33, 110, 28, 14));
  AddButton(IDC_SELECT_ALL, QStringLiteral("全选"), QRect(64, 110, 28, 14));
  AddButton(IDC_IMPORT, QStringLiteral("导入"), QRect(95, 110, 28, 14));
  AddButton(IDC_EXPORT, QStringLiteral("导出"), QRect(126, 110, 28, 14));
  PlaceControl(m_group, IDC_GROUP, QRect(2, 126, 152, 32));
  AddButton(IDC_ONE_POINT, QStringLiteral("单点校正"), QRect(6, 139, 46, 14));
  AddButton(IDC_SEVEN, QStringLiteral("七参数"), QRect(55, 139, 46, 14));
  AddButton(IDC_FOUR, QStringLiteral("四参数"), QRect(104, 139, 46, 14));

  QFont bold(QStringLiteral("Arial"));
  bold.setPixelSize(26);
  bold.setBold(true);
  m_message->setFont(bold);
  m_message->setWordWrap(true);
  m_message->setAlignment(Qt::AlignCenter);
  PlaceControl(m_message, IDC_MESSAGE, QRect(0, 0, 156, 160));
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
  const int scale = CGlobalData::GetInstance()->IsHiRes() ? 2 : 1;
  m_list->InsertColumn(0, L"点名称", LVCFMT_LEFT, kNameWidth * scale);
  int column = 1;
  for (const wchar_t* heading : {L"目标北", L"目标东", L"高程", L"WGS84_B", L"WGS84_L", L"WGS84_H"})
    m_list->InsertColumn(column++, heading, LVCFMT_LEFT, kNumberWidth * scale);
}

void CDlgGpsEmend::FillList() {
  m_list->DeleteAllItems();
  m_rows.clear();
  std::vector<ControlPoint> points;
  m_db->ListControlPoints(points);
  for (const ControlPoint& point : points) AddRow(point);
}

void CDlgGpsEmend::AddRow(const ControlPoint& point) {
  ProjectionParam projection;
  m_host.GetTransform().GetProjParam(projection);
  // Without a projection north and east are degrees.
  const int planeDecimals = projection.kind == kProjectionNone ? 9 : 3;
  const int row = m_list->InsertItem(m_list->GetItemCount(), point.name.c_str());
  m_rows.push_back(point);
  ShowRow(row, point, planeDecimals, 9, 3);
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
  if (m_message->isVisible()) m_message->setGeometry(GetContentArea()->rect());
}

BOOL CDlgGpsEmend::OnCommand(UINT id) { return CDialog::OnCommand(id); }

LRESULT CDlgGpsEmend::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  return CDialog::WindowProc(message, wParam, lParam);
}
