#include "defects/dlg_fill_fault_info.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <algorithm>

#include "meters/meter_page_size.h"
#include "ui/geo_qstring.h"

namespace {

// The levels' labels, and which levels the form shows.
const struct {
  const wchar_t* label;
  bool shown;
} kLevelRows[CDlgFillFaultInfo::kLevels] = {
    {L"设备类型：", true},  {L"设备种类：", true}, {L"部    件：", true},  {L"部件种类：", false},
    {L"部    位：", false}, {L"缺陷描述：", true}, {L"缺陷内容：", false}, {L"缺陷分类：", false},
};

// Index of level 8, the one handled only by its text.
constexpr int kClassIndex = CDlgFillFaultInfo::kLevels - 1;

// Rows of the page, in dialog units; hidden levels keep a row of their
// own below the shown ones. Labels and lists keep a margin off the page's
// edges.
constexpr int kRowPitch = 20;
constexpr int kRowHeight = 14;
constexpr int kMargin = 3;
constexpr int kLabelWidth = 42;
constexpr int kComboLeft = kMargin + kLabelWidth + 2;

// The id of the labels no code addresses.
constexpr int kStatic = -1;

}  // namespace

CDlgFillFaultInfo::CDlgFillFaultInfo(QWidget* parent) : CDialog(IDD, parent) {
  SetPageStyle();
  SetTemplateSize(kMeterPageWidth, kMeterPageHeight);
  int shownRow = 0;
  int hiddenRow = 0;
  for (int index = 0; index < kLevels; ++index) {
    const bool shown = kLevelRows[index].shown;
    const int top = 4 + kRowPitch * (shown ? shownRow++ : 4 + hiddenRow++);
    auto* label = new QLabel(ToQ(kLevelRows[index].label));
    PlaceControl(label, kStatic, QRect(kMargin, top, kLabelWidth, kRowHeight));
    auto* combo = new QComboBox;
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    PlaceControl(combo, IDC_FIRST_LEVEL + index,
                 QRect(kComboLeft, top, kMeterPageWidth - kMargin - kComboLeft, kRowHeight));
    label->setVisible(shown);
    combo->setVisible(shown);
    m_combos[index] = combo;
    // Only what the user does cascades: the form's own changes of the
    // lists and texts raise neither signal.
    if (index != kClassIndex)
      connect(combo, &QComboBox::activated, this,
              [this, index](int entry) { OnSelected(index, entry); });
    connect(combo->lineEdit(), &QLineEdit::textEdited, this, [this, index] { OnEdited(index); });
  }
}

QComboBox* CDlgFillFaultInfo::GetLevelCombo(int level) const {
  return level >= 1 && level <= kLevels ? m_combos[level - 1] : nullptr;
}

BOOL CDlgFillFaultInfo::OnInitDialog() {
  CDialog::OnInitDialog();
  if (m_dictionary.Open()) m_dictionary.ReadLevelColumns();
  if (m_autoFill) InitAllChoices();
  return TRUE;
}

void CDlgFillFaultInfo::SetFormFromRecord(const FaultRecord& record) {
  const auto levels = record.Levels();
  for (int index = 0; index < kLevels; ++index) m_values[index] = *levels[index];
  ShowValues();
  RefreshAllLists();
}

bool CDlgFillFaultInfo::RecordFromForm(FaultRecord& record) {
  ReadControls();
  for (const Geo_string& value : m_values)
    if (!IsStorableLevelText(value)) return false;
  const auto levels = record.Levels();
  for (int index = 0; index < kLevels; ++index) *levels[index] = m_values[index];
  return true;
}

void CDlgFillFaultInfo::DisableFields() {
  for (QComboBox* combo : m_combos) combo->setEnabled(false);
}

std::vector<Geo_string> CDlgFillFaultInfo::ChoicesOf(int index) const {
  return m_dictionary.GetChoices(index, std::vector<Geo_string>(m_values.begin(), m_values.end()));
}

void CDlgFillFaultInfo::Fill(int index) {
  QComboBox* combo = m_combos[index];
  combo->clear();
  for (const Geo_string& choice : ChoicesOf(index)) combo->addItem(ToQ(choice));
}

void CDlgFillFaultInfo::FillAndKeep(int index) {
  Fill(index);
  ShowValues();
  QComboBox* combo = m_combos[index];
  const int kept = combo->findText(ToQ(m_values[index]), Qt::MatchExactly | Qt::MatchCaseSensitive);
  if (kept >= 0)
    combo->setCurrentIndex(kept);
  else if (combo->count() > 0)
    combo->setCurrentIndex(0);
  else
    combo->setEditText(QString());
  ReadControls();
}

void CDlgFillFaultInfo::FillAndTakeFirst(int index) {
  Fill(index);
  QComboBox* combo = m_combos[index];
  if (combo->count() > 0) combo->setCurrentIndex(0);
  m_values[index] = combo->count() > 0 ? combo->itemText(0).toStdWString() : Geo_string();
}

void CDlgFillFaultInfo::TakeFirstClass() {
  const std::vector<Geo_string> classes = ChoicesOf(kClassIndex);
  if (!classes.empty()) m_values[kClassIndex] = classes.front();
}

void CDlgFillFaultInfo::InitAllChoices() {
  for (int index = 0; index < kClassIndex; ++index) FillAndTakeFirst(index);
  TakeFirstClass();
  ShowValues();
}

void CDlgFillFaultInfo::RefreshFromLevel(int level) {
  // Without a dictionary nothing narrows: every typed text stays.
  if (!m_dictionary.IsUsable()) return;
  for (int index = std::max(level, 2) - 1; index < kClassIndex; ++index) FillAndKeep(index);
  // A class the changed levels no longer allow would be stored with them.
  const std::vector<Geo_string> classes = ChoicesOf(kClassIndex);
  m_values[kClassIndex] = classes.empty() ? Geo_string() : classes.front();
  ShowValues();
}

void CDlgFillFaultInfo::RefreshAllLists() {
  for (int index = 0; index < kClassIndex; ++index) Fill(index);
  TakeFirstClass();
  ShowValues();
}

void CDlgFillFaultInfo::ShowValues() {
  for (int index = 0; index < kLevels; ++index) {
    QComboBox* combo = m_combos[index];
    const QString value = ToQ(m_values[index]);
    // Left alone when it shows the value: the text being typed keeps its
    // cursor.
    if (combo->currentText() == value) continue;
    combo->setCurrentIndex(combo->findText(value, Qt::MatchExactly | Qt::MatchCaseSensitive));
    combo->setEditText(value);
  }
}

void CDlgFillFaultInfo::ReadControls() {
  for (int index = 0; index < kLevels; ++index)
    m_values[index] = m_combos[index]->currentText().toStdWString();
}

void CDlgFillFaultInfo::OnSelected(int index, int entry) {
  QComboBox* combo = m_combos[index];
  if (combo->count() > 0 && entry >= 0) m_values[index] = combo->itemText(entry).toStdWString();
  RefreshFromLevel(index + 2);
}

void CDlgFillFaultInfo::OnEdited(int index) {
  ReadControls();
  if (index != kClassIndex) RefreshFromLevel(index + 2);
}
