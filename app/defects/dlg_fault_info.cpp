/*
 * Shows one feature's defects as list rows and turns the buttons into runs of the modal defect
 * tab. The rows double as the dialog's data: the defect id and the record handed to the tab are
 * read back from the cells, so the column order must match in setup, filling and reading. Which
 * columns, buttons and actions exist depends on FaultDefectWork(). A tab that ends with IDOK after
 * adding, repairing or editing refills the list, while a deletion removes its row directly. Both
 * ways of closing pass through ReportInspected, which queues the arrival report.
 */
#include "defects/dlg_fault_info.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <array>

#include "defects/dlg_tab_faults_info.h"
#include "defects/fault_store.h"
#include "defects/fault_upload.h"
#include "defects/fault_work.h"
#include "geo_gbk_field.h"
#include "geo_number_text.h"
#include "ui/geo_qstring.h"
#include "ui/list_ctrl_cl.h"
#include "ui/message_box.h"
#include "ui/screen_metrics.h"
#include "upload/data_backup_sender.h"
#include "upload/upload_operation.h"
#include "win/window_messages.h"
#include "workspace/workspace_mgr.h"

namespace {

constexpr int kStatic = -1;

// The list's columns: the defect id, the pole or tower, the eight levels,
// then the photo (inspection) or the repair state and the photo (repair).
struct Column {
  const wchar_t* title;
  int width;
};
constexpr int kDefaultWidth = 80;
constexpr std::array<Column, 10> kColumns = {{{L"缺陷编号", kDefaultWidth},
                                              {L"设备ID", kDefaultWidth},
                                              {L"设备类型", kDefaultWidth},
                                              {L"设备种类", kDefaultWidth},
                                              {L"部件", kDefaultWidth},
                                              {L"部件种类", kDefaultWidth},
                                              {L"部件位置", kDefaultWidth},
                                              {L"缺陷描述", kDefaultWidth},
                                              {L"缺陷详情", 300},
                                              {L"缺陷级别", kDefaultWidth}}};
// Levels 1 to 8 fill columns 2 to 9, so the first column that depends on the work type is 10.
constexpr int kFirstLevelColumn = 2;
constexpr int kStateColumn = 10;
constexpr int kPhotoWidth = 200;
// Where each task type lists the photo.
constexpr int kInspectionPhotoColumn = 10;
// One further right than in inspection work, because the repair state takes column 10.
constexpr int kRepairPhotoColumn = 11;
constexpr int kRowHeight = 18;

constexpr LPARAM kDeleteButton = 0;
constexpr LPARAM kEditButton = 1;

// The overlay layer of poles and towers inspected in place.
constexpr int kInPlaceMarker = 0;
constexpr std::uint32_t kInPlaceReported = 1;

}  // namespace

// The feature id arrives as text: the box shows it as given, while the store, the records and the
// reports use the number parsed from it.
CDlgFaultInfo::CDlgFaultInfo(const Geo_string& layerName, const Geo_string& featureId, int editable,
                             QWidget* parent)
    : CAdScreenDlg(IDD, parent),
      m_layerName(layerName),
      m_featureId(static_cast<std::int32_t>(Geo_TextToLong(featureId))),
      m_editable(editable),
      m_list(new CListCtrlCl),
      m_addButton(nullptr),
      m_countText(new QLabel) {
  setWindowTitle(QStringLiteral("故障信息"));
  auto* layerBox = new QLineEdit(ToQ(layerName));
  auto* featureBox = new QLineEdit(ToQ(featureId));
  layerBox->setReadOnly(true);
  featureBox->setReadOnly(true);
  PlaceControl(new QLabel(QStringLiteral("当前图层：")), kStatic, QRect(4, 4, 42, 12));
  PlaceControl(layerBox, IDC_LAYER, QRect(46, 2, 110, 14));
  PlaceControl(new QLabel(QStringLiteral("设备ID：")), kStatic, QRect(4, 22, 42, 12));
  PlaceControl(featureBox, IDC_FEATURE, QRect(46, 20, 110, 14));
  PlaceControl(new QLabel(QStringLiteral("已查出故障：")), kStatic, QRect(4, 40, 60, 12));
  m_countText->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  PlaceControl(m_countText, IDC_COUNT, QRect(96, 40, 60, 12));
  PlaceControl(m_list, IDC_LIST, QRect(4, 54, 152, 100));
  m_addButton = AddButton(IDC_ADD, QStringLiteral("新   增"), QRect(14, 160, 56, 16));
  AddButton(IDC_VIEW, QStringLiteral("查   看"), QRect(90, 160, 56, 16));
}

// The columns go in before FillList hands the list to the store. The editable flag governs the add
// button here, the row buttons in SetUpList and the report on closing; viewing stays possible
// without it.
BOOL CDlgFaultInfo::OnInitDialog() {
  CAdScreenDlg::OnInitDialog();
  SetUpList();
  m_addButton->setEnabled(m_editable != 0);
  if (FaultDefectWork() == DefectWork::Repair) m_addButton->setText(QStringLiteral("处理故障"));
  FillList();
  return TRUE;
}

void CDlgFaultInfo::SetUpList() {
  m_list->ApplyDefaultStyle();
  m_list->SetRowHeight(kRowHeight);
  // Widths are for the small screen; the large one doubles them, as it
  // doubles the rows, so the titles stay whole.
  const int scale = AssumedScreenScale();
  int position = 0;
  for (const Column& column : kColumns)
    m_list->InsertColumn(position++, column.title, LVCFMT_CENTER, column.width * scale);
  // The shared columns took positions 0 to 9, so the work type's own columns continue at 10.
  // Without defect work the list ends after the shared ones. Row buttons are created for an
  // editable inspection list, which is why OnEdit can rely on the inspection photo column.
  if (FaultDefectWork() == DefectWork::Inspection) {
    m_list->InsertColumn(kInspectionPhotoColumn, L"照片名字", LVCFMT_CENTER, kPhotoWidth * scale);
    if (m_editable) m_list->CreateRowButtons();
  } else if (FaultDefectWork() == DefectWork::Repair) {
    m_list->InsertColumn(kStateColumn, L"处理状态", LVCFMT_CENTER, kDefaultWidth * scale);
    m_list->InsertColumn(kRepairPhotoColumn, L"照片名字", LVCFMT_CENTER, kPhotoWidth * scale);
  }
}

// Without fault work or a store no rows are added, but the count is still brought up to date.
void CDlgFaultInfo::FillList() {
  if (FaultStore* store = FaultWork() ? FaultWork()->GetFaultStore() : nullptr)
    store->FillFaultList(m_layerName, m_featureId, *m_list);
  ShowCount();
}

void CDlgFaultInfo::ShowCount() {
  m_countText->setText(QStringLiteral("共%1条").arg(m_list->GetItemCount()));
}

BOOL CDlgFaultInfo::OnCommand(UINT id) {
  switch (id) {
    case IDC_ADD:
      OnAdd();
      return TRUE;
    case IDC_VIEW:
      OnView();
      return TRUE;
    default:
      return CAdScreenDlg::OnCommand(id);
  }
}

LRESULT CDlgFaultInfo::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != WM_LIST_ROW_BUTTON || wParam != WPARAM(IDC_LIST))
    return CAdScreenDlg::WindowProc(message, wParam, lParam);
  // The handler acts on the selected row, since the message is read just for the list's id and the
  // button. With no selection, or in a list opened for viewing, the click is consumed without
  // effect.
  const int row = m_list->GetSelectedRow();
  if (row < 0 || !m_editable) return 0;
  if (lParam == kDeleteButton) OnDelete(row);
  if (lParam == kEditButton) OnEdit(row);
  return 0;
}

// Inspection starts a blank record that carries just the feature id, with defect id 0 as there is
// no row behind it yet. Repair works on an existing defect and does nothing until a row is
// selected. Without defect work the tab opens for viewing an empty record, so no refill follows.
void CDlgFaultInfo::OnAdd() {
  switch (FaultDefectWork()) {
    case DefectWork::Inspection: {
      FaultRecord record;
      record.featureId = m_featureId;
      if (RunFaultTab(CDlgTabFaultsInfo::kNew, 0, record)) FillList();
      break;
    }
    case DefectWork::Repair: {
      const int row = m_list->GetSelectedRow();
      if (row < 0) return;
      if (RunFaultTab(CDlgTabFaultsInfo::kRepair, FaultIdOfRow(row),
                      RecordOfRow(row, kRepairPhotoColumn)))
        FillList();
      break;
    }
    case DefectWork::None:
      RunFaultTab(CDlgTabFaultsInfo::kView, 0, FaultRecord());
      break;
  }
}

void CDlgFaultInfo::OnView() {
  const int row = m_list->GetSelectedRow();
  if (row < 0) return;
  const int photoColumn =
      FaultDefectWork() == DefectWork::Inspection ? kInspectionPhotoColumn : kRepairPhotoColumn;
  RunFaultTab(CDlgTabFaultsInfo::kView, FaultIdOfRow(row), RecordOfRow(row, photoColumn));
}

void CDlgFaultInfo::OnDelete(int row) {
  FaultStore* store = FaultWork() ? FaultWork()->GetFaultStore() : nullptr;
  const std::int32_t faultId = FaultIdOfRow(row);
  const FaultUpload deletion = {m_layerName,
                                static_cast<std::uint32_t>(m_featureId),
                                static_cast<std::uint32_t>(faultId),
                                {},
                                kOperationDelete,
                                {}};
  // The store test comes first: a null store also covers missing fault work, which the call after
  // it dereferences. When WriteFaultEdit returns false the row stays and nothing is sent.
  if (!store ||
      !WriteFaultEdit(*FaultWork(), deletion, [&] { return store->DeleteFault(faultId); }))
    return;
  // The row is taken out without a refill, so the count has to be refreshed here. The defect id
  // was read before this, as the row's cells can no longer supply it.
  m_list->DeleteItem(row);
  SendFaultDelete(*FaultWork(), m_layerName, faultId);
  ShowCount();
}

void CDlgFaultInfo::OnEdit(int row) {
  if (RunFaultTab(CDlgTabFaultsInfo::kEdit, FaultIdOfRow(row),
                  RecordOfRow(row, kInspectionPhotoColumn)))
    FillList();
}

// Levels() gives pointers into the record, so assigning through them fills it in place: the first
// level comes from column 2, the eighth from column 9.
FaultRecord CDlgFaultInfo::RecordOfRow(int row, int pictureColumn) const {
  FaultRecord record;
  record.featureId = m_featureId;
  int column = kFirstLevelColumn;
  for (Geo_string* level : record.Levels()) *level = m_list->GetItemText(row, column++);
  record.pictureName = m_list->GetItemText(row, pictureColumn);
  return record;
}

// Column 0 is where the dialog gets a defect's id from, so the store has to write the id there as
// a number.
std::int32_t CDlgFaultInfo::FaultIdOfRow(int row) const {
  return static_cast<std::int32_t>(Geo_TextToLong(m_list->GetItemText(row, 0)));
}

// The tab gets its mode, keys and record before DoModal, which returns once the user has finished
// with it. Any result but IDOK counts as no change, and callers then leave the list as it is.
bool CDlgFaultInfo::RunFaultTab(int mode, std::int32_t faultId, const FaultRecord& record) {
  CDlgTabFaultsInfo tab(this);
  tab.SetMode(mode);
  tab.SetLayerName(m_layerName);
  tab.SetFeatureId(m_featureId);
  tab.SetFaultId(faultId);
  tab.SetRecord(record);
  return tab.DoModal() == IDOK;
}

void CDlgFaultInfo::OnOK() {
  if (ReportInspected()) CAdScreenDlg::OnOK();
}

// The answer is ignored here: after No nothing has been queued, and the list closes all the same.
void CDlgFaultInfo::OnCancel() {
  ReportInspected();
  CAdScreenDlg::OnCancel();
}

// Arrival reports belong to inspection work: a repair list reports none.
bool CDlgFaultInfo::ReportInspected() {
  // True means the dialog may close, not that a report was made; lists opened for viewing and work
  // other than inspection leave here.
  if (!m_editable || !FaultWork() || FaultDefectWork() != DefectWork::Inspection) return true;
  if (m_list->GetItemCount() == 0 &&
      MessageBox(this, L"确定当前杆塔没有缺陷？", nullptr, MB_YESNO | MB_ICONQUESTION) != IDYES)
    return false;
  CDataBackupSender& queue = FaultWork()->GetUploadQueue();
  const auto featureId = static_cast<std::uint32_t>(m_featureId);
  // Opening and closing the list again must not queue a second report for the same layer and
  // feature.
  if (queue.HasInPlaceReport(m_layerName, featureId)) return true;
  CWorkspaceMgr* workspace = FaultWork()->GetFaultWorkspace();
  if (!workspace) return true;
  Geo_string project;
  workspace->GetProjectName(project);
  Comm_Defect_InPlace report;
  Geo_FillGbkField(report.projectName, sizeof report.projectName, project);
  Geo_FillGbkField(report.layerName, sizeof report.layerName, m_layerName);
  report.geoId = featureId;
  report.state = kInPlaceReported;
  queue.QueueInPlace(report);
  korvath_map::Gis_ObjPtr<korvath_map::ITF_VectorFeature> pole;
  FaultStore* store = FaultWork()->GetFaultStore();
  // The mark follows the queued report and is skipped when the store has no current feature; the
  // report stands either way.
  if (store && store->GetCurrentFeatureItf(pole))
    FaultWork()->AddOverlayMarker(pole.get(), kInPlaceMarker);
  return true;
}
