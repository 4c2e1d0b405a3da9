/*
 * Shows one feature's attributes: header rows with its layer, id, measures and state, above a tab
 * sheet with an attribute page and a coordinate page. OnInitDialog runs the Init steps in a fixed
 * order, because InitLayerAndId fills the fields, the project folder and the new-feature mark that
 * the later steps read. The measures come from the feature's own fields or, failing that, from its
 * geometry, and ShowMeasures writes them again whenever the area unit changes. The pages get their
 * data before the sheet is shown.
 */
#include "features/dlg_tab_attritute.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <cmath>

#include "engine_binding/engine_out.h"
#include "features/dlg_position.h"
#include "features/measure_text.h"
#include "geo_path.h"
#include "geometry/feature_geometry.h"
#include "ledgers/ledger_link.h"
#include "settings/field_type.h"
#include "ui/screen_metrics.h"
#include "ui/tab_sheet.h"
#include "workspace/workspace_mgr.h"

using namespace korvath_map;

namespace {

// Below this a measure is nothing: the box keeps its caption.
constexpr double kMeasureTolerance = 1e-5;
// The header rows above the pages, in dialog units.
constexpr int kSheetTop = 46;

}  // namespace

CDlgTabAttritute::CDlgTabAttritute(QWidget* parent, CWorkspaceMgr* workspace,
                                   CDataBackupSender* uploadQueue)
    : CAdScreenDlg(IDD, parent),
      m_workspace(workspace),
      m_uploadQueue(uploadQueue),
      m_layerNameBox(new QLineEdit),
      m_featureIdBox(new QLineEdit),
      m_perimeterBox(new QLineEdit),
      m_areaBox(new QLineEdit),
      m_areaUnit(new QComboBox),
      m_editable(new QLabel),
      m_pages(new CTabSheet),
      m_attributePage(new CDlgAttriValue(this)),
      m_positionPage(new CDlgPosition(this)) {
  setWindowTitle(QStringLiteral("属性"));
  PlaceControl(m_layerNameBox, IDC_LAYER_NAME, QRect(2, 2, 104, 13));
  PlaceControl(m_featureIdBox, IDC_FEATURE_ID, QRect(108, 2, 50, 13));
  PlaceControl(m_perimeterBox, IDC_PERIMETER, QRect(2, 17, 74, 13));
  PlaceControl(m_areaBox, IDC_AREA, QRect(78, 17, 80, 13));
  PlaceControl(m_editable, IDC_EDITABLE, QRect(2, 33, 34, 11));
  PlaceControl(m_areaUnit, IDC_AREA_UNIT, QRect(38, 31, 42, 13));
  m_ledgerButton = AddButton(IDC_LEDGER, QString(), QRect(82, 31, 37, 13));
  m_cancelButton = AddButton(IDCANCEL, QStringLiteral("撤销采集"), QRect(121, 31, 37, 13));
  // The empty rectangle is a placeholder; PlaceSheet gives the sheet its real place.
  PlaceControl(m_pages, IDC_TAB, QRect());
  for (QLineEdit* box : {m_layerNameBox, m_featureIdBox, m_perimeterBox, m_areaBox})
    box->setReadOnly(true);
  // Connected before any unit exists, so filling the units in InitMeasures already runs
  // ShowMeasures; the call that ends InitMeasures shows the final values.
  connect(m_areaUnit, &QComboBox::currentIndexChanged, this, [this] { ShowMeasures(); });
}

CDlgTabAttritute::~CDlgTabAttritute() = default;

BOOL CDlgTabAttritute::OnInitDialog() {
  CAdScreenDlg::OnInitDialog();
  m_layerNameBox->setText(QString::fromStdWString(m_layerName));
  InitLayerAndId();
  InitLedgerButton();
  InitMeasures();
  ShowEditableState();
  InitPages();
  return TRUE;
}

void CDlgTabAttritute::InitLayerAndId() {
  if (m_workspace) {
    m_workspace->AttachLayerByName(m_layerName, m_agent);
    m_workspace->GetLayerFields(m_layerName, m_fields);
    Geo_string projects, project;
    m_workspace->GetProjectsFolder(projects);
    m_workspace->GetProjectName(project);
    m_projectFolder = Geo_JoinPath(projects, project);
  }
  // An id below 1, or no feature at all, means a feature not yet stored. With a highest id of 41
  // in the layer it is shown as 42; without a layer agent, as 1.
  m_featureId = m_feature ? int(m_feature->GetId()) : 0;
  if (m_featureId < 1) {
    m_newFeature = true;
    // The id the layer gives the feature when it is stored.
    m_featureId = (m_agent ? m_agent->GetMaxId() : 0) + 1;
  }
  m_featureIdBox->setText(QString::number(m_featureId));
}

void CDlgTabAttritute::InitLedgerButton() {
  m_cancelButton->setVisible(m_newFeature);
  const TaskTypeRow* kind = m_workspace ? &m_workspace->GetTaskKind() : nullptr;
  bool enabled = true;
  // Only a task kind that collects ties the button to the ledger: it needs a table named after the
  // layer in the ledger database. In other cases, and without a workspace, the button stays
  // enabled.
  if (kind && kind->collects) {
    Geo_string ledger;
    m_workspace->GetLedgerDbPath(ledger);
    enabled = LedgerTableExists(ledger, m_layerName);
  }
  m_ledgerButton->setText(kind && kind->defectsCaption
                              ? QString::fromWCharArray(kind->defectsCaption)
                              : QStringLiteral("关联台账"));
  m_ledgerButton->setEnabled(enabled);
}

void CDlgTabAttritute::InitMeasures() {
  // The captions go in first, since ShowMeasures leaves a box untouched when its measure is within
  // the tolerance.
  m_areaBox->setText(QStringLiteral("面积"));
  m_perimeterBox->setText(QStringLiteral("周长"));
  const auto geometry = TakeOut<ITF_Geometry>([&](ITF_Geometry** out) {
    if (m_feature) m_feature->GetGeometry(out);
  });
  // Without a geometry the type is kGeometryNone, which matches no case below: the boxes stay
  // enabled and no units are added.
  const int32_t type = geometry ? geometry->GetGeometryType() : kGeometryNone;
  if (type == kGeometryPoint) m_perimeterBox->setEnabled(false);
  if (type == kGeometryPolygon) {
    // The order must match the values of AreaUnit, as ShowMeasures casts the index straight to it.
    for (const char* unit : {"平方米", "公顷", "亩"}) m_areaUnit->addItem(QString::fromUtf8(unit));
    m_areaUnit->setCurrentIndex(0);
  }
  if (type == kGeometryPoint || type == kGeometryPolyline) {
    m_areaBox->setEnabled(false);
    m_areaUnit->setEnabled(false);
  }
  // Stored measures win; the geometry is measured only when no stored value exceeds the tolerance.
  if (!ReadStoredMeasures() && m_workspace) {
    GetProjectGeometryMeasure(geometry.get(), *m_workspace, m_length, m_area);
  }
  ShowMeasures();
}

bool CDlgTabAttritute::ReadStoredMeasures() {
  bool stored = false;
  // The index i serves both m_fields and the feature's values, so the two must be in the same
  // order. If several fields have the same type, the last readable one counts.
  for (uint32_t i = 0; m_feature && i < m_fields.size(); ++i) {
    const bool length = IsFieldType(m_fields[i].typeName, FieldType::Length);
    if (!length && !IsFieldType(m_fields[i].typeName, FieldType::Area)) continue;
    const auto value =
        TakeOut<ITF_FieldValue>([&](ITF_FieldValue** out) { m_feature->GetValue(i, out); });
    double read = 0;
    if (!value || !value->GetDouble(&read)) continue;
    (length ? m_length : m_area) = read;
    // A stored 0 does not count as a measure, so a feature whose fields hold only zeros is still
    // measured from its geometry. The absolute value lets a negative number count.
    if (std::fabs(read) > kMeasureTolerance) stored = true;
  }
  return stored;
}

void CDlgTabAttritute::ShowMeasures() {
  // Without a length the area is not written either.
  if (std::fabs(m_length) < kMeasureTolerance) return;
  m_perimeterBox->setText(QString::fromStdWString(PerimeterText(m_length)));
  if (std::fabs(m_area) < kMeasureTolerance) return;
  // The combo box answers -1 while it has no units, as for anything but a polygon; that falls back
  // to the first unit.
  const int unit = std::max(m_areaUnit->currentIndex(), 0);
  m_areaBox->setText(QString::fromStdWString(AreaText(m_area, AreaUnit(unit))));
}

void CDlgTabAttritute::ShowEditableState() {
  // Without a workspace the layer is shown as editable.
  const bool base = m_workspace && m_workspace->IsBaseLayerName(m_layerName);
  m_editable->setText(base ? QStringLiteral("不可编辑") : QStringLiteral("可编辑"));
}

void CDlgTabAttritute::InitPages() {
  m_attributePage->SetFeature(m_feature);
  m_attributePage->SetFields(m_fields);
  m_attributePage->SetLayerName(m_layerName);
  m_attributePage->SetPhotoFolder(m_projectFolder);
  m_attributePage->SetWorkspace(m_workspace);
  m_attributePage->SetPhotoPendingCheck(m_photoPending);
  m_positionPage->SetWorkspace(m_workspace);
  // The temporary holder keeps its reference until the whole call ends, by which time the page has
  // taken its own.
  m_positionPage->SetGeometry(TakeOut<ITF_Geometry>([&](ITF_Geometry** out) {
                                if (m_feature) m_feature->GetGeometry(out);
                              }).get());
  m_pages->AddPage(L"属性", m_attributePage, CDlgAttriValue::IDD);
  m_pages->AddPage(L"坐标", m_positionPage, CDlgPosition::IDD);
  PlaceSheet();
  m_pages->Show();
}

void CDlgTabAttritute::PlaceSheet() {
  const QRect content = GetContentArea()->rect();
  // The header's last row ends at 44 units (31 + 13), two above kSheetTop. The top is mapped to
  // pixels because the sheet fills the rest of the content area: 800 pixels high with a top of 92
  // leaves 708.
  const int top = MapDialogRect(QRect(0, kSheetTop, 1, 1)).top();
  m_pages->setGeometry(0, top, content.width(), content.height() - top);
}

void CDlgTabAttritute::resizeEvent(QResizeEvent* event) {
  CAdScreenDlg::resizeEvent(event);
  PlaceSheet();
}

BOOL CDlgTabAttritute::OnCommand(UINT id) {
  if (id == IDC_LEDGER) {
    OnLedgerButton();
    return TRUE;
  }
  // Other commands, IDCANCEL among them, are left to the base class.
  return CAdScreenDlg::OnCommand(id);
}
