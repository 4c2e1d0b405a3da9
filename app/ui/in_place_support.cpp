#include "ui/in_place_support.h"

#include <QCoreApplication>
#include <QPointer>

#include "ui/owner_drawn.h"
#include "ui/rich_list_ctrl.h"
#include "win/window_messages.h"

void WriteCellText(CRichListCtrl* list, int row, int column, const std::wstring& text) {
  list->ClearSkipNextText();
  list->SetItemText(row, column, text.c_str());
}

void SendEndLabelEdit(CRichListCtrl* list, int row, int column, const std::wstring& text) {
  const NMLVDISPINFO info{{list->GetSafeHwnd(), UINT(ControlIdOf(list)), LVN_ENDLABELEDIT},
                          {LVIF_TEXT, row, column, text.c_str(), int(text.size())}};
  SendMessage(list->GetSafeHwnd(), WM_NOTIFY, 0, LPARAM(&info));
}

// Deleted from the application's queue, not from the window's own event, so
// a window may ask for its end from inside its own handlers.
void PostCloseRequest(QWidget* window) {
  QMetaObject::invokeMethod(
      QCoreApplication::instance(), [window = QPointer<QWidget>(window)] { delete window.data(); },
      Qt::QueuedConnection);
}
