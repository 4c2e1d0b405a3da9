/*
 * Counts the progress of the task's ledgers for each work layer and lists the open records of one
 * chosen layer. Opening goes in a fixed order: the combo box is filled first, because it sets up
 * the layers and names the summary runs through and the layer whose records are listed first; then
 * the ledger database is opened, then both lists are filled. Layers and names are parallel, with
 * one name at each layer's position. Submitting takes its unfinished count from the last summary
 * row, so it judges by the figures counted at opening.
 */
#include "task_dialogs/dlg_task_comp_info.h"

#include <sqlite3.h>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include "comm_message_types.h"
#include "comm_msghead.h"
#include "geo_gbk_field.h"
#include "itf_arrays.h"
#include "itf_vector_layer_agent.h"
#include "login/dlg_login.h"
#include "login/logged_in_check.h"
#include "map_comm.h"
#include "stores/cpp_sqlite3_exception.h"
#include "task_dialogs/ledger_progress.h"
#include "tasks/task_work_layers.h"
#include "ui/dialog_registry.h"
#include "ui/list_column_shares.h"
#include "ui/list_ctrl_cl.h"
#include "ui/message_box.h"
#include "ui/screen_metrics.h"
#include "upload/server_requests.h"

using namespace korvath_map;

namespace {

constexpr int IDC_STATIC = -1;
constexpr std::uint32_t kTaskSubmitted = 26;

// Pixels on the normal screen.
constexpr int kListRowHeight = 18;
// Scale() doubles these widths on the high-resolution screen, so 40 becomes 80 and the 100 below
// becomes 200.
constexpr int kRecordIdWidth = 40;
constexpr int kRecordColumnWidth = 100;

// Dialog units of the 160-unit-wide template. The open-records list takes
// what is left of the height below its top.
constexpr int kWidth = 160;
constexpr int kOpenRecordsTop = 118;

// Five equal summary columns across the list: at 60 pixels each the last
// one lay past the list's edge on either screen.
void ShareSummaryColumns(CListCtrlCl& list) { ShareColumnWidths(list, {1, 1, 1, 1, 1}); }

// The program's list look, with the check-box column and its click mode on.
void SetUpList(CListCtrlCl& list) {
  list.ApplyDefaultStyle();
  list.SetRowHeight(kListRowHeight);
  list.m_checkColumn = TRUE;
  list.m_multipleCheck = TRUE;
}

}  // namespace

CDlgTaskCompInfo::CDlgTaskCompInfo(ITF_Map* map, CWorkspaceMgr* workspace, CMapComm* link,
                                   QWidget* parent)
    : CAdScreenDlg(IDD, parent),
      m_map(map),
      m_workspace(workspace),
      m_link(link),
      m_taskName(new QLineEdit),
      m_summary(new CListCtrlCl),
      m_layerCombo(new QComboBox),
      m_openRecords(new CListCtrlCl) {
  setWindowTitle(QStringLiteral("任务详情"));
  PlaceControl(new QLabel(QStringLiteral("任务名：")), IDC_STATIC, QRect(2, 3, 34, 10));
  PlaceControl(m_taskName, IDC_EDIT_TASK_NAME, QRect(38, 1, 120, 14));
  PlaceControl(new QLabel(QStringLiteral("任务总体完成情况：")), IDC_STATIC, QRect(2, 19, 90, 10));
  PlaceControl(m_summary, IDC_LIST_SUMMARY, QRect(0, 30, kWidth, 58));
  PlaceControl(new QLabel(QStringLiteral("图层名：")), IDC_STATIC, QRect(2, 93, 34, 10));
  PlaceControl(m_layerCombo, IDC_COMBO_LAYER, QRect(38, 91, 72, 14));
  AddButton(IDC_BUTTON_SUBMIT, QStringLiteral("提交任务"), QRect(114, 91, 44, 14));
  PlaceControl(new QLabel(QStringLiteral("未完成台账")), IDC_STATIC, QRect(2, 107, 60, 10));
  PlaceControl(m_openRecords, IDC_LIST_OPEN_RECORDS, QRect(0, kOpenRecordsTop, kWidth, 50));
  connect(m_layerCombo, &QComboBox::currentIndexChanged, this, [this] { OnSelChangeLayer(); });
}

CDlgTaskCompInfo::~CDlgTaskCompInfo() = default;

int CDlgTaskCompInfo::Scale() { return AssumedScreenHiRes() ? 2 : 1; }

BOOL CDlgTaskCompInfo::OnInitDialog() {
  CAdScreenDlg::OnInitDialog();
  SetUpList(*m_summary);
  SetUpList(*m_openRecords);
  // The order is shared with the numbers addRow writes in FillSummary and with kColumnUnfinished,
  // which the submission reads. Moving a heading means changing those too.
  for (const wchar_t* heading : {L"图层名", L"任务量", L"已完成", L"未完成", L"新增加"})
    m_summary->InsertColumn(m_summary->GetColumnCount(), heading, LVCFMT_CENTER);
  ShareSummaryColumns(*m_summary);
  FillLayerCombo();

  Geo_string ledgerPath, taskName;
  if (m_workspace) {
    m_workspace->GetLedgerDbPath(ledgerPath);
    m_workspace->GetProjectName(taskName);
  }
  m_taskName->setText(QString::fromStdWString(taskName));
  // This return and the one after a failed open leave the summary without rows, and
  // OnBnClickedSubmit then sends nothing.
  if (ledgerPath.empty()) return TRUE;
  // Read-only: a project without ledgers gets no empty database file.
  try {
    m_db.open(ledgerPath, SQLITE_OPEN_READONLY | SQLITE_OPEN_SHAREDCACHE);
    // Set only when open() has not thrown. ShowOpenRecords tests it before it touches the
    // database.
    m_dbOpen = true;
  } catch (const CppSQLite3Exception&) {
    return TRUE;
  }
  FillSummary();
  // Called directly, because FillLayerCombo chose the layer with the signals blocked and no
  // selection change has come.
  ShowOpenRecords(m_layerText);
  return TRUE;
}

BOOL CDlgTaskCompInfo::OnCommand(UINT id) {
  if (id == IDC_BUTTON_SUBMIT) {
    OnBnClickedSubmit();
    return TRUE;
  }
  return CAdScreenDlg::OnCommand(id);
}

void CDlgTaskCompInfo::FillLayerCombo() {
  if (!m_workspace) return;
  m_layers = CollectTaskWorkLayers(m_map.get(), *m_workspace);
  // Adding the first entry to an empty combo box selects it, which would run OnSelChangeLayer
  // before the names and the database are ready.
  const QSignalBlocker quiet(m_layerCombo);
  for (const CWorkspaceMgr::Layer& layer : m_layers) {
    // Added in step with m_layers, so that index i means the same layer in both; FillSummary
    // relies on it.
    m_layerNames.emplace_back(layer->GetName());
    m_layerCombo->addItem(QString::fromStdWString(m_layerNames.back()));
  }
  if (m_layerNames.empty()) return;
  m_layerCombo->setCurrentIndex(0);
  m_layerText = m_layerNames.front();
}

std::vector<int> CDlgTaskCompInfo::FeatureIds(const CWorkspaceMgr::Layer& layer) const {
  // A layer that cannot be attached or read gives an empty list, and its summary row is still
  // written.
  std::vector<int> ids;
  Gis_ObjPtr<ITF_VectorLayerAgent> agent;
  if (!m_workspace->AttachLayerAgent(layer, agent)) return ids;
  ITF_IntArray* raw = nullptr;
  if (!agent->GetAllIds(&raw)) return ids;
  // Takes the array from the raw pointer at once, so that the returns below need no release of
  // their own.
  Gis_ObjPtr<ITF_IntArray> all;
  all.Adopt(raw);
  if (!all) return ids;
  for (uint32_t i = 0; i < all->GetCount(); ++i) {
    int id = 0;
    // An id that cannot be read is left out, so the result may be shorter than GetCount().
    if (all->GetAt(i, &id)) ids.push_back(id);
  }
  return ids;
}

void CDlgTaskCompInfo::FillSummary() {
  LedgerProgress total;
  const auto addRow = [this](const Geo_string& name, const LedgerProgress& progress) {
    const int row = m_summary->InsertItem(m_summary->GetItemCount(), name.c_str());
    const int numbers[] = {progress.Quantity(), progress.finished, progress.unfinished,
                           progress.added};
    // Column 0 already holds the name given to InsertItem.
    int column = 1;
    for (const int number : numbers)
      m_summary->SetItemText(row, column++, Geo_string(number).c_str());
  };
  for (std::size_t i = 0; i < m_layers.size(); ++i) {
    const LedgerProgress progress =
        CountLedgerProgress(m_db, m_layerNames[i], FeatureIds(m_layers[i]));
    addRow(m_layerNames[i], progress);
    // Only the three counts are summed; the total's quantity comes from Quantity() like that of
    // any layer. Layers with 3 finished and 2 unfinished, and 4 and 0, give 7 and 2.
    total.finished += progress.finished;
    total.unfinished += progress.unfinished;
    total.added += progress.added;
  }
  // Must stay the last row, as the submission looks for the total there. It is added even without
  // layers, and then shows 0 unfinished.
  addRow(L"总 计", total);
}

void CDlgTaskCompInfo::ShowOpenRecords(const Geo_string& layerName) {
  if (!m_dbOpen) return;
  const std::optional<OpenLedgerRecords> records = ReadOpenLedgerRecords(m_db, layerName);
  // Nothing has been cleared yet, so a failed read leaves the previous list as it was.
  if (!records) return;
  // The columns come from the layer's own records, so they are removed and built anew along with
  // the rows. Deleting at position 0 works until none is left, because the others move down.
  m_openRecords->DeleteAllItems();
  while (m_openRecords->GetColumnCount() > 0) m_openRecords->DeleteColumn(0);
  m_openRecords->InsertColumn(0, L"ID号", LVCFMT_CENTER, kRecordIdWidth * Scale());
  for (const Geo_string& title : records->columns)
    m_openRecords->InsertColumn(m_openRecords->GetColumnCount(), title.c_str(), LVCFMT_CENTER,
                                kRecordColumnWidth * Scale());
  for (const std::vector<Geo_string>& values : records->rows) {
    // The first value is the id, so each row needs at least one value. The value at position 1
    // then falls under the first title.
    const int row = m_openRecords->InsertItem(m_openRecords->GetItemCount(), values[0].c_str());
    for (std::size_t column = 1; column < values.size(); ++column)
      m_openRecords->SetItemText(row, static_cast<int>(column), values[column].c_str());
  }
}

void CDlgTaskCompInfo::OnSelChangeLayer() {
  const Geo_string chosen = m_layerCombo->currentText().toStdWString();
  // Choosing the same layer again does not read the database a second time.
  if (chosen == m_layerText) return;
  ShowOpenRecords(chosen);
  m_layerText = chosen;
}

void CDlgTaskCompInfo::OnBnClickedSubmit() {
  const int rows = m_summary->GetItemCount();
  // An empty summary means the ledgers were not counted, so there is no figure to judge the task
  // by.
  if (rows == 0) return;
  const int unfinished = Geo_string(m_summary->GetItemText(rows - 1, kColumnUnfinished)).toInt();
  // Open records do not forbid the submission; the user is only asked. With nothing left open the
  // question is skipped.
  if (unfinished > 0) {
    Geo_string question;
    question.format(L"尚有%d条数据未采集，是否确定要提交？", unfinished);
    if (MessageBox(this, question.c_str(), nullptr, MB_YESNO) != IDYES) return;
  }
  // Tests the login first without a message of its own, so that the user can be offered the login
  // dialog. The link is checked again after that dialog, since closing it does not mean the login
  // succeeded.
  if (!IsLoggedIn(m_link)) {
    if (MessageBox(this, L"尚未登录到服务器，是否登录并提交任务？", nullptr, MB_YESNO) != IDYES)
      return;
    RunDialog(CDlgLogin::kTemplateId, this);
    // A login that did not succeed: the submission is not made.
    if (!CheckLoggedIn(this, m_link)) return;
  }
  Comm_UpTaskAck submission;
  // The name is taken from the edit field and not from the workspace, so text changed there is
  // what is sent.
  Geo_FillGbkField(submission.taskName, sizeof submission.taskName,
                   m_taskName->text().toStdWString());
  submission.taskState = kTaskSubmitted;
  // The dialog stays open after sending and shows no result here.
  SendTaskSubmit(m_link, kCommServerId, kMsgUpTaskAckSubmit, submission);
}

void CDlgTaskCompInfo::resizeEvent(QResizeEvent* event) {
  CAdScreenDlg::resizeEvent(event);
  // The lists as wide as the dialog or page, the open records down to its
  // bottom.
  const QRect area = GetContentArea()->rect();
  QRect summary = m_summary->geometry();
  summary.setRight(area.right());
  m_summary->setGeometry(summary);
  // The columns are shares of the list's width, so they are divided again after each change of it.
  ShareSummaryColumns(*m_summary);
  const int top = m_openRecords->geometry().top();
  // The top stays where the layout put it. A QRect made from two points includes both corners, so
  // the list reaches the last pixel of the area.
  m_openRecords->setGeometry(QRect(QPoint(0, top), area.bottomRight()));
}
