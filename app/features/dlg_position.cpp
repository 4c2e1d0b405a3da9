/*
 * Fills and refreshes a paged list of a geometry's vertices. OnInitDialog settles the kind of
 * coordinates and the page count, then LoadPage reads the points, keeps those of the current page
 * in m_vertices and hands over to ShowRows, which formats them. A page step goes through LoadPage
 * again, while a change of coordinate system or angle format only repeats ShowRows on the kept
 * vertices. The workspace and the geometry must be set before OnInitDialog, which reads both.
 */
#include "features/dlg_position.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <algorithm>

#include "geodesy/packed_angle.h"
#include "geodesy/text_formats.h"
#include "geometry/geometry_points.h"
#include "ui/list_column_shares.h"
#include "ui/list_ctrl_cl.h"
#include "ui/list_pages.h"
#include "ui/page_fit.h"
#include "ui/page_step_spin.h"
#include "workspace/workspace_mgr.h"

namespace {

constexpr const wchar_t* kColumns[] = {L"东向", L"北向", L"高程"};
// Template places, in dialog units.
constexpr QRect kListPlace(4, 38, 150, 100);
// The list ends at 138 units (38 + 100); the page text and the spin share the top 142 and the
// height 14, so they form one row below it.
constexpr QRect kPageTextPlace(4, 142, 100, 14);
constexpr QRect kSpinPlace(106, 142, 12, 14);

// The three side by side: the plane coordinates nine parts each, room for
// thirteen digits of decimal degrees, the elevation the four left, room
// for its title and a few metres.
void ShareCoordinateColumns(CListCtrlCl& list) { ShareColumnWidths(list, {9, 9, 4}); }

}  // namespace

CDlgPosition::CDlgPosition(QWidget* parent)
    : CPageDlg(IDD, parent),
      m_list(new CListCtrlCl),
      m_pageText(new QLineEdit),
      m_spin(new CPageStepSpin([this](int delta) { OnPageStep(delta); })),
      m_currentSystem(new QCheckBox(QStringLiteral("当前坐标系"))),
      m_angleFormat(new QComboBox) {
  PlaceControl(m_currentSystem, IDC_CURRENT_SYSTEM, QRect(4, 4, 70, 12));
  AddButton(IDC_RAW_LON_LAT, QStringLiteral("原始经纬度："), QRect(4, 20, 62, 14));
  PlaceControl(m_angleFormat, IDC_ANGLE_FORMAT, QRect(70, 20, 46, 14));
  PlaceControl(m_list, IDC_LIST, kListPlace);
  PlaceControl(m_pageText, IDC_PAGE_TEXT, kPageTextPlace);
  PlaceControl(m_spin, IDC_PAGE_SPIN, kSpinPlace);
  m_pageText->setReadOnly(true);
  connect(m_currentSystem, &QCheckBox::clicked, this, [this] { OnSystemChosen(); });
}

BOOL CDlgPosition::OnInitDialog() {
  CPageDlg::OnInitDialog();
  m_list->ApplyDefaultStyle();
  for (int column = 0; column < 3; ++column)
    m_list->InsertColumn(column, kColumns[column], LVCFMT_CENTER);
  ShareCoordinateColumns(*m_list);

  m_currentSystem->setChecked(true);
  for (const wchar_t* format : {L"度点度", L"度分秒"})
    m_angleFormat->addItem(QString::fromWCharArray(format));
  m_angleFormat->setCurrentIndex(0);
  m_decimalDegrees = true;
  // Connected only after the formats are in: the first item added to an empty combo box already
  // changes its index, and ShowRows would run before m_projected and m_geographic are settled.
  connect(m_angleFormat, &QComboBox::currentIndexChanged, this, [this](int index) {
    m_decimalDegrees = index == 0;
    ShowRows();
  });

  m_projected = m_workspace && m_workspace->IsProjected() != 0;
  m_geographic = !m_projected;
  m_angleFormat->setVisible(m_geographic);
  const int count = GetGeometryPointCount(m_geometry.get());
  m_pageCount = PageCount(count, kRowsPerPage);
  m_page = FirstPage(m_pageCount);
  ShowPageText(L"第%d页(共%d页)");
  LoadPage();
  return TRUE;
}

void CDlgPosition::resizeEvent(QResizeEvent* event) {
  CPageDlg::resizeEvent(event);
  FitListAboveBottomRow({m_list, kListPlace}, {{m_pageText, kPageTextPlace}, {m_spin, kSpinPlace}},
                        GetContentArea()->height());
  // The shares are taken from the list's width, so they follow the fit.
  ShareCoordinateColumns(*m_list);
}

BOOL CDlgPosition::OnCommand(UINT id) {
  if (id == IDC_RAW_LON_LAT) {
    OnSystemChosen();
    return TRUE;
  }
  return CPageDlg::OnCommand(id);
}

void CDlgPosition::OnPageStep(int delta) {
  // Past either end the page is shown again all the same.
  StepPage(m_page, m_pageCount, delta);
  LoadPage();
  ShowPageText(L"第%d页 (共%d页)");
}

void CDlgPosition::ShowPageText(const wchar_t* format) {
  Geo_string text;
  text.format(format, m_page, m_pageCount);
  m_pageText->setText(QString::fromStdWString(text));
}

void CDlgPosition::LoadPage() {
  m_vertices.clear();
  std::vector<korvath_map::Gis_PointXYZ> all;
  if (m_workspace && m_workspace->IsWebMapProject()) {
    GetGeometryPointsPlane(m_geometry.get(), *m_workspace, all);
  } else {
    GetGeometryPoints(m_geometry.get(), all);
  }
  const size_t first = size_t(FirstRowOfPage(m_page, kRowsPerPage));
  // The bound on all.size() ends a short last page: with 12 points and a first row of 10, only
  // points 10 and 11 are kept.
  for (size_t i = first; i < all.size() && i < first + kRowsPerPage; ++i)
    m_vertices.push_back(all[i]);
  ShowRows();
}

void CDlgPosition::ShowRows() {
  m_list->DeleteAllItems();
  const bool dms = !m_decimalDegrees && m_geographic;
  // Nine decimals of a degree are about 0.1 mm on the ground; 116.5 becomes 116.500000000.
  const wchar_t* planar = m_geographic ? L"%.9f" : L"%.3f";
  for (int row = 0; row < int(m_vertices.size()); ++row) {
    // A copy, because m_vertices must keep the values as loaded: converted in place, they would be
    // converted again at the next ShowRows.
    korvath_map::Gis_PointXYZ v = m_vertices[size_t(row)];
    if (!m_currentSystem->isChecked() && m_workspace)
      m_workspace->PlaneToGeo(v.x, v.y, v.z, v.x, v.y, v.z);
    Geo_string x, y, z;
    if (dms) {
      FormatDms(x, DegreesToDms(v.x), true);
      FormatDms(y, DegreesToDms(v.y), false);
    } else {
      x.format(planar, v.x);
      y.format(planar, v.y);
    }
    z.format(L"%.3f", v.z);
    m_list->InsertItem(row, x.c_str());
    m_list->SetItemText(row, 1, y.c_str());
    m_list->SetItemText(row, 2, z.c_str());
  }
}

void CDlgPosition::OnSystemChosen() {
  // Plane values appear only with the box checked in a projected project; otherwise the values are
  // degrees and the angle format can be chosen. Hiding the choice leaves m_decimalDegrees as it
  // was.
  m_geographic = !m_currentSystem->isChecked() || !m_projected;
  m_angleFormat->setVisible(m_geographic);
  ShowRows();
}
