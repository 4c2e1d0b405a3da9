/*
 * Shows what the upload queue still holds and takes rows out by two paths, the row's delete button
 * and a server answer. Both go through RemoveRecord, and a row leaves the list only once its
 * record has been dealt with in the backup, so the list does not run ahead of the stored data. A
 * row is tied to its record by its cell texts alone: ids and layer names are read back from the
 * columns whenever they are needed. The queue, the project and the defect store are fetched
 * through FaultWork() at each use rather than kept here.
 */
#include "task_dialogs/dlg_data_not_send.h"

#include <QLabel>

#include "comm_message_types.h"
#include "comm_msghead.h"
#include "defects/dlg_tab_faults_info.h"
#include "defects/fault_store.h"
#include "defects/fault_work.h"
#include "engine_binding/engine_out.h"
#include "features/dlg_tab_attritute.h"
#include "geo_gbk_field.h"
#include "geo_number_text.h"
#include "login/logged_in_check.h"
#include "map_comm.h"
#include "settings/project_files.h"
#include "ui/list_ctrl_cl.h"
#include "ui/message_box.h"
#include "ui/screen_metrics.h"
#include "upload/data_backup_sender.h"
#include "upload/send_status_answer.h"
#include "upload/server_requests.h"
#include "upload/set_aside_copies.h"
#include "win/window_messages.h"
#include "workspace/workspace_mgr.h"

using namespace korvath_map;

namespace {

constexpr int kStatic = -1;
// The lParam of WM_LIST_ROW_BUTTON, which tells WindowProc which of the row's two buttons was
// pressed.
constexpr LPARAM kDeleteButton = 0;
constexpr LPARAM kEditButton = 1;

// The list's columns and record kinds.
constexpr int kKindColumn = CDataBackupSender::kUnsentKindColumn;
constexpr int kDataIdColumn = CDataBackupSender::kUnsentDataIdColumn;
constexpr int kLayerColumn = CDataBackupSender::kUnsentLayerColumn;
constexpr int kFeatureColumn = CDataBackupSender::kUnsentFeatureColumn;
constexpr int kLinkColumn = CDataBackupSender::kUnsentLinkColumn;

// Dialog units of the 160-unit-wide template; the list takes the height
// between its top and the button row.
constexpr int kWidth = 160;
// Also the top of the note about copies set aside, which takes this place and pushes the list down
// when it is shown.
constexpr int kListTop = 16;
constexpr int kButtonHeight = 16;

// Gives an empty name when there is no workspace; ApplyAnswer takes that as no open project and
// ignores the answer.
Geo_string OpenProjectName() {
  Geo_string name;
  if (CWorkspaceMgr* workspace = FaultWork() ? FaultWork()->GetFaultWorkspace() : nullptr)
    workspace->GetProjectName(name);
  return name;
}

// The open project's backup database; empty while no project is open.
Geo_string OpenProjectBackup() {
  CWorkspaceMgr* workspace = FaultWork() ? FaultWork()->GetFaultWorkspace() : nullptr;
  if (!workspace) return {};
  Geo_string projectsFolder, project;
  workspace->GetProjectsFolder(projectsFolder);
  workspace->GetProjectName(project);
  // An empty name means no project is open. The empty path then lets ShowSetAsideRecords stop
  // before it looks for copies.
  return project.empty() ? Geo_string()
                         : ProjectFilePath(ProjectFile::kBackup, projectsFolder, project);
}

// Reads a fixed-width GBK field of a server message. Callers pass sizeof of the field itself,
// which gives the width only as long as the member is an array and not a pointer.
Geo_string TextOf(const char* field, std::size_t width) {
  Geo_string text;
  Geo_ReadGbkField(field, width, text);
  return text;
}

}  // namespace

CDlgDataNotSend::CDlgDataNotSend(QWidget* parent)
    : CDialog(IDD, parent),
      m_list(new CListCtrlCl),
      m_countText(new QLabel),
      m_setAsideText(new QLabel) {
  SetPageStyle();
  PlaceControl(new QLabel(QStringLiteral("未发送成功的数据：")), kStatic, QRect(2, 3, 84, 10));
  m_countText->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  PlaceControl(m_countText, IDC_COUNT, QRect(88, 3, 70, 10));
  // Its height follows its text, which may name long paths.
  m_setAsideText->setWordWrap(true);
  m_setAsideText->setTextFormat(Qt::PlainText);
  PlaceControl(m_setAsideText, IDC_SET_ASIDE, QRect(2, kListTop, 156, 10));
  m_setAsideText->hide();
  PlaceControl(m_list, IDC_LIST, QRect(0, kListTop, kWidth, 120));
  AddButton(IDC_CHECK_SEND, QStringLiteral("核查数据发送情况"), QRect(40, 140, 80, kButtonHeight));
  // Registered last, when the controls exist, because an answer delivered to the page works on the
  // list and the count at once. The destructor leaves again, so that no answer is sent to a page
  // that is gone.
  RegisteredHost<IDataNotSendDlg>::Register(this);
}

CDlgDataNotSend::~CDlgDataNotSend() { RegisteredHost<IDataNotSendDlg>::Leave(this); }

BOOL CDlgDataNotSend::OnInitDialog() {
  CDialog::OnInitDialog();
  if (FaultWork()) {
    CDataBackupSender& queue = FaultWork()->GetUploadQueue();
    // The columns have to exist before FillUnsentList writes cell texts into them.
    queue.SetupUnsentList(*m_list);
    queue.FillUnsentList(*m_list);
  }
  // Outside the test above, so that a page without FaultWork() still says that nothing is unsent.
  UpdateCountText();
  ShowSetAsideRecords();
  return TRUE;
}

BOOL CDlgDataNotSend::OnCommand(UINT id) {
  if (id == IDC_CHECK_SEND) {
    OnBnClickedCheckSend();
    return TRUE;
  }
  return CDialog::OnCommand(id);
}

LRESULT CDlgDataNotSend::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != WM_LIST_ROW_BUTTON || wParam != WPARAM(IDC_LIST))
    return CDialog::WindowProc(message, wParam, lParam);
  // The row is the list's selected one. Without a selection the press is consumed and nothing
  // happens.
  const int row = m_list->GetSelectedRow();
  if (row < 0) return 0;
  if (lParam == kDeleteButton) DeleteRow(row);
  if (lParam == kEditButton) {
    // The kind is judged by the text in the row. Whatever is neither a collected feature nor a
    // defect gets the refusal below.
    const std::wstring type = m_list->GetItemText(row, kKindColumn);
    if (type == CDataBackupSender::kUnsentGather)
      EditGatherRow(row);
    else if (type == CDataBackupSender::kUnsentDefect)
      EditDefectRow(row);
    else
      MessageBox(this, L"巡检到位数据不可编辑！", nullptr, MB_OK);
  }
  return 0;
}

void CDlgDataNotSend::resizeEvent(QResizeEvent* event) {
  CDialog::resizeEvent(event);
  LayOut();
}

void CDlgDataNotSend::LayOut() {
  // The list as wide as the page and down to the button, which keeps to
  // the bottom.
  const QRect area = GetContentArea()->rect();
  QWidget* button = GetDlgItem(IDC_CHECK_SEND);
  const int gap = MapDialogRect(QRect(0, 0, 2, 2)).height();
  // The button is placed first, because the list's height is measured up to its top.
  QRect place = button->geometry();
  place.moveBottom(area.bottom() - gap);
  place.moveLeft((area.width() - place.width()) / 2);
  button->setGeometry(place);
  // The word of copies set aside, when there is one, between the count and
  // the list.
  int top = MapDialogRect(QRect(0, kListTop, 1, 1)).top();
  // isHidden() asks whether the note itself was hidden. isVisible() would also be false while the
  // page is not on screen yet, and the first layout would leave the note out.
  if (!m_setAsideText->isHidden()) {
    QRect note = m_setAsideText->geometry();
    // Keeps the same margin on both sides. In an area 320 pixels wide right() is 319, so a note
    // starting at 4 ends at 315 and leaves 4 pixels free.
    note.setRight(area.right() - note.left());
    // Asked for after the width is set, since wrapped text grows taller as it gets narrower.
    note.setHeight(m_setAsideText->heightForWidth(note.width()));
    m_setAsideText->setGeometry(note);
    // bottom() of a QRect is its last row of pixels, so the 1 steps to the first free one before
    // the gap is added.
    top = note.bottom() + 1 + gap;
  }
  m_list->setGeometry(QRect(0, top, area.width(), place.top() - gap - top));
  // Follows the new geometry, as the columns are fitted to the list's current width.
  CDataBackupSender::FitUnsentColumns(*m_list);
  QRect count = m_countText->geometry();
  count.setRight(area.right());
  m_countText->setGeometry(count);
}

void CDlgDataNotSend::UpdateCountText() {
  const int rows = m_list->GetItemCount();
  m_countText->setText(rows == 0 ? QStringLiteral("没有未发送数据！")
                                 : QStringLiteral("共%1条").arg(rows));
}

void CDlgDataNotSend::ShowSetAsideRecords() {
  const Geo_string backup = OpenProjectBackup();
  if (backup.empty()) return;
  int records = 0;
  Geo_string files;
  for (const SetAsideCopy& copy : SetAsideCopiesOf(backup)) {
    // Two copies with 2 and 3 records give one note that says 5 and names both paths. If the sum
    // stays 0 the note remains hidden, whatever paths were joined.
    records += copy.records;
    files += (files.empty() ? L"" : L"、") + copy.path;
  }
  if (records == 0) return;
  Geo_string text;
  text.format(kSetAsideRecords, records, files.c_str());
  m_setAsideText->setText(QString::fromStdWString(text));
  m_setAsideText->show();
  // Run by hand, so that the list moves down below the note without waiting for a resize.
  LayOut();
}

bool CDlgDataNotSend::RemoveRecord(int row) {
  if (!FaultWork()) return false;
  CDataBackupSender& queue = FaultWork()->GetUploadQueue();
  const Geo_string dataId = m_list->GetItemText(row, kDataIdColumn);
  return m_list->GetItemText(row, kKindColumn) == CDataBackupSender::kUnsentInPlace
             ? queue.MarkInPlaceSent(dataId)
             : queue.DeleteRecord(dataId);
}

void CDlgDataNotSend::DeleteRow(int row) {
  if (MessageBox(this, L"删除后该数据将不再发送，确定要删除吗？", nullptr,
                 MB_YESNO | MB_ICONQUESTION) != IDYES)
    return;
  // A refused removal keeps the row, since the record is still in the backup.
  if (!RemoveRecord(row)) {
    MessageBox(this, L"删除失败！", nullptr, MB_OK);
    return;
  }
  m_list->DeleteItem(row);
  UpdateCountText();
}

void CDlgDataNotSend::EditGatherRow(int row) {
  CWorkspaceMgr* workspace = FaultWork() ? FaultWork()->GetFaultWorkspace() : nullptr;
  if (!workspace) return;
  const Geo_string layerName = m_list->GetItemText(row, kLayerColumn);
  // The row carries only the layer's name and the feature's id. The feature itself is read from
  // the project's layer, and a missing layer or feature ends the edit without a message.
  const int featureId = int(Geo_TextToLong(m_list->GetItemText(row, kFeatureColumn)));
  Gis_ObjPtr<ITF_VectorLayerAgent> agent;
  if (!workspace->AttachLayerByName(layerName, agent) || !agent) return;
  const auto feature = TakeOut<ITF_VectorFeature>(
      [&](ITF_VectorFeature** out) { agent->GetFeature(featureId, out); });
  if (!feature) return;
  // What the table queues on OK is a new record; this list stays as it is.
  CDlgTabAttritute table(this, workspace, &FaultWork()->GetUploadQueue());
  table.SetLayerName(layerName);
  table.SetFeature(feature);
  table.DoModal();
}

void CDlgDataNotSend::EditDefectRow(int row) {
  FaultStore* store = FaultWork() ? FaultWork()->GetFaultStore() : nullptr;
  if (!store) return;
  const Geo_string layerName = m_list->GetItemText(row, kLayerColumn);
  const auto featureId = std::int32_t(Geo_TextToLong(m_list->GetItemText(row, kFeatureColumn)));
  // The feature column names the pole and the link column the defect. ReadFault looks up the
  // defect, while the tab is given both.
  const auto faultId = std::int32_t(Geo_TextToLong(m_list->GetItemText(row, kLinkColumn)));
  // The row's own defect: a pole may have several.
  FaultRecord record;
  if (!store->ReadFault(layerName, faultId, record)) return;
  CDlgTabFaultsInfo tab(this);
  tab.SetMode(CDlgTabFaultsInfo::kView);
  tab.SetLayerName(layerName);
  tab.SetFeatureId(featureId);
  tab.SetFaultId(faultId);
  tab.SetRecord(record);
  tab.DoModal();
}

void CDlgDataNotSend::OnBnClickedCheckSend() {
  if (!CheckLoggedIn(this, FaultWork() ? &FaultWork()->GetServerLink() : nullptr)) return;
  // Only the question goes out here. Rows disappear later, when the answer reaches OnSendInfo or
  // OnSendInfoGroup.
  SendCheckRequest(&FaultWork()->GetServerLink(), kCommServerId, kMsgDataSendInfoRequest,
                   CheckRequestRecord(OpenProjectName()));
}

void CDlgDataNotSend::OnSendInfo(const Comm_DataSendInfo& info) {
  ApplyAnswer(info, {});
  UpdateCountText();
}

void CDlgDataNotSend::OnSendInfoGroup(const Comm_DataSendInfo_Group& infos) {
  // Group answers name a layer with the project in front, single answers without it. In project
  // "P1" a row of layer "Pole" matches the group answer's "P1_Pole".
  const Geo_string prefix = OpenProjectName() + L"_";
  for (const Comm_DataSendInfo& info : infos.items) ApplyAnswer(info, prefix);
  UpdateCountText();
}

void CDlgDataNotSend::ApplyAnswer(const Comm_DataSendInfo& info, const Geo_string& layerPrefix) {
  const Geo_string project = OpenProjectName();
  if (project.empty() || TextOf(info.projectName, sizeof info.projectName) != project) return;
  const std::vector<SendStatusEntry> entries = ParseSendStatusText(info.data);
  if (entries.empty()) return;
  const Geo_string layer = TextOf(info.text1, sizeof info.text1);
  // The count is read again on each pass because rows vanish inside the loop. With rows A, B, C
  // and the first two covered, A and then B are removed at row 0, C is kept, and row 1 meets the
  // count of 1. A covered row whose removal fails is stepped over; otherwise the loop would not
  // end.
  for (int row = 0; row < m_list->GetItemCount();) {
    const bool covered =
        layerPrefix + Geo_string(m_list->GetItemText(row, kLayerColumn)) == layer &&
        IsDelivered(entries, Geo_TextToLong(m_list->GetItemText(row, kFeatureColumn)),
                    DataIdNumber(m_list->GetItemText(row, kDataIdColumn)));
    // The next row moves up into this place.
    if (covered && RemoveRecord(row))
      m_list->DeleteItem(row);
    else
      ++row;
  }
}
