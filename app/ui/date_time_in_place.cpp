/*
 * Edits a list cell's date in a single shared picker window. Show notes the cell and clears
 * m_closedUp, then makes or reuses the window. Closing the calendar sets m_closedUp and queues
 * End, while a loss of focus runs End at once; End writes the date only if the flag is set, then
 * hides the window.
 */
#include "ui/date_time_in_place.h"

#include <QCalendarWidget>
#include <QCoreApplication>
#include <QFocusEvent>
#include <memory>

#include "device_clock.h"
#include "ui/in_place_support.h"
#include "ui/rich_list_ctrl.h"

namespace {

std::unique_ptr<CDateTimeCtrlInPlace>& SharedObject() {
  static std::unique_ptr<CDateTimeCtrlInPlace> shared;
  return shared;
}

bool IsDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }

// The caller must have checked that the range lies in the text and holds digits, as ReadDateText
// does.
int Number(const std::wstring& text, size_t from, size_t count) {
  int value = 0;
  for (size_t i = from; i < from + count; ++i) value = value * 10 + (text[i] - L'0');
  return value;
}

// The date of a text in the date form; a null date for any other text.
QDate ReadDateText(const std::wstring& text) {
  if (text.size() != 10 || text[4] != L'-' || text[7] != L'-') return {};
  for (size_t i : {0, 1, 2, 3, 5, 6, 8, 9}) {
    if (!IsDigit(text[i])) return {};
  }
  // Digits in the right places can still name no real day: "2024-02-30" gives an invalid date, and
  // Show then falls back to today.
  return QDate(Number(text, 0, 4), Number(text, 5, 2), Number(text, 8, 2));
}

std::wstring TwoDigits(int value) { return (value < 10 ? L"0" : L"") + std::to_wstring(value); }

std::wstring DateText(const QDate& date) {
  return std::to_wstring(date.year()) + L"-" + TwoDigits(date.month()) + L"-" +
         TwoDigits(date.day());
}

QDate Today() {
  SYSTEMTIME now{};
  GetLocalTime(&now);
  return QDate(now.wYear, now.wMonth, now.wDay);
}

}  // namespace

// Hears its calendar close and its own loss of focus; the calendar taking
// the focus while open is neither.
class DateInPlaceWindow : public QDateEdit {
 public:
  DateInPlaceWindow(CDateTimeCtrlInPlace* editor, QWidget* parent)
      : QDateEdit(parent), m_editor(editor) {
    // The device's calendar speaks Chinese; the cell's form is fixed.
    setLocale(QLocale(QLocale::Chinese, QLocale::China));
    setCalendarPopup(true);
    setDisplayFormat("yyyy-MM-dd");
    // The calendar widget exists only once the popup is enabled, so this has to follow
    // setCalendarPopup.
    calendarWidget()->window()->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Show && property("rightAlignedDropDown").toBool()) {
      QWidget* calendar = calendarWidget()->window();
      // Lines up the right edges: an editor ending at x = 300 and a calendar 200 wide put the
      // calendar at x = 100.
      calendar->move(mapToGlobal(QPoint(width(), 0)).x() - calendar->width(), calendar->y());
    }
    if (event->type() == QEvent::Hide) m_editor->OnCalendarClosed();
    return false;
  }
  void focusOutEvent(QFocusEvent* event) override {
    QDateEdit::focusOutEvent(event);
    if (event->reason() != Qt::PopupFocusReason) m_editor->End();
  }

 private:
  CDateTimeCtrlInPlace* m_editor;
};

CDateTimeCtrlInPlace& CDateTimeCtrlInPlace::Shared() {
  if (!SharedObject()) SharedObject().reset(new CDateTimeCtrlInPlace);
  return *SharedObject();
}

CDateTimeCtrlInPlace* CDateTimeCtrlInPlace::Existing() { return SharedObject().get(); }

void CDateTimeCtrlInPlace::ForgetList(const CRichListCtrl* list) {
  CDateTimeCtrlInPlace* picker = SharedObject().get();
  if (!picker || picker->m_list != list) return;
  // With the list cleared first, an End reached during the deletion has no cell to write to.
  picker->m_list = nullptr;
  delete picker->m_window.data();
}

void CDateTimeCtrlInPlace::Show(DWORD style, const QRect& rect, CRichListCtrl* list, UINT, int row,
                                int column, const std::wstring& text) {
  m_row = row;
  m_column = column;
  m_closedUp = false;
  // The window is a child of the old list's viewport, so moving to another list means deleting it
  // and making a new one.
  if (m_window && m_list != list) ForgetList(m_list);
  m_list = list;
  if (!m_window) {
    m_window = new DateInPlaceWindow(this, list->viewport());
    m_window->setProperty("rightAlignedDropDown", bool(style & DTS_RIGHTALIGN));
    m_window->setFont(list->font());
  }
  const QDate date = ReadDateText(text);
  m_window->setDate(date.isValid() ? date : Today());
  m_window->setGeometry(rect);
  m_window->show();
  m_window->setFocus();
}

void CDateTimeCtrlInPlace::Hide() { End(); }

// The close request comes round after the calendar has given the focus
// back.
void CDateTimeCtrlInPlace::OnCalendarClosed() {
  m_closedUp = true;
  QMetaObject::invokeMethod(
      QCoreApplication::instance(),
      [window = m_window] {
        // The captured QPointer turns null if the window is deleted before this queued call runs,
        // and the shared object is looked up afresh for the same reason.
        if (window && SharedObject()) SharedObject()->End();
      },
      Qt::QueuedConnection);
}

void CDateTimeCtrlInPlace::End() {
  // The queued call and a loss of focus can both arrive for one edit; the first hides the window,
  // so the second stops here and the date is written once.
  if (!m_window || m_window->isHidden()) return;
  if (m_closedUp && m_list) WriteCellText(m_list, m_row, m_column, DateText(m_window->date()));
  m_window->hide();
}
