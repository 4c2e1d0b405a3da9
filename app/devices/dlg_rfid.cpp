/*
 * Lets the user read a tag's two numbers and write one of them, leaving all card work to an
 * RfidReader. The constructor picks the reader, and OnInitDialog loads it before the buttons come
 * into use. OnCommand routes the buttons to OnRead and OnWriteUserNumber. A write carries only the
 * number, since the reader itself remembers the card type, so it needs an earlier successful
 * detection on the same reader.
 */
#include "devices/dlg_rfid.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include "devices/rfid_reader.h"
#include "ui/message_box.h"

namespace {

constexpr int IDC_STATIC = -1;

// The type list's items, in card type order.
constexpr const char* kCardTypes[] = {"15693", "14443A"};

}  // namespace

// m_reader may point into m_ownReader, so m_ownReader must stay declared before it: members are
// initialised in declaration order. A caller's reader is not owned and must outlive the dialog.
CDlgRFID::CDlgRFID(QWidget* parent, RfidReader* reader)
    : CDialog(IDD, parent),
      m_ownReader(reader ? nullptr : std::make_unique<RfidReader>()),
      m_reader(reader ? reader : m_ownReader.get()),
      m_typeCombo(new QComboBox),
      m_uidText(new QLabel),
      m_userNumberEdit(new QLineEdit) {
  setWindowTitle(QStringLiteral("RFID工具箱"));
  const struct {
    const char* label;
    QWidget* control;
    int id;
  } rows[] = {{"类型：", m_typeCombo, IDC_COMBO_TYPE},
              {"硬件编号：", m_uidText, IDC_STATIC_UID},
              {"用户编号：", m_userNumberEdit, IDC_EDIT_USER_NUMBER}};
  int y = 10;
  for (const auto& row : rows) {
    PlaceControl(new QLabel(QString::fromUtf8(row.label)), IDC_STATIC, QRect(6, y + 2, 44, 10));
    PlaceControl(row.control, row.id, QRect(52, y, 102, 14));
    y += 20;
  }
  m_uidText->setFrameShape(QFrame::Panel);
  m_uidText->setFrameShadow(QFrame::Sunken);
  // The three rows start at 10, 30 and 50 and leave y at 70, so the buttons stand at 76.
  AddButton(IDC_BUTTON_READ, QStringLiteral("读取"), QRect(6, y + 6, 60, 16));
  AddButton(IDC_BUTTON_WRITE, QStringLiteral("写入用户编号"), QRect(80, y + 6, 74, 16));
}

CDlgRFID::~CDlgRFID() = default;

BOOL CDlgRFID::OnInitDialog() {
  CDialog::OnInitDialog();
  for (const char* type : kCardTypes) m_typeCombo->addItem(QString::fromUtf8(type));
  m_reader->Load();
  return TRUE;
}

BOOL CDlgRFID::OnCommand(UINT id) {
  switch (id) {
    case IDC_BUTTON_READ:
      OnRead();
      return TRUE;
    case IDC_BUTTON_WRITE:
      OnWriteUserNumber();
      return TRUE;
    default:
      return CDialog::OnCommand(id);
  }
}

void CDlgRFID::OnRead() {
  Geo_string uid;
  int cardType = kRfidNoCard;
  if (m_reader->DetectCard(uid, cardType)) {
    // The card type doubles as the list index: 0 selects "15693", 1 selects "14443A".
    m_typeCombo->setCurrentIndex(cardType);
    m_uidText->setText(QString::fromStdWString(uid));
  }
  Geo_string number;
  // Tried even when no tag was just detected; the reader then goes by the last type it found.
  if (m_reader->ReadUserNumber(number)) m_userNumberEdit->setText(QString::fromStdWString(number));
}

void CDlgRFID::OnWriteUserNumber() {
  const Geo_string number = m_userNumberEdit->text().toStdWString();
  if (number.empty()) return;
  MessageBox(this, m_reader->WriteUserNumber(number) ? L"写入编号成功！" : L"写入编号失败！",
             nullptr, MB_OK);
}
