/*
 * Runs one dialog in two forms, chosen by the mode given at construction. The constructor creates
 * the controls of both and loads the configured feature types and coordinate system as the first
 * choice; OnInitDialog then fills the lists and shows what the form needs. Buttons arrive through
 * OnCommand and row buttons through WindowProc, both passed on to the handlers for systems and
 * dictionaries. OnOK replaces the first choice with what is checked, and the caller reads the
 * result through the getters after DoModal.
 */
#include "projects/dlg_feather_layer.h"

#include <QPushButton>
#include <algorithm>

#include "projects/chosen_layer.h"
#include "settings/global_data.h"
#include "stores/feature_type_db.h"
#include "ui/list_ctrl_cl.h"
#include "ui/message_box.h"
#include "ui/screen_metrics.h"
#include "win/window_messages.h"

namespace {

// The template's places, in dialog units.
const QRect kNewSystemRect(4, 4, 64, 14);
// As wide as kDictionaryListRect, so the dictionary columns still fit when the add-layers form
// moves that list here.
const QRect kSystemListRect(4, 22, 152, 56);
const QRect kNewDictionaryRect(4, 82, 64, 14);
const QRect kLinkLedgerRect(72, 82, 50, 14);
const QRect kDictionaryListRect(4, 100, 152, 77);
// These two rows lie inside the dictionary list's area (100 to 177), so the buttons stay hidden
// until PlaceAddLayersForm has a place for them; that form keeps only their x and size.
const QRect kCreateRect(24, 162, 50, 14);
const QRect kCancelRect(86, 162, 50, 14);

// The add-layers form's gap, in pixels, below the buttons and between
// them and the list.
constexpr int kEdgeGap = 5;

}  // namespace

CDlgFeatherLayer::CDlgFeatherLayer(int mode, QWidget* parent)
    : CAdScreenDlg(IDD, parent),
      m_mode(mode),
      m_systemList(new CListCtrlCl),
      m_dictionaryList(new CListCtrlCl) {
  setWindowTitle(QStringLiteral("创建项目"));
  m_newSystem = AddButton(IDC_BUTTON_NEW_SYSTEM, QStringLiteral("新建坐标系统"), kNewSystemRect);
  PlaceControl(m_systemList, IDC_LIST_SYSTEMS, kSystemListRect);
  m_newDictionary =
      AddButton(IDC_BUTTON_NEW_DICTIONARY, QStringLiteral("新建数据字典"), kNewDictionaryRect);
  m_linkLedger = AddButton(IDC_BUTTON_LINK_LEDGER, QStringLiteral("关联台帐"), kLinkLedgerRect);
  m_linkLedger->hide();
  PlaceControl(m_dictionaryList, IDC_LIST_DICTIONARIES, kDictionaryListRect);
  m_create = AddButton(IDOK, QStringLiteral("创建"), kCreateRect);
  m_create->hide();
  m_cancel = AddButton(IDCANCEL, QStringLiteral("取消"), kCancelRect);
  m_cancel->hide();
  connect(m_dictionaryList, &QAbstractItemView::clicked, this, [this] { ShowLedgerButton(); });

  CGlobalData* settings = CGlobalData::GetInstance();
  settings->ReadFeatureNames(m_configuredNames);
  settings->ReadSpatialRef(m_spatialValue, m_refPara);
  CFeatureTypeDB store;
  // A configured name the store does not know yields no layer but stays in m_configuredNames, so
  // IsConfiguredName still answers true for it.
  for (const Geo_string& name : m_configuredNames) {
    if (auto layer = ChosenLayer(store, name)) m_selected.push_back(std::move(*layer));
  }
}

std::vector<LayerItem> CDlgFeatherLayer::GetSelectedTypes() const { return m_selected; }

void CDlgFeatherLayer::GetSpatialRef(Geo_string& spatialValue, Geo_string& refPara) const {
  spatialValue = m_spatialValue;
  refPara = m_refPara;
}

// The reference points into the page, so the import must finish before the page is destroyed.
CLedgerDB& CDlgFeatherLayer::GetLedgerDB() { return m_ledgerDB; }

bool CDlgFeatherLayer::IsConfiguredName(const Geo_string& name) const {
  return std::find(m_configuredNames.begin(), m_configuredNames.end(), name) !=
         m_configuredNames.end();
}

BOOL CDlgFeatherLayer::OnInitDialog() {
  CAdScreenDlg::OnInitDialog();
  SetUpList(m_dictionaryList);
  m_dictionaryList->m_multipleCheck = TRUE;
  const int dictionaryWidth = m_dictionaryList->width();
  // The widths are taken off the list's own: at 304 pixels the columns get 151, 75 and 75,
  // together 3 less than the list.
  m_dictionaryList->InsertColumn(0, L"数据字典", LVCFMT_LEFT, dictionaryWidth / 2 - 1);
  m_dictionaryList->InsertColumn(1, L"类型", LVCFMT_LEFT, dictionaryWidth / 4 - 1);
  m_dictionaryList->InsertColumn(2, L"台帐", LVCFMT_LEFT, dictionaryWidth / 4 - 1);
  FillDictionaryList();
  if (IsNewProjectForm()) {
    SetUpList(m_systemList);
    const int systemWidth = m_systemList->width();
    m_systemList->InsertColumn(0, L"坐标系统", LVCFMT_LEFT, systemWidth / 2);
    m_systemList->InsertColumn(1, L"详细信息", LVCFMT_LEFT, systemWidth / 2 - 2);
    FillSystemList();
    // Starts with the first system checked, so OnOK has one to read unless the list is empty.
    if (m_systemList->GetItemCount() > 0) m_systemList->ClickRadioCheck(0);
  } else {
    m_newSystem->hide();
    m_systemList->hide();
    m_create->show();
    m_cancel->show();
    PlaceAddLayersForm();
  }
  return TRUE;
}

void CDlgFeatherLayer::SetUpList(CListCtrlCl* list) {
  list->ApplyDefaultStyle();
  list->SetRowHeight(18);
  list->m_checkColumn = TRUE;
  list->CreateRowButtons();
}

void CDlgFeatherLayer::resizeEvent(QResizeEvent* event) {
  CAdScreenDlg::resizeEvent(event);
  if (!IsNewProjectForm()) PlaceAddLayersForm();
}

void CDlgFeatherLayer::PlaceAddLayersForm() {
  // With a content height of 300 and buttons 28 high, the buttons start at 267.
  const int buttonsTop =
      GetContentArea()->height() - kEdgeGap - MapDialogRect(kCreateRect).height();
  m_create->move(m_create->x(), buttonsTop);
  m_cancel->move(m_cancel->x(), buttonsTop);
  const int topRow = MapDialogRect(kNewSystemRect).top();
  m_newDictionary->move(m_newDictionary->x(), topRow);
  m_linkLedger->move(m_linkLedger->x(), topRow);
  QRect list = MapDialogRect(kSystemListRect);
  // QRect's bottom is its last row inside, hence the extra 1: with buttons at 267 the list ends at
  // 261 and rows 262 to 266 stay free.
  list.setBottom(buttonsTop - kEdgeGap - 1);
  m_dictionaryList->setGeometry(list);
}

BOOL CDlgFeatherLayer::OnCommand(UINT id) {
  switch (id) {
    case IDC_BUTTON_NEW_SYSTEM:
      OnNewSystem();
      return TRUE;
    case IDC_BUTTON_NEW_DICTIONARY:
      OnNewDictionary();
      return TRUE;
    case IDC_BUTTON_LINK_LEDGER:
      OnLinkLedger();
      return TRUE;
    default:
      return CAdScreenDlg::OnCommand(id);
  }
}

LRESULT CDlgFeatherLayer::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // wParam names the list and lParam the button. The row is not in the message but is the list's
  // selected one, and without a selection the press is dropped.
  if (message != WM_LIST_ROW_BUTTON) return CAdScreenDlg::WindowProc(message, wParam, lParam);
  constexpr LPARAM kDeleteButton = 0, kEditButton = 1;
  if (wParam == IDC_LIST_SYSTEMS) {
    const int row = m_systemList->GetSelectedRow();
    if (row < 0) return 0;
    if (lParam == kDeleteButton) OnDeleteSystem(row);
    if (lParam == kEditButton) OnEditSystem(row);
  } else if (wParam == IDC_LIST_DICTIONARIES) {
    const int row = m_dictionaryList->GetSelectedRow();
    if (row < 0) return 0;
    if (lParam == kDeleteButton) OnDeleteDictionary(row);
    if (lParam == kEditButton) OnEditDictionary(row);
  }
  return 0;
}

void CDlgFeatherLayer::OnOK() {
  // The system is read first, so a refused page keeps its earlier choice of feature types.
  if (IsNewProjectForm() && !ReadCheckedSystem()) return;
  CFeatureTypeDB store;
  CollectCheckedTypes(store);
  // Yes returns to the page; No closes it with IDOK and an empty list, so callers must check
  // GetSelectedTypes as well as the result.
  if (m_selected.empty() && MessageBox(this, L"没有选择任何数据字典，是否返回重新选择！", nullptr,
                                       MB_YESNO | MB_ICONINFORMATION | MB_TOPMOST) == IDYES) {
    return;
  }
  EndDialog(IDOK);
}

void CDlgFeatherLayer::OnCancel() {
  // Empties the add-layers choice, which has held the configured types since construction, so a
  // caller that ignores the result adds nothing. The new-project form keeps its list.
  if (!IsNewProjectForm()) m_selected.clear();
  CAdScreenDlg::OnCancel();
}
