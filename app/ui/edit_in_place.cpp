/*
 * Edits the text of a list cell in a shared one-line window, filtering keys against a set of valid
 * characters. The window hands each key to OnKey, lets QLineEdit act on it unless it was dropped,
 * and after a typed character copies the text into the cell. Enter and Escape only move the focus
 * to the list; the loss of focus then reports the final text and posts the request to close.
 */
#include "ui/edit_in_place.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <algorithm>
#include <memory>

#include "device_sound.h"
#include "geo_message_box.h"
#include "ui/in_place_support.h"
#include "ui/rich_list_ctrl.h"
#include "win/window_messages.h"

namespace {

std::unique_ptr<CEditInPlace>& SharedObject() {
  static std::unique_ptr<CEditInPlace> shared;
  return shared;
}

// Characters that pass whatever the valid ones: backspace and the copy,
// paste and cut controls.
constexpr char32_t kAlwaysTyped[] = {8, 3, 22, 24};

// The character a key types; 0 for a key that types none.
char32_t CharacterOf(const QKeyEvent* event) {
  // The shortcuts are mapped to the control codes that kAlwaysTyped and the paste test in OnKey
  // look for.
  if (event->matches(QKeySequence::Copy)) return 3;
  if (event->matches(QKeySequence::Paste)) return 22;
  if (event->matches(QKeySequence::Cut)) return 24;
  const QString text = event->text();
  if (text.isEmpty() || text[0] == QChar(0x7F)) return 0;  // the delete key types none
  return text.toUcs4().value(0);
}

}  // namespace

class EditInPlaceWindow : public QLineEdit {
 public:
  // Text comes in by keys only, so every paste meets the valid characters:
  // no context menu, no drops.
  EditInPlaceWindow(CEditInPlace* editor, QWidget* parent) : QLineEdit(parent), m_editor(editor) {
    setContextMenuPolicy(Qt::NoContextMenu);
    setAcceptDrops(false);
  }

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    const CEditInPlace::KeyUse use = m_editor->OnKey(event);
    if (use == CEditInPlace::KeyUse::Dropped) return;
    // QLineEdit acts first, so WriteText sees the text with the new character in it. Keys without
    // a character, such as the arrows and delete, get here too but cause no write.
    QLineEdit::keyPressEvent(event);
    if (use == CEditInPlace::KeyUse::Typed) m_editor->WriteText();
  }
  void focusOutEvent(QFocusEvent* event) override {
    QLineEdit::focusOutEvent(event);
    // A popup takes the focus for a moment; the edit goes on.
    if (event->reason() != Qt::PopupFocusReason) m_editor->OnFocusLost();
  }

 private:
  CEditInPlace* m_editor;
};

CEditInPlace& CEditInPlace::Shared() {
  if (!SharedObject()) SharedObject().reset(new CEditInPlace);
  return *SharedObject();
}

void CEditInPlace::DestroyShared() { SharedObject().reset(); }

// The window may still hold the focus: with the list forgotten first, its
// end reports nothing.
CEditInPlace::~CEditInPlace() {
  m_list = nullptr;
  delete m_window.data();
}

void CEditInPlace::Show(DWORD style, const QRect& rect, CRichListCtrl* list, UINT, int row,
                        int column, const std::wstring& validChars, const std::wstring& text) {
  m_row = row;
  m_column = column;
  m_validChars = validChars;
  m_initialText = text;
  m_cancelled = false;
  if (m_window) {
    SendMessage(list->GetSafeHwnd(), WM_RICHLIST_EDITOROPEN, 0, 0);
    return;
  }
  m_list = list;
  SendMessage(list->GetSafeHwnd(), WM_RICHLIST_EDITOROPEN, 0, 1);
  auto* window = new EditInPlaceWindow(this, list->viewport());
  m_window = window;
  window->setProperty("autoHScroll", bool(style & ES_AUTOHSCROLL));
  window->setProperty("autoVScroll", bool(style & ES_AUTOVSCROLL));
  window->setProperty("keepSelection", bool(style & ES_NOHIDESEL));
  window->setFont(list->font());
  window->setGeometry(rect);
  window->setText(QString::fromStdWString(text));
  window->selectAll();
  window->show();
  window->setFocus();
}

CEditInPlace::KeyUse CEditInPlace::OnKey(const QKeyEvent* event) {
  // Has to be set before the focus moves, because OnFocusLost reads it to choose between the
  // initial and the edited text.
  if (event->key() == Qt::Key_Escape) m_cancelled = true;
  if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Return ||
      event->key() == Qt::Key_Enter) {
    if (m_list) m_list->setFocus();
    return KeyUse::Dropped;
  }
  const char32_t character = CharacterOf(event);
  if (character == 0) return KeyUse::NoCharacter;
  // With "0123456789" as the valid characters, 5 passes, a letter beeps and is dropped, and paste
  // (22) passes here but must still satisfy PasteAllowed.
  if (!IsValid(character)) {
    MessageBeep(MB_ICONEXCLAMATION);
    return KeyUse::Dropped;
  }
  if (character == 22 && !PasteAllowed()) return KeyUse::Dropped;
  return KeyUse::Typed;
}

bool CEditInPlace::IsValid(char32_t character) const {
  if (m_validChars.empty()) return true;
  return std::find(std::begin(kAlwaysTyped), std::end(kAlwaysTyped), character) !=
             std::end(kAlwaysTyped) ||
         IsListed(character);
}

bool CEditInPlace::IsListed(char32_t character) const {
  return m_validChars.find(wchar_t(character)) != std::wstring::npos;
}

bool CEditInPlace::PasteAllowed() const {
  if (m_validChars.empty()) return true;
  const std::u32string text = QGuiApplication::clipboard()->text().toStdU32String();
  // An empty clipboard would satisfy all_of, so it is refused separately.
  if (text.empty()) return false;
  // The paste is taken whole or not at all: with digits valid, "125" goes in and "12 m" is
  // refused. IsListed is used instead of IsValid so that control characters in the clipboard do
  // not pass.
  return std::all_of(text.begin(), text.end(), [this](char32_t c) { return IsListed(c); });
}

void CEditInPlace::WriteText() {
  if (m_list) WriteCellText(m_list, m_row, m_column, m_window->text().toStdWString());
}

void CEditInPlace::OnFocusLost() {
  if (!m_list) return;
  // After Escape the cell may already hold typed characters from WriteText, so the initial text is
  // reported: "12" edited to "129" and cancelled reports "12".
  const std::wstring text = m_cancelled ? m_initialText : m_window->text().toStdWString();
  SendEndLabelEdit(m_list, m_row, m_column, text);
  PostCloseRequest(m_window);
}
