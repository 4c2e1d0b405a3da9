/*
 * Keeps three colour values in step between sliders, number fields and a preview. OnInitDialog
 * loads sliders and fields from m_values; after that a slider move copies the three sliders into
 * m_values and the fields, while typing goes through ReadNumbers, which takes over all three
 * numbers or none. Sliders set from code have their signals blocked, so that the change does not
 * come back through OnSliderMoved. OnOK reads the fields once more and packs the values into
 * m_result before it closes.
 */
#include "ui/rgb_color_dlg.h"

#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSlider>

#include "ui/message_box.h"
#include "ui/rgba_color_ctrl.h"

namespace {

constexpr BYTE kPreviewAlpha = 200;

struct Channel {
  const char* label;
  int sliderId;
  int editId;
  int top;  // dialog units
};

constexpr Channel kChannels[3] = {
    {"红：", CRgbColorDlg::IDC_SLIDER_RED, CRgbColorDlg::IDC_EDIT_RED, 58},
    {"绿：", CRgbColorDlg::IDC_SLIDER_GREEN, CRgbColorDlg::IDC_EDIT_GREEN, 80},
    {"蓝：", CRgbColorDlg::IDC_SLIDER_BLUE, CRgbColorDlg::IDC_EDIT_BLUE, 102},
};

}  // namespace

CRgbColorDlg::CRgbColorDlg(QWidget* parent)
    : CAdScreenDlg(IDD, parent), m_preview(new CRgbaColorCtrl) {
  setWindowTitle(QStringLiteral("自定义颜色选择"));
  PlaceControl(m_preview, IDC_PREVIEW, QRect(10, 8, 140, 42));
  for (int i = 0; i < 3; ++i) {
    const Channel& c = kChannels[i];
    auto* label = new QLabel(QString::fromUtf8(c.label));
    PlaceControl(label, -1, QRect(8, c.top + 2, 20, 10));
    m_sliders[i] = new QSlider(Qt::Horizontal);
    m_sliders[i]->setRange(0, 255);
    PlaceControl(m_sliders[i], c.sliderId, QRect(28, c.top, 82, 14));
    m_edits[i] = new QLineEdit;
    PlaceControl(m_edits[i], c.editId, QRect(114, c.top, 36, 14));
    connect(m_sliders[i], &QSlider::valueChanged, this, [this] { OnSliderMoved(); });
    // textEdited reports typing only, so the setText calls in OnSliderMoved and OnInitDialog do
    // not end up in OnNumberEdited.
    connect(m_edits[i], &QLineEdit::textEdited, this, [this, i] { OnNumberEdited(i); });
  }
  AddButton(IDOK, QStringLiteral("确定"), QRect(22, 130, 50, 16));
  AddButton(IDCANCEL, QStringLiteral("取消"), QRect(88, 130, 50, 16));
}

BOOL CRgbColorDlg::OnInitDialog() {
  CAdScreenDlg::OnInitDialog();
  for (int i = 0; i < 3; ++i) {
    // Unblocked, setting green to 200 would run OnSliderMoved, which would read the blue slider
    // still at 0 and overwrite the 100 waiting in m_values.
    const QSignalBlocker quiet(m_sliders[i]);
    m_sliders[i]->setValue(m_values[i]);
    m_edits[i]->setText(QString::number(m_values[i]));
  }
  ShowPreview();
  return TRUE;
}

void CRgbColorDlg::OnSliderMoved() {
  for (int i = 0; i < 3; ++i) {
    m_values[i] = m_sliders[i]->value();
    m_edits[i]->setText(QString::number(m_values[i]));
  }
  ShowPreview();
}

void CRgbColorDlg::OnNumberEdited(int channel) {
  if (!ReadNumbers()) return;
  // Unblocked, OnSliderMoved would rewrite the fields during typing and turn "007" into "7".
  const QSignalBlocker quiet(m_sliders[channel]);
  m_sliders[channel]->setValue(m_values[channel]);
  ShowPreview();
}

bool CRgbColorDlg::ReadNumbers() {
  std::array<int, 3> read{};
  for (int i = 0; i < 3; ++i) {
    bool number = false;
    read[i] = m_edits[i]->text().trimmed().toInt(&number);
    if (!number || read[i] < 0 || read[i] > 255) {
      MessageBox(this, L"请输入 0 到 255 之间的整数。", nullptr, MB_OK | MB_ICONEXCLAMATION);
      m_edits[i]->setFocus();
      return false;
    }
  }
  m_values = read;
  return true;
}

void CRgbColorDlg::ShowPreview() {
  m_preview->SetColor(BYTE(m_values[0]), BYTE(m_values[1]), BYTE(m_values[2]), kPreviewAlpha);
}

void CRgbColorDlg::OnOK() {
  if (!ReadNumbers()) return;
  m_result = RGB(BYTE(m_values[0]), BYTE(m_values[1]), BYTE(m_values[2]));
  EndDialog(IDOK);
}
