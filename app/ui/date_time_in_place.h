#pragma once
// The date picker the rich list lays over a date cell. One object for the
// program, made on first use; its window is kept and hidden between edits.
// It opens on the cell's date, or on today's local date when the cell
// does not hold one in the date form (four digits, hyphen, two digits,
// hyphen, two digits). The picked date is written into the cell only when
// the calendar was opened and closed again; the edit's end is not
// reported to the list's parent.

#include <QDateEdit>
#include <QPointer>
#include <QRect>
#include <string>

#include "gdi/gdi_types.h"

class CRichListCtrl;

// The drop-down calendar aligned to the picker's right edge.
constexpr DWORD DTS_RIGHTALIGN = 0x20;
constexpr DWORD kDateTimeInPlaceStyle = DTS_RIGHTALIGN;

class CDateTimeCtrlInPlace {
 public:
  static CDateTimeCtrlInPlace& Shared();
  // Null until first use.
  static CDateTimeCtrlInPlace* Existing();
  // A list going away: the picker forgets it and drops its window when it
  // lies on that list.
  static void ForgetList(const CRichListCtrl* list);

  // Makes the window when there is none, sets its date from `text`, moves
  // it over `rect`, shows it and gives it the keyboard focus.
  void Show(DWORD style, const QRect& rect, CRichListCtrl* list, UINT id, int row, int column,
            const std::wstring& text);
  // Ends the edit as a loss of focus does.
  void Hide();

  // Null while it has none.
  QDateEdit* GetWindow() const { return m_window; }

 private:
  friend class DateInPlaceWindow;

  CDateTimeCtrlInPlace() = default;
  void OnCalendarClosed();
  // Writes the date when the calendar closed up, then hides.
  void End();

  QPointer<CRichListCtrl> m_list;
  QPointer<QDateEdit> m_window;
  bool m_closedUp = false;
  int m_row = -1;
  int m_column = -1;
};
