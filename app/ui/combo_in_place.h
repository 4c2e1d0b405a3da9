#pragma once
// The choice list the rich list lays over a cell: a simple combo box, an
// edit line over an always-open list of the choices. One object for the
// program, made on first use. Every pick of a choice and every change of
// the edit text is written into the cell at once and reported to the list
// as the end of an edit (with the text the cell had before once Escape
// was pressed). The rich list closes the window on its next tap.

#include <QPointer>
#include <QRect>
#include <string>
#include <vector>

#include "gdi/gdi_types.h"

class CRichListCtrl;
class QKeyEvent;
class QLineEdit;
class QListWidget;
class QWidget;

constexpr DWORD CBS_SIMPLE = 0x1;  // the list always open under the edit line
constexpr DWORD CBS_AUTOHSCROLL = 0x40;
// Child, visible, border, simple combo, auto horizontal scroll (and two
// bits without a meaning here).
constexpr DWORD kComboInPlaceStyle = 0x508008C1;

class CComboInPlace {
 public:
  static CComboInPlace& Shared();
  // Null until first use.
  static CComboInPlace* Existing();
  // The object and its window, if they exist.
  static void DestroyShared();
  ~CComboInPlace();

  // Sends the list WM_RICHLIST_EDITOROPEN with 0 and, when it has no
  // window, with 1 and makes one over `rect` holding `choices`; then selects
  // the choice at `index` (-1 none). The initial text is that choice, or
  // `text` for -1.
  void Show(DWORD style, const QRect& rect, CRichListCtrl* list, UINT id, int row, int column,
            const std::vector<std::wstring>& choices, const std::wstring& text, int index);
  // Selects the choice equal to `text` without reporting it; its index, -1
  // when none is.
  int SelectString(const std::wstring& text);
  // Posts the window a close request.
  void Close();

  // Null while it has none.
  QWidget* GetWindow() const { return m_window; }
  QLineEdit* GetEdit() const;
  QListWidget* GetChoiceList() const;

 private:
  friend class ComboInPlaceWindow;

  CComboInPlace() = default;
  // The user's pick: written and reported.
  void Select(int index);
  void SelectQuietly(int index);
  void OnKey(const QKeyEvent* event);
  void Report(const std::wstring& text);

  QPointer<CRichListCtrl> m_list;
  QPointer<QWidget> m_window;
  int m_row = -1;
  int m_column = -1;
  bool m_cancelled = false;
  bool m_selecting = false;  // a selection of ours, not the user's
  std::wstring m_initialText;
  std::vector<std::wstring> m_choices;
};
