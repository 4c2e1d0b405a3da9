/*
 * Keeps one shared editor object whose window lays an edit line and a choice list over a cell.
 * Show records the cell and creates the window if there is none; after that, a picked row reaches
 * Select and typed text reaches Report, which writes the cell and then tells the list that an edit
 * ended. Selections made by the code go through SelectQuietly, whose m_selecting flag keeps them
 * from being reported. The window can vanish on its own, for instance with the list's viewport, so
 * m_window and m_list are QPointers and are tested before use.
 */
#include "ui/combo_in_place.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>

#include "ui/in_place_support.h"
#include "ui/rich_list_ctrl.h"
#include "win/window_messages.h"

namespace {

std::unique_ptr<CComboInPlace>& SharedObject() {
  static std::unique_ptr<CComboInPlace> shared;
  return shared;
}

}  // namespace

// The edit line, one row high, over the list of choices. Escape and Enter
// are seen before the line and the list handle them.
class ComboInPlaceWindow : public QWidget {
 public:
  ComboInPlaceWindow(CComboInPlace* editor, QWidget* parent, int editHeight)
      : QWidget(parent), m_editor(editor), m_edit(new QLineEdit), m_choices(new QListWidget) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_edit->setFixedHeight(editHeight);
    // The line and the list are created without a parent; adding them to the installed layout
    // makes this window own them.
    layout->addWidget(m_edit);
    layout->addWidget(m_choices);
    setFocusProxy(m_edit);
    m_edit->installEventFilter(this);
    m_choices->installEventFilter(this);
    // This signal also fires for selections made in code and gives -1 when no row is current, so
    // both cases are filtered out.
    connect(m_choices, &QListWidget::currentRowChanged, this, [this](int row) {
      if (row >= 0 && !m_editor->m_selecting) m_editor->Select(row);
    });
    // textEdited fires for the user's typing but not for setText, so filling the line from a
    // choice does not report twice.
    connect(m_edit, &QLineEdit::textEdited, this,
            [this](const QString& text) { m_editor->Report(text.toStdWString()); });
  }
  QLineEdit* Edit() const { return m_edit; }
  QListWidget* Choices() const { return m_choices; }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_Escape && key->key() != Qt::Key_Return &&
        key->key() != Qt::Key_Enter) {
      return false;
    }
    m_editor->OnKey(key);
    // Returning true swallows the key, so neither the line nor the list acts on it.
    return true;
  }

 private:
  CComboInPlace* m_editor;
  QLineEdit* m_edit;
  QListWidget* m_choices;
};

CComboInPlace& CComboInPlace::Shared() {
  // The constructor is private, so std::make_unique could not call it; this member can.
  if (!SharedObject()) SharedObject().reset(new CComboInPlace);
  return *SharedObject();
}

CComboInPlace* CComboInPlace::Existing() { return SharedObject().get(); }

void CComboInPlace::DestroyShared() { SharedObject().reset(); }

CComboInPlace::~CComboInPlace() {
  // With the list cleared first, Report and OnKey do nothing should deleting the window call back
  // into this object.
  m_list = nullptr;
  delete m_window.data();
}

QLineEdit* CComboInPlace::GetEdit() const {
  // The cast holds because Show is the only place that sets m_window, always to a
  // ComboInPlaceWindow.
  return m_window ? static_cast<ComboInPlaceWindow*>(m_window.data())->Edit() : nullptr;
}

QListWidget* CComboInPlace::GetChoiceList() const {
  return m_window ? static_cast<ComboInPlaceWindow*>(m_window.data())->Choices() : nullptr;
}

void CComboInPlace::Show(DWORD style, const QRect& rect, CRichListCtrl* list, UINT, int row,
                         int column, const std::vector<std::wstring>& choices,
                         const std::wstring& text, int index) {
  m_row = row;
  m_column = column;
  m_cancelled = false;
  m_choices = choices;
  // An index outside the choices, such as -1 or 3 for three choices, falls back to `text`. The
  // index >= 0 test comes first because -1 would turn into a huge size_t.
  m_initialText = index >= 0 && size_t(index) < choices.size() ? choices[size_t(index)] : text;
  SendMessage(list->GetSafeHwnd(), WM_RICHLIST_EDITOROPEN, 0, 0);
  if (!m_window) {
    SendMessage(list->GetSafeHwnd(), WM_RICHLIST_EDITOROPEN, 0, 1);
    m_list = list;
    auto* window = new ComboInPlaceWindow(this, list->viewport(), list->rowHeight(row));
    m_window = window;
    window->setProperty("alwaysOpenList", bool(style & CBS_SIMPLE));
    window->setProperty("autoHScroll", bool(style & CBS_AUTOHSCROLL));
    window->setFont(list->font());
    window->setGeometry(rect);
    window->show();
    window->setFocus();
    window->Choices()->clear();
    for (const std::wstring& choice : choices) {
      window->Choices()->addItem(QString::fromStdWString(choice));
    }
  }
  // This has to follow the filling of the list, since an index beyond its count is ignored.
  // Opening the editor thus shows the choice without writing to the cell.
  SelectQuietly(index);
}

int CComboInPlace::SelectString(const std::wstring& text) {
  // Of several equal choices the first is taken.
  const auto found = std::find(m_choices.begin(), m_choices.end(), text);
  if (found == m_choices.end() || !m_window) return -1;
  const int index = int(found - m_choices.begin());
  SelectQuietly(index);
  return index;
}

void CComboInPlace::SelectQuietly(int index) {
  QListWidget* choices = GetChoiceList();
  if (!choices || index < 0 || index >= choices->count()) return;
  // setCurrentRow emits currentRowChanged at once, so the flag must be up before the call and down
  // again afterwards, or the user's later picks would be ignored.
  m_selecting = true;
  choices->setCurrentRow(index);
  GetEdit()->setText(choices->item(index)->text());
  m_selecting = false;
}

void CComboInPlace::Close() { PostCloseRequest(m_window); }

void CComboInPlace::Select(int index) {
  const QString choice = GetChoiceList()->item(index)->text();
  GetEdit()->setText(choice);
  // The setText above emits no textEdited, so the pick has to be reported here.
  Report(choice.toStdWString());
}

void CComboInPlace::OnKey(const QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) m_cancelled = true;
  // Enter and Escape both hand the focus back to the list without closing the window; Escape also
  // changes what later reports carry.
  if (m_list) m_list->setFocus();
}

void CComboInPlace::Report(const std::wstring& text) {
  if (!m_list) return;
  // The cell is written before the list hears of the end of the edit, so its handler finds the new
  // text in place.
  WriteCellText(m_list, m_row, m_column, text);
  SendEndLabelEdit(m_list, m_row, m_column, m_cancelled ? m_initialText : text);
}
