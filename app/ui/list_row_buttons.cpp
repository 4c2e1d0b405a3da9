// The two picture buttons at the right end of the selected row.
#include "ce_button_st.h"
#include "list_ctrl_cl.h"
#include "owner_drawn.h"
#include "screen_metrics.h"
#include "win/window_messages.h"

namespace {

// Pressed and normal pictures of each button.
constexpr UINT kFirstPressed = 498, kFirstNormal = 499;
constexpr UINT kSecondPressed = 501, kSecondNormal = 500;
constexpr UINT kFirstPressedHiRes = 511, kFirstNormalHiRes = 510;
constexpr UINT kSecondPressedHiRes = 513, kSecondNormalHiRes = 512;
constexpr UINT kCameraPressed = 662, kCameraNormal = 661;

// Field types whose rows get no buttons.
constexpr const wchar_t* kNoButtonTypes[] = {L"日期型", L"面积型", L"长度型"};
constexpr wchar_t kPhotoType[] = L"照片型";

int ButtonWidth() { return AssumedScreenHiRes() ? 60 : 30; }
int PictureWidth() { return ButtonWidth() - 1; }

UINT PictureId(int wanted, UINT fallback) { return wanted < 0 ? fallback : UINT(wanted); }

}  // namespace

void CListCtrlCl::CreateRowButtons(BOOL second, BOOL first, int secondPressedId, int secondNormalId,
                                   int firstPressedId, int firstNormalId) {
  if (m_suppressRowButtons) return;
  const int height = ItemHeight(), pictureHeight = height - 1;
  const auto make = [&](int index, int id, UINT pressed, UINT normal) {
    auto* button = new CCeButtonST(viewport());
    button->setObjectName(QString::number(id));
    button->setFocusPolicy(Qt::NoFocus);
    button->hide();
    button->resize(ButtonWidth(), height);
    button->SetFlat(TRUE);
    button->SetIconIds(pressed, PictureWidth(), pictureHeight, normal, PictureWidth(),
                       pictureHeight);
    connect(button, &QPushButton::clicked, this, [this, index] { OnRowButton(index); });
    m_buttons[size_t(index)] = button;
  };
  const bool hiRes = AssumedScreenHiRes();
  if (first && !m_buttons[0]) {
    make(0, kFirstButtonId, hiRes ? kFirstPressedHiRes : PictureId(firstPressedId, kFirstPressed),
         hiRes ? kFirstNormalHiRes : PictureId(firstNormalId, kFirstNormal));
  }
  if (second && !m_buttons[1]) {
    make(1, kSecondButtonId,
         hiRes ? kSecondPressedHiRes : PictureId(secondPressedId, kSecondPressed),
         hiRes ? kSecondNormalHiRes : PictureId(secondNormalId, kSecondNormal));
  }
  m_secondPictures = SecondPictures::AsCreated;
  PlaceRowButtons();
}

void CListCtrlCl::HideRowButtons() {
  for (CCeButtonST* button : m_buttons) {
    if (button) button->hide();
  }
}

void CListCtrlCl::PlaceRowButtons() {
  const int row = GetSelectedRow();
  if (row < 0 || !RowWantsButtons(row)) {
    HideRowButtons();
    return;
  }
  // Only while the row's top is in view below the header.
  const int top = rowViewportPosition(row);
  if (top < 0 || top >= viewport()->height()) {
    HideRowButtons();
    return;
  }
  const int b = ButtonWidth(), right = viewport()->width();
  int x = m_buttons[0] && m_buttons[1] ? right - 2 * b : right - b;
  for (CCeButtonST* button : m_buttons) {
    if (!button) continue;
    button->setGeometry(x, top, b, rowHeight(row) - 1);
    button->show();
    x += b;
  }
}

bool CListCtrlCl::RowWantsButtons(int row) {
  if (!m_buttons[0] && !m_buttons[1]) return false;
  if (!m_fieldTypeButtons) return true;
  if (!m_buttons[1]) return false;
  const std::wstring type = GetItemText(row, 1);
  for (const wchar_t* none : kNoButtonTypes) {
    if (type == none) return false;
  }
  SetSecondPictures(type == kPhotoType ? SecondPictures::Camera : SecondPictures::Standard);
  return true;
}

void CListCtrlCl::SetSecondPictures(SecondPictures pictures) {
  if (pictures == m_secondPictures) return;
  m_secondPictures = pictures;
  UINT pressed = kCameraPressed, normal = kCameraNormal;
  if (pictures == SecondPictures::Standard) {
    pressed = AssumedScreenHiRes() ? kSecondPressedHiRes : kSecondPressed;
    normal = AssumedScreenHiRes() ? kSecondNormalHiRes : kSecondNormal;
  }
  const int pictureHeight = ItemHeight() - 1;
  m_buttons[1]->SetIconIds(pressed, PictureWidth(), pictureHeight, normal, PictureWidth(),
                           pictureHeight);
}

void CListCtrlCl::OnRowButton(int index) {
  SendMessage(NotifyWindowOf(this), WM_LIST_ROW_BUTTON, WPARAM(ControlIdOf(this)), LPARAM(index));
}
