/*
 * Asks for one height and takes it over only when the text parses as a number. OnInitDialog writes
 * m_height into the box and OnOK parses it back, so a caller sets the height before DoModal and
 * reads it after IDOK; on cancel it keeps its earlier value.
 */
#include "devices/press_option_dlg.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>

#include "ui/message_box.h"
#include "ui/soft_input_panel.h"

namespace {

// The id of the template's labels.
constexpr int IDC_STATIC = -1;

}  // namespace

CDlgPressOption::CDlgPressOption(QWidget* parent)
    : CNonFSDialog(IDD, parent), m_edit(new QLineEdit) {
  setWindowTitle(QStringLiteral("校准高度"));
  SetTemplateSize(120, 46);
  PlaceControl(new QLabel(QStringLiteral("当前高度：")), IDC_STATIC, QRect(7, 8, 42, 10));
  PlaceControl(m_edit, IDC_EDIT_HEIGHT, QRect(50, 6, 45, 12));
  PlaceControl(new QLabel(QStringLiteral("米")), IDC_STATIC, QRect(99, 8, 12, 10));
  AddButton(IDOK, QStringLiteral("确定"), QRect(12, 26, 45, 14));
  AddButton(IDCANCEL, QStringLiteral("取消"), QRect(63, 26, 45, 14));
}

BOOL CDlgPressOption::OnInitDialog() {
  CNonFSDialog::OnInitDialog();
  // As the platform writes a double into a text box: up to 15 digits.
  m_edit->setText(QString::number(m_height, 'g', 15));
  installEventFilter(this);
  // The search is recursive and covers the labels and buttons too; a widget added later would need
  // its own filter.
  for (QWidget* child : findChildren<QWidget*>()) child->installEventFilter(this);
  return TRUE;
}

void CDlgPressOption::OnOK() {
  bool isNumber = false;
  const double height = m_edit->text().toDouble(&isNumber);
  if (!isNumber) {
    MessageBox(this, L"请输入一个数字。", nullptr, MB_OK | MB_ICONEXCLAMATION);
    m_edit->setFocus();
    return;
  }
  m_height = height;
  EndDialog(IDOK);
}

bool CDlgPressOption::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonPress) SipShowIM(watched == m_edit ? SIPF_ON : SIPF_OFF);
  return CNonFSDialog::eventFilter(watched, event);
}
