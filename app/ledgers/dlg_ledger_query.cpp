/*
 * Lets the user pick one ledger row, either from the whole table or by up to three field and value
 * conditions. The layer's field dictionary fills the field boxes, and each chosen field fills the
 * value box beside it. Either button turns the current input into a LedgerSql and runs the result
 * dialog on it. Only a row accepted there is kept in m_row and closes this dialog with IDOK.
 */
#include "ledgers/dlg_ledger_query.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <algorithm>

#include "geo_path.h"
#include "ledgers/dlg_ledger_result.h"
#include "settings/project_files.h"
#include "settings/project_setting.h"
#include "settings/value_domain.h"
#include "ui/geo_qstring.h"
#include "workspace/workspace_mgr.h"

namespace {

// The labels have no id of their own.
constexpr int IDC_STATIC = -1;
constexpr const wchar_t* kConditionLabels[] = {L"条件一", L"条件二", L"条件三"};
// The three rows start at 16, 34 and 52, which leaves the check box at 72 clear.
constexpr int kConditionTop = 16, kConditionStep = 18;

// Ascending by UTF-16 code units, as the handheld's wide text sorts,
// whatever the width of wchar_t here.
bool Utf16Less(const Geo_string& a, const Geo_string& b) { return ToQ(a) < ToQ(b); }

}  // namespace

CDlgLedgerQuery::CDlgLedgerQuery(QWidget* parent, const CWorkspaceMgr& workspace,
                                 const Geo_string& layerName)
    : CDialog(IDD, parent),
      m_workspace(workspace),
      m_table(layerName),
      m_unlinkedBox(new QCheckBox) {
  setWindowTitle(QStringLiteral("查询台账"));
  PlaceControl(new QLabel(QStringLiteral("字段名")), IDC_STATIC, QRect(34, 4, 56, 10));
  PlaceControl(new QLabel(QStringLiteral("值域")), IDC_STATIC, QRect(94, 4, 62, 10));
  for (std::size_t i = 0; i < 3; ++i) {
    const int top = kConditionTop + kConditionStep * static_cast<int>(i);
    PlaceControl(new QLabel(QString::fromWCharArray(kConditionLabels[i])), IDC_STATIC,
                 QRect(4, top + 2, 28, 10));
    m_fieldBoxes[i] = new QComboBox;
    PlaceControl(m_fieldBoxes[i], IDC_COMBO_FIELD[i], QRect(34, top, 56, 14));
    m_valueBoxes[i] = new QComboBox;
    m_valueBoxes[i]->setEditable(true);
    PlaceControl(m_valueBoxes[i], IDC_COMBO_VALUE[i], QRect(94, top, 62, 14));
  }
  m_unlinkedBox->setText(QStringLiteral("只显示未关联过的数据"));
  PlaceControl(m_unlinkedBox, IDC_CHECK_UNLINKED, QRect(4, 72, 152, 12));
  AddButton(IDC_BUTTON_BROWSE, QStringLiteral("浏览全部"), QRect(14, 92, 60, 14));
  AddButton(IDC_BUTTON_QUERY, QStringLiteral("条件查询"), QRect(86, 92, 60, 14));
}

BOOL CDlgLedgerQuery::OnInitDialog() {
  CDialog::OnInitDialog();
  ReadFieldDictionary();
  std::vector<Geo_string> names;
  for (const auto& [name, values] : m_fieldDict) names.push_back(name);
  // Compared by code units, a character stored as a surrogate pair, such as one starting with
  // 0xD83D, comes before U+FF01 although its code point is higher.
  std::sort(names.begin(), names.end(), Utf16Less);
  for (std::size_t i = 0; i < 3; ++i) {
    for (const Geo_string& name : names) m_fieldBoxes[i]->addItem(ToQ(name));
    // The conditions start on different fields: with two names the first two boxes take them and
    // the third stays without a choice.
    m_fieldBoxes[i]->setCurrentIndex(i < names.size() ? static_cast<int>(i) : -1);
    // Called directly because the signal is connected only afterwards, so setting the index above
    // does not fill the values.
    FillValues(i);
    // Picking the field already chosen changes nothing.
    connect(m_fieldBoxes[i], &QComboBox::currentIndexChanged, this, [this, i] { FillValues(i); });
  }
  m_unlinkedBox->setChecked(true);
  return TRUE;
}

BOOL CDlgLedgerQuery::OnCommand(UINT id) {
  const bool unlinkedOnly = m_unlinkedBox->isChecked();
  if (id == IDC_BUTTON_BROWSE) {
    // An empty condition list leaves the check box as the only restriction passed on.
    ShowResults(BuildLedgerSql(m_table, {}, unlinkedOnly));
    return TRUE;
  }
  if (id == IDC_BUTTON_QUERY) {
    ShowResults(BuildLedgerSql(m_table, ReadConditions(), unlinkedOnly));
    return TRUE;
  }
  return CDialog::OnCommand(id);
}

void CDlgLedgerQuery::ReadFieldDictionary() {
  Geo_string folder, project;
  m_workspace.GetProjectsFolder(folder);
  m_workspace.GetProjectName(project);
  const Geo_string settings = ProjectFilePath(ProjectFile::kSettings, folder, project);
  std::vector<FieldDef> fields;
  CProjectSetting::ReadLayerDict(settings, m_table, fields);
  // A field name that occurs twice keeps the values of its last entry.
  for (const FieldDef& field : fields) m_fieldDict[field.name] = SplitValueDomain(field.domain);
}

void CDlgLedgerQuery::FillValues(std::size_t condition) {
  QComboBox* values = m_valueBoxes[condition];
  // Clearing comes before the lookup, so a box without a chosen field does not keep the values of
  // the previous one.
  values->clear();
  const auto field = m_fieldDict.find(m_fieldBoxes[condition]->currentText().toStdWString());
  if (field == m_fieldDict.end()) return;
  for (const Geo_string& value : field->second) values->addItem(ToQ(value));
  // Qt selects the first item added to an empty combo box; resetting the index leaves the
  // condition without a value until the user picks or types one.
  values->setCurrentIndex(-1);
}

void CDlgLedgerQuery::ShowResults(const LedgerSql& query) {
  Geo_string ledgerDbPath;
  m_workspace.GetLedgerDbPath(ledgerDbPath);
  CDlgLedgerResult results(this, ledgerDbPath, m_table, query);
  // When the results are cancelled, this dialog stays open with its conditions as they were, and
  // m_row is not touched.
  if (results.DoModal() != IDOK) return;
  m_row = results.GetLedgerRow();
  EndDialog(IDOK);
}

std::vector<LedgerCondition> CDlgLedgerQuery::ReadConditions() const {
  std::vector<LedgerCondition> conditions;
  // All three conditions are handed over in order, blank ones included as empty texts. The value
  // is the text in the box, so it may be one the value domain does not list.
  for (std::size_t i = 0; i < 3; ++i) {
    conditions.push_back({m_fieldBoxes[i]->currentText().toStdWString(),
                          m_valueBoxes[i]->currentText().toStdWString()});
  }
  return conditions;
}
