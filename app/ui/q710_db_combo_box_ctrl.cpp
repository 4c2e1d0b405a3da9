#include "ui/q710_db_combo_box_ctrl.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFocusEvent>
#include <QMouseEvent>
#include <QProxyStyle>
#include <algorithm>

#include "ui/owner_drawn.h"
#include "ui/screen_metrics.h"
#include "win/window_messages.h"

namespace {

constexpr int kGrownItems = 8;
// When the list reports no item height.
constexpr int kDefaultItemHeight = 16;

// The handheld's drop-down list: a list below the box that scrolls, rather
// than a menu laid over the box with scroll arrows at its ends.
class DropDownListStyle : public QProxyStyle {
 public:
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* data) const override {
    if (hint == SH_ComboBox_Popup) return 0;
    return QProxyStyle::styleHint(hint, option, widget, data);
  }
};

}  // namespace

CQ710DBComboBoxCtrl::CQ710DBComboBoxCtrl(QWidget* parent) : CKelsComboBoxCtrl(parent) {
  auto* style = new DropDownListStyle;
  style->setParent(this);
  setStyle(style);
  if (parent) parent->installEventFilter(this);
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
    // The list's own window hands the focus back when it closes: not a window
    // to return to.
    if (now == this && old && old->window() != view()->window()) m_previousFocus = old;
  });
}

void CQ710DBComboBoxCtrl::mousePressEvent(QMouseEvent* event) {
  if (rect().contains(event->position().toPoint())) m_grown = true;
  CKelsComboBoxCtrl::mousePressEvent(event);
}

void CQ710DBComboBoxCtrl::showPopup() {
  CKelsComboBoxCtrl::showPopup();
  QWidget* list = view()->window();
  list->installEventFilter(this);
  if (!m_grown) return;
  int item = count() > 0 ? view()->sizeHintForRow(0) : 0;
  if (item <= 0) item = kDefaultItemHeight;
  // The list window's frame around the items, as the platform draws it.
  const int frame = list->height() - view()->viewport()->height();
  const QPoint top = mapToGlobal(QPoint(0, height()));
  const int room = AssumedScreenOrigin().y() + AssumedScreenSize().height() - top.y();
  const int grown = std::min(kGrownItems * item + frame, room);
  if (grown > frame) list->setGeometry(QRect(top, QSize(list->width(), grown)));
}

void CQ710DBComboBoxCtrl::hidePopup() {
  // The platform closes the list again when the box hides, and more than
  // once on a choice: only the list's own closing counts.
  const bool wasDown = view()->window()->isVisible();
  CKelsComboBoxCtrl::hidePopup();
  if (!wasDown || m_closingOutside) return;
  // The list closes before it applies the choice: tell the parent after.
  QMetaObject::invokeMethod(this, &CQ710DBComboBoxCtrl::CloseUp, Qt::QueuedConnection);
}

void CQ710DBComboBoxCtrl::CloseUp() {
  SendMessage(NotifyWindowOf(this), WM_DBCOMBO_SELECT, WPARAM(currentIndex()), LPARAM(m_tag));
  hide();
}

void CQ710DBComboBoxCtrl::PostSelection() {
  PostMessage(NotifyWindowOf(this), WM_DBCOMBO_SELECT, WPARAM(currentIndex()), LPARAM(m_tag));
}

void CQ710DBComboBoxCtrl::TapOutside(const QPointF& globalPosition) {
  m_closingOutside = true;
  PostSelection();
  // The tap goes on from here, once: the platform must not repeat it.
  QWidget* list = view()->window();
  list->setAttribute(Qt::WA_NoMouseReplay);
  CKelsComboBoxCtrl::hidePopup();
  list->setAttribute(Qt::WA_NoMouseReplay, false);
  hide();
  m_closingOutside = false;
  QWidget* under = QApplication::widgetAt(globalPosition.toPoint());
  if (!under) return;
  QMouseEvent press(QEvent::MouseButtonPress, under->mapFromGlobal(globalPosition), globalPosition,
                    Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(under, &press);
}

void CQ710DBComboBoxCtrl::focusOutEvent(QFocusEvent* event) {
  CKelsComboBoxCtrl::focusOutEvent(event);
  if (event->reason() == Qt::PopupFocusReason || m_closingOutside || !isVisible()) return;
  PostSelection();
  hide();
  if (m_previousFocus) m_previousFocus->setFocus();
}

bool CQ710DBComboBoxCtrl::eventFilter(QObject* watched, QEvent* event) {
  if (watched == parent() && (event->type() == QEvent::Show || event->type() == QEvent::Hide)) {
    hide();
  } else if (watched == view()->window() && event->type() == QEvent::MouseButtonPress) {
    const QPointF global = static_cast<QMouseEvent*>(event)->globalPosition();
    const QPoint point = global.toPoint();
    const bool onList = view()->window()->geometry().contains(point);
    const bool onCombo = rect().contains(mapFromGlobal(point));
    if (!onList && !onCombo) {
      TapOutside(global);
      return true;
    }
  }
  return CKelsComboBoxCtrl::eventFilter(watched, event);
}
