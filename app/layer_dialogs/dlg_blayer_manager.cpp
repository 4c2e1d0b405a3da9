/*
 * Lists the base layers of the map with their visibility and style, and lets a web map project
 * switch between road map and imagery. Rows carry positions in the whole map, where base layers
 * follow the work layers, so moving and selecting work on map positions and not on row numbers.
 * The controls are created without a size and get their places in resizeEvent. The chosen map type
 * goes both to the web layer and to the view, which supplies it when the page opens again.
 */
#include "layer_dialogs/dlg_blayer_manager.h"

#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>

#include "layer_dialogs/layer_dialogs_host.h"
#include "ui/message_box.h"
#include "ui/rich_list_ctrl.h"
#include "ui/screen_metrics.h"
#include "workspace/web_layer.h"

using namespace korvath_map;

namespace {

constexpr int IDC_STATIC = -1;
constexpr int kRoadMap = 0;
constexpr int kImagery = 1;
// The row of the map-type controls under the list, in dialog units.
constexpr int kControlsHeight = 30;

}  // namespace

CDlgBLayerManager::CDlgBLayerManager(ILayerDialogsHost* view, QWidget* parent)
    : CLayerPage(IDD, IDC_LIST, view, parent),
      m_mapRadio(new QRadioButton(QStringLiteral("地图"))),
      m_satelliteRadio(new QRadioButton(QStringLiteral("卫星"))) {
  m_controlsHeight = MapDialogRect(QRect(0, 0, 1, kControlsHeight)).height();
  PlaceControl(new QGroupBox(QStringLiteral("地图类型")), IDC_STATIC, QRect());
  PlaceControl(m_mapRadio, IDC_RADIO_MAP, QRect());
  PlaceControl(m_satelliteRadio, IDC_RADIO_SATELLITE, QRect());
  AddButton(IDC_BUTTON_SET, QStringLiteral("设置"), QRect());
}

BOOL CDlgBLayerManager::OnInitDialog() {
  CLayerPage::OnInitDialog();
  // The selection starts at the first base layer, which is rarely position 0, and must be set
  // before FillList checks it.
  m_nCurLayer = FirstPosition();
  SetupList({{L"图层名称", 3, true}, {L"可视", 3, true}, {L"图层风格", 3, false}});
  FillList();
  GetDlgItem(IDC_BUTTON_SET)->setEnabled(m_workspace && m_workspace->IsWebMapProject());
  // Road map is the choice without a view; a type other than 0 selects imagery.
  const bool roadMap = !m_view || m_view->GetWebMapType() == kRoadMap;
  (roadMap ? m_mapRadio : m_satelliteRadio)->setChecked(true);
  return TRUE;
}

void CDlgBLayerManager::resizeEvent(QResizeEvent* event) {
  CLayerPage::resizeEvent(event);
  const QRect area = GetContentArea()->rect();
  // Dialog units of the page's bottom row, placed from the page's width.
  const QRect group = MapDialogRect(QRect(2, 0, 0, kControlsHeight - 2));
  const int top = area.height() - m_controlsHeight;
  const int right = area.width() - group.left();
  const QRect button = MapDialogRect(QRect(0, 9, 36, 15));
  const QRect radio = MapDialogRect(QRect(0, 11, 36, 12));
  GetDlgItem(IDC_STATIC)->setGeometry(group.left(), top, right - group.left(), group.height());
  m_mapRadio->setGeometry(group.left() * 3, top + radio.top(), radio.width(), radio.height());
  // Starts one margin after the first radio button ends: that one spans 3 to 3 margins plus its
  // width, this one begins at 4 margins plus that width.
  m_satelliteRadio->setGeometry(group.left() * 4 + radio.width(), top + radio.top(), radio.width(),
                                radio.height());
  GetDlgItem(IDC_BUTTON_SET)
      ->setGeometry(right - button.width() - group.left(), top + button.top(), button.width(),
                    button.height());
}

int CDlgBLayerManager::FirstPosition() {
  // With 5 layers of which 2 are base layers the first is at 3. With no base layers the result is
  // LayerCount(), one past LastPosition().
  return m_workspace ? LayerCount() - m_workspace->CountBaseLayers() : 0;
}

bool CDlgBLayerManager::MoveLayerTo(const Geo_string& name, int position) {
  return m_workspace->MoveBaseLayer(name, position);
}

void CDlgBLayerManager::FillList() {
  // Removing layers can leave the selection past the end, so it falls back to the first base
  // layer.
  if (m_nCurLayer > LastPosition()) m_nCurLayer = FirstPosition();
  ClearRows();
  if (!m_workspace) return;
  Layer layer;
  for (int i = 0; m_workspace->GetLayerAt(i, layer); ++i) {
    if (!m_workspace->IsBaseLayer(layer)) continue;
    // The edit interface tells vector layers from raster and web ones; only the former get a
    // picture by layer kind and, in AddLayerRow, a colour swatch.
    const bool vector = m_workspace->GetEditLayerItf(layer);
    AddLayerRow(i, layer, vector ? VectorImage(layer, i) : OtherImage(i));
  }
}

void CDlgBLayerManager::AddLayerRow(int position, const Layer& layer, int image) {
  const int row = AddRow(position, layer, image);
  SetVisibleCell(row, kVisibleColumn, layer);
  if (m_workspace->GetEditLayerItf(layer)) SetSwatch(row, kStyleColumn, layer);
}

void CDlgBLayerManager::OpenLayer() {
  if (m_view) m_view->LoadBaseMap();
  FillList();
}

BOOL CDlgBLayerManager::OnCommand(UINT id) {
  if (id != IDC_BUTTON_SET) return CLayerPage::OnCommand(id);
  SetWebMapType();
  return TRUE;
}

void CDlgBLayerManager::SetWebMapType() {
  if (!m_workspace || !m_workspace->IsWebMapProject()) return;
  const Gis_ObjPtr<ITF_RemoteLayer> web = FindWebLayer(m_view->GetMap());
  if (!web) return;
  const int type = m_mapRadio->isChecked() ? kRoadMap : kImagery;
  web->SetMapType(type);
  // The view keeps the type so that OnInitDialog checks the matching radio button next time.
  m_view->SetWebMapType(type);
  AfxMessageBox(L"网络底图设置成功!");
}
