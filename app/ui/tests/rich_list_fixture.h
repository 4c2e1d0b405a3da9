#pragma once
// A rich list with four columns of 70 pixels in a parent window that
// answers the list's messages: it hands out its choices, keeps a copy of
// every reported edit (the record lives only during the call) and the rows
// of the key reports. The window is active, so the editors take the focus.

#include <QApplication>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <string>
#include <vector>

#include "ui/list_view_types.h"
#include "ui/rich_list_ctrl.h"
#include "win/window_messages.h"
#include "win/window_messages_qt.h"

struct ReportedEdit {
  WPARAM listId;
  int row;
  int column;
  std::wstring text;
  bool operator==(const ReportedEdit&) const = default;
};

class RichListParent : public QWidget, public CWindowMessages {
 public:
  std::vector<std::wstring> choices;
  std::vector<WPARAM> choiceRequests;  // the rows asked about
  std::vector<ReportedEdit> edits;
  std::vector<WPARAM> keyMoves;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_RICHLIST_GETCHOICES) {
      choiceRequests.push_back(wParam);
      *reinterpret_cast<std::vector<std::wstring>*>(lParam) = choices;
    } else if (message == WM_RICHLIST_ENDEDIT) {
      const auto& item = reinterpret_cast<const NMLVDISPINFO*>(lParam)->item;
      edits.push_back(
          {wParam, item.iItem, item.iSubItem, std::wstring(item.pszText, size_t(item.cchTextMax))});
    } else if (message == WM_RICHLIST_KEYMOVE) {
      keyMoves.push_back(wParam);
    }
    return 0;
  }
};

// Which editor lies open over the list.
enum class Editor { None, Text, Choice, Date };

struct RichListFixture {
  static constexpr int kListId = 1111;

  explicit RichListFixture(int rows = 3, bool editLabels = true) {
    parent.resize(480, 640);
    list = new CRichListCtrl(&parent);
    list->setObjectName(QString::number(kListId));
    list->setGeometry(0, 0, 480, 300);
    if (editLabels) list->ModifyStyle(0, LVS_EDITLABELS);
    const wchar_t* headings[] = {L"图层名称", L"类型", L"日期", L"备注"};
    for (int c = 0; c < 4; ++c) list->InsertColumn(c, headings[c], LVCFMT_LEFT, 70);
    const wchar_t* names[] = {L"道路", L"河流", L"电杆", L"房屋", L"井盖"};
    for (int r = 0; r < rows; ++r) {
      list->InsertItem(r, names[r % 5]);
      list->SetItemText(r, 1, L"线");
      list->SetItemText(r, 2, L"2016-06-01");
      list->SetItemText(r, 3, L"");
    }
    parent.show();
    QApplication::setActiveWindow(&parent);
    (void)QTest::qWaitForWindowActive(&parent);
  }

  QRect Cell(int row, int column) const {
    return list->visualRect(list->model()->index(row, column));
  }
  void Tap(int row, int column) { TapAt(Cell(row, column).center()); }
  void TapAt(QPoint at) { QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at); }
  std::wstring Text(int row, int column) const { return list->GetItemText(row, column); }

  // The editor window shown over the list's rows.
  Editor Open() const {
    for (QWidget* child : list->viewport()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
      if (child->isHidden()) continue;
      if (qobject_cast<QDateEdit*>(child)) return Editor::Date;
      if (child->findChild<QListWidget*>()) return Editor::Choice;
      if (qobject_cast<QLineEdit*>(child)) return Editor::Text;
    }
    return Editor::None;
  }
  QLineEdit* TextBox() const {
    return list->viewport()->findChild<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly);
  }

  RichListParent parent;
  CRichListCtrl* list;
};

// Types each character as a key press carrying it, as an input method
// delivers Chinese text.
inline void Type(QWidget* widget, const QString& text) {
  for (const QChar c : text) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
    QApplication::sendEvent(widget, &press);
  }
}

// Lets the posted close requests come round.
inline void ProcessPosted() {
  for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
}
