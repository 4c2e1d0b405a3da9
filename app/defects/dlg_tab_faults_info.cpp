/*
 * Carries one defect from opening to storage on a two-page sheet. OnInitDialog reads the mode set
 * beforehand, builds the form and photo pages, and for the view, edit and repair modes fills them
 * from m_record. The submit button arrives through OnCommand at OnSubmit, which chooses the
 * inspection or repair path by the kind of work; each path then checks that the mode fits it. A
 * path first writes to the store and queues the upload only once that write has succeeded, and
 * only then does the dialog close.
 */
#include "defects/dlg_tab_faults_info.h"

#include <QPushButton>
#include <optional>
#include <string>

#include "defects/dlg_fault_picture.h"
#include "defects/dlg_fill_fault_info.h"
#include "defects/fault_store.h"
#include "defects/fault_upload.h"
#include "defects/fault_work.h"
#include "geo_path.h"
#include "settings/find_file_in_folder.h"
#include "ui/message_box.h"
#include "ui/screen_metrics.h"
#include "ui/tab_sheet.h"
#include "upload/upload_operation.h"
#include "upload/upload_photos.h"

namespace {

// The overlay layer of poles and towers with a defect reported.
constexpr int kFaultMarker = 1;
// The submit button's size and its gap to the sheet and the bottom edge,
// in dialog units.
const QRect kSubmitRect(0, 0, 80, 16);
constexpr int kSubmitGap = 3;

}  // namespace

CDlgTabFaultsInfo::CDlgTabFaultsInfo(QWidget* parent)
    : CAdScreenDlg(IDD, parent),
      m_sheet(new CTabSheet),
      m_form(new CDlgFillFaultInfo(this)),
      m_photo(new CDlgFaultPicture(this)) {
  setWindowTitle(QStringLiteral("巡检录入"));
  PlaceControl(m_sheet, IDC_TAB, QRect());
  m_submit = AddButton(IDC_SUBMIT, QStringLiteral("提      交"), kSubmitRect);
}

BOOL CDlgTabFaultsInfo::OnInitDialog() {
  CAdScreenDlg::OnInitDialog();
  // The form reads this flag in its own OnInitDialog, so it has to be set before that runs. It is
  // on for kNew alone; in the other modes the levels come from the record.
  m_form->SetAutoFill(m_mode == kNew);
  m_sheet->SetTabsAtBottom(TRUE);
  m_sheet->AddPage(L"故障描述", m_form, CDlgFillFaultInfo::IDD);
  m_sheet->AddPage(L"照片", m_photo, CDlgFaultPicture::IDD);
  PlaceSheet();
  m_sheet->Show();
  m_photo->SetPrefix(std::to_wstring(m_featureId));
  // The caption follows the kind of work, not the mode, just as the choice of path in OnSubmit
  // does.
  if (FaultDefectWork() == DefectWork::Repair) m_submit->setText(QStringLiteral("确认抢修完成"));
  // kNew takes the default branch, as it has no record to show. kRepair locks the levels but
  // leaves the photo page and the button usable, so a photo can be confirmed along with the
  // repair.
  switch (m_mode) {
    case kView:
      ShowRecord(false);
      m_photo->EnableTakePhoto(false);
      m_submit->setEnabled(false);
      break;
    case kEdit:
      ShowRecord(true);
      break;
    case kRepair:
      ShowRecord(false);
      break;
    default:
      break;
  }
  return TRUE;
}

void CDlgTabFaultsInfo::ShowRecord(bool formEnabled) {
  m_form->SetFormFromRecord(m_record);
  if (!formEnabled) m_form->DisableFields();
  m_photo->SetFileName(m_record.pictureName);
  m_photo->ShowPhoto();
}

BOOL CDlgTabFaultsInfo::OnCommand(UINT id) {
  if (id != IDC_SUBMIT) return CAdScreenDlg::OnCommand(id);
  OnSubmit();
  return TRUE;
}

// Leaves the dialog open whenever nothing was stored: no store, a "no" to the question, a mode
// that does not fit the work, or a failed write. The user can then correct the entry and submit
// again.
void CDlgTabFaultsInfo::OnSubmit() {
  FaultStore* store = FaultWork() ? FaultWork()->GetFaultStore() : nullptr;
  if (!store) return;
  // Runs before the question is asked, so a missing photo's name is gone from the page even when
  // the user answers no.
  DropMissingPhoto();
  bool done = false;
  switch (FaultDefectWork()) {
    case DefectWork::Inspection:
      if (MessageBox(this, L"确定要提交当前巡检记录吗？", nullptr, MB_YESNO | MB_ICONQUESTION) !=
          IDYES)
        return;
      done = SubmitInspection(*store);
      break;
    case DefectWork::Repair:
      if (MessageBox(this, L"确定当前故障已抢修好了吗？", nullptr, MB_YESNO | MB_ICONQUESTION) !=
          IDYES)
        return;
      done = SubmitRepair(*store);
      break;
    case DefectWork::None:
      break;
  }
  if (done) EndDialog(IDOK);
}

// Relies on OnSubmit having checked that FaultWork() is not null. When the file is not found the
// name becomes empty, and the defect is then stored without a photo.
void CDlgTabFaultsInfo::DropMissingPhoto() {
  const Geo_string& name = m_photo->GetFileName();
  CWorkspaceMgr* workspace = FaultWork()->GetFaultWorkspace();
  if (name.empty() || !workspace) return;
  // The name as the folder lists it is the one the upload opens.
  const std::optional<Geo_string> found =
      FindFileInFolder(Geo_JoinPath(FaultPhotoFolder(*workspace), name));
  m_photo->SetFileName(found ? PhotoFileName(*found) : Geo_string());
  m_photo->ShowPhoto();
}

bool CDlgTabFaultsInfo::SubmitInspection(FaultStore& store) {
  if (m_mode != kEdit && m_mode != kNew) return false;
  // Built afresh from the dialog's feature id, the form and the photo page; m_record only served
  // to fill the pages.
  FaultRecord record;
  record.featureId = m_featureId;
  if (!m_form->RecordFromForm(record)) {
    MessageBox(this, L"缺陷描述含有非法字符！", nullptr, MB_OK);
    return false;
  }
  record.pictureName = m_photo->GetFileName();
  if (m_mode == kEdit) {
    if (!WriteFaultEdit(*FaultWork(),
                        FaultRecordUpload(m_layerName, m_faultId, record, kOperationModify),
                        [&] { return store.UpdateFault(record, m_faultId); }))
      return false;
    QueueFaultRecord(record, kOperationModify);
    return true;
  }
  // Counted before the insert, marked after it: a defect the store refused
  // leaves no mark.
  const bool first = store.CountFaults(m_layerName, m_featureId) < 1;
  std::int32_t faultId = 0;
  // The upload carries defect id 0 here because the id is not known until InsertFault has run.
  if (!WriteFaultEdit(*FaultWork(), FaultRecordUpload(m_layerName, 0, record, kOperationAdd),
                      [&] { return store.InsertFault(record, faultId); }))
    return false;
  // Must come before QueueFaultRecord, which takes the defect id from m_faultId and would
  // otherwise queue the new defect under the old one.
  m_faultId = faultId;
  if (first) MarkFirstDefect(store);
  m_photo->ShowPhoto();
  QueueFaultRecord(record, kOperationAdd);
  return true;
}

// The marker goes on the store's current feature; without one, nothing is drawn and the defect
// still counts as submitted.
void CDlgTabFaultsInfo::MarkFirstDefect(FaultStore& store) {
  korvath_map::Gis_ObjPtr<korvath_map::ITF_VectorFeature> pole;
  if (store.GetCurrentFeatureItf(pole)) FaultWork()->AddOverlayMarker(pole.get(), kFaultMarker);
}

bool CDlgTabFaultsInfo::SubmitRepair(FaultStore& store) {
  if (m_mode != kRepair) return false;
  const Geo_string photo = m_photo->GetFileName();
  // Built once, so that the upload given to WriteRepair and the one queued afterwards are the
  // same.
  const FaultUpload repair = RepairRecordUpload(m_layerName, m_faultId, photo);
  if (!WriteRepair(*FaultWork(), repair,
                   [&] { return store.ConfirmRepair(m_faultId, true, photo); }))
    return false;
  m_photo->ShowPhoto();
  QueueFaultUpload(*FaultWork(), repair);
  return true;
}

void CDlgTabFaultsInfo::QueueFaultRecord(const FaultRecord& record, int operation) {
  // Besides refusing unknown operations, the range 0 to 2 keeps the cast to 16 bits below from
  // changing the value.
  if (!FaultWork() || operation < 0 || operation > kOperationModify) return;
  QueueFaultUpload(*FaultWork(), FaultRecordUpload(m_layerName, m_faultId, record,
                                                   static_cast<std::int16_t>(operation)));
}

void CDlgTabFaultsInfo::resizeEvent(QResizeEvent* event) {
  CAdScreenDlg::resizeEvent(event);
  PlaceSheet();
}

// The sheet fills the content area above the submit button, which sits
// centred along the bottom.
void CDlgTabFaultsInfo::PlaceSheet() {
  const QRect area = GetContentArea()->rect();
  const QRect button = MapDialogRect(kSubmitRect);
  const int gap = MapDialogRect(QRect(0, 0, kSubmitGap, kSubmitGap)).height();
  // QRect::bottom() is the last row inside the area, hence the + 1. With an area of rows 0 to 399,
  // a button 30 high and a gap of 6, top is 364: the button covers 364 to 393, the sheet 0 to 357,
  // and 6 rows stay free below each.
  const int top = area.bottom() - gap - button.height() + 1;
  m_submit->setGeometry(area.center().x() - button.width() / 2, top, button.width(),
                        button.height());
  m_sheet->setGeometry(area.left(), area.top(), area.width(), top - gap - area.top());
}
