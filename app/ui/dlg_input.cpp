/*
 * Asks for one line of text in an editable combo box: OnInitDialog fills the sorted choices and
 * raises the input panel, and OnOK stores the entry for the caller.
 */
#include "ui/dlg_input.h"

#include <QComboBox>

#include "ui/message_box.h"
#include "ui/soft_input_panel.h"
#include "ui/sorted_combo.h"

CDlgInput::CDlgInput(QWidget* parent) : CNonFSDialog(IDD, parent), m_combo(new QComboBox) {
  setWindowTitle(QStringLiteral("输入名称"));
  SetTemplateSize(135, 43);
  m_combo->setEditable(true);
  // The list holds the choices only; Enter never adds the typed text.
  m_combo->setInsertPolicy(QComboBox::NoInsert);
  PlaceControl(m_combo, IDC_COMBO_INPUT, QRect(7, 6, 121, 12));
  AddButton(IDOK, QStringLiteral("确定"), QRect(17, 24, 45, 14));
  AddButton(IDCANCEL, QStringLiteral("取消"), QRect(73, 24, 45, 14));
}

// Lowering the panel here covers Cancel and closing the window as well as OK.
CDlgInput::~CDlgInput() { SipShowIM(SIPF_OFF); }

BOOL CDlgInput::OnInitDialog() {
  CNonFSDialog::OnInitDialog();
  for (const Geo_string& choice : m_choices) {
    AddSortedString(m_combo, QString::fromStdWString(choice));
  }
  // The entry starts empty, not on the first choice.
  m_combo->setCurrentIndex(-1);
  SipShowIM(SIPF_ON);
  return TRUE;
}

void CDlgInput::OnOK() {
  const QString text = m_combo->currentText();
  if (text.isEmpty()) {
    MessageBox(this, L"请输入内容", nullptr, MB_OK);
    return;
  }
  // Stored before the dialog ends, so the text is ready when DoModal returns.
  m_resultText = text.toStdWString();
  EndDialog(IDOK);
}
