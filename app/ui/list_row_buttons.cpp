// The two picture buttons at the right end of the selected row.
#include "resources/resource_ids.h"
#include "ui/ce_button_st.h"
#include "ui/list_ctrl_cl.h"
#include "ui/owner_drawn.h"
#include "ui/screen_metrics.h"
#include "win/window_messages.h"

namespace {

int ButtonWidth() { return AssumedScreenHiRes() ? 60 : 30; }
int PictureWidth() { return ButtonWidth() - 1; }

}  // namespace

void CListCtrlCl::CreateRowButtons(RowButtonSet made) {
  // The switch is tested when buttons are made, so set it before this call; buttons that exist
  // already stay.
  if (m_suppressRowButtons) return;
  // Pictures take their size from the row height of this moment, so call SetRowHeight first: 19
  // pixels give pictures of 29 by 18, outside high resolution.
  const int height = ItemHeight(), pictureHeight = height - 1;
  const auto make = [&](int index, int id, UINT pressed, UINT normal) {
    // As a child of the viewport the button shares the rows' coordinates and is deleted with it.
    auto* button = new CCeButtonST(viewport());
    button->setObjectName(QString::number(id));
    // A click leaves the keyboard focus where it was.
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
  // The null tests let a later call add the button still lacking without making the other twice.
  if (made != RowButtonSet::SecondOnly && !m_buttons[0]) {
    make(0, kFirstButtonId, hiRes ? IDI_ROW_DELETE_PRESSED_HIRES : IDI_ROW_DELETE_PRESSED,
         hiRes ? IDI_ROW_DELETE_HIRES : IDI_ROW_DELETE);
  }
  if (made != RowButtonSet::FirstOnly && !m_buttons[1]) {
    make(1, kSecondButtonId, hiRes ? IDI_ROW_EDIT_PRESSED_HIRES : IDI_ROW_EDIT_PRESSED,
         hiRes ? IDI_ROW_EDIT_HIRES : IDI_ROW_EDIT);
  }
  // AsCreated equals neither answer of a rule, so the next one loads its pictures afresh.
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
  // In a viewport 240 wide with 30-pixel buttons, two stand at 180 and 210, a single one at 210.
  int x = m_buttons[0] && m_buttons[1] ? right - 2 * b : right - b;
  for (CCeButtonST* button : m_buttons) {
    if (!button) continue;
    // One pixel short of the row, so that the grid line on the row's last pixel stays visible.
    button->setGeometry(x, top, b, rowHeight(row) - 1);
    button->show();
    x += b;
  }
}

bool CListCtrlCl::RowWantsButtons(int row) {
  if (!m_buttons[0] && !m_buttons[1]) return false;
  if (!m_rowButtonRule) return true;
  // SetSecondPictures uses the second button without a null test, so this must come first.
  if (!m_buttons[1]) return false;
  // The rule runs on every placement, scrolling included, so it should be quick and must not
  // change cells: dataChanged would lead straight back here.
  const RowButtons shown = m_rowButtonRule(row);
  if (shown == RowButtons::None) return false;
  SetSecondPictures(shown == RowButtons::Camera ? SecondPictures::Camera
                                                : SecondPictures::Standard);
  return true;
}

void CListCtrlCl::SetSecondPictures(SecondPictures pictures) {
  // Placement happens often; the icons are loaded only when the answer changes.
  if (pictures == m_secondPictures) return;
  m_secondPictures = pictures;
  UINT pressed = IDI_ROW_CAMERA_PRESSED, normal = IDI_ROW_CAMERA;
  if (pictures == SecondPictures::Standard) {
    pressed = AssumedScreenHiRes() ? IDI_ROW_EDIT_PRESSED_HIRES : IDI_ROW_EDIT_PRESSED;
    normal = AssumedScreenHiRes() ? IDI_ROW_EDIT_HIRES : IDI_ROW_EDIT;
  }
  const int pictureHeight = ItemHeight() - 1;
  m_buttons[1]->SetIconIds(pressed, PictureWidth(), pictureHeight, normal, PictureWidth(),
                           pictureHeight);
}

void CListCtrlCl::OnRowButton(int index) {
  SendMessage(NotifyWindowOf(this), WM_LIST_ROW_BUTTON, WPARAM(ControlIdOf(this)), LPARAM(index));
}
