#pragma once
// The text box the rich list lays over a cell. One object for the program,
// made on first use; its window is made over the cell when needed and goes
// when the edit ends (focus lost). Every character typed is written into
// the cell at once; the end reports the text, or the text the cell had
// before when the edit was cancelled with Escape.
//
// With valid characters given, any other character beeps (the warning
// beep) and is dropped, and a paste whose text holds one pastes nothing.

#include <QLineEdit>
#include <QPointer>
#include <QRect>
#include <string>

#include "gdi/gdi_types.h"

class CRichListCtrl;

constexpr DWORD ES_AUTOVSCROLL = 0x40;
constexpr DWORD ES_AUTOHSCROLL = 0x80;
constexpr DWORD ES_NOHIDESEL = 0x100;  // keep the selection shown
constexpr DWORD kEditInPlaceStyle = ES_AUTOVSCROLL | ES_AUTOHSCROLL | ES_NOHIDESEL;

class CEditInPlace {
 public:
  static CEditInPlace& Shared();
  // The object and its window, if they exist.
  static void DestroyShared();
  ~CEditInPlace();

  // Sends the list WM_RICHLIST_EDITOROPEN: 0 while a window still exists,
  // which then only records the cell; else 1, and the window is made over
  // `rect`, showing `text` all selected, with the keyboard focus.
  void Show(DWORD style, const QRect& rect, CRichListCtrl* list, UINT id, int row, int column,
            const std::wstring& validChars, const std::wstring& text);

 private:
  friend class EditInPlaceWindow;

  enum class KeyUse { Dropped, NoCharacter, Typed };

  CEditInPlace() = default;
  // Looked at before the text box's own handling.
  KeyUse OnKey(const QKeyEvent* event);
  // Typed characters: the valid ones and a few controls; pasted ones: the
  // valid ones only.
  bool IsValid(char32_t character) const;
  bool IsListed(char32_t character) const;
  bool PasteAllowed() const;
  void WriteText();
  void OnFocusLost();

  QPointer<CRichListCtrl> m_list;
  QPointer<QLineEdit> m_window;
  int m_row = -1;
  int m_column = -1;
  bool m_cancelled = false;
  std::wstring m_validChars;  // empty: any character
  std::wstring m_initialText;
};
