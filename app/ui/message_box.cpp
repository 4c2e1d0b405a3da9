/*
 * Shows message boxes, or plays them from a script in test mode. Both entry paths pack their
 * arguments into a record and end in Show, which picks the real or the scripted box. Calls from
 * other threads and posted boxes travel through the application object's event queue, so the
 * script and the record are touched on the UI thread only.
 */
#include "ui/message_box.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QThread>
#include <deque>
#include <span>
#include <string>

#include "ui/framed_message_box.h"
#include "ui/ui_services.h"

namespace {

struct BoxButton {
  int answer;
  const char* text;
  QMessageBox::ButtonRole role;
};

constexpr BoxButton kOk{IDOK, "确定", QMessageBox::AcceptRole};
constexpr BoxButton kCancel{IDCANCEL, "取消", QMessageBox::RejectRole};
constexpr BoxButton kYes{IDYES, "是", QMessageBox::YesRole};
constexpr BoxButton kNo{IDNO, "否", QMessageBox::NoRole};

// The order within these sets matters: the first button is the scripted answer when the queue is
// empty.
constexpr BoxButton kOkButtons[] = {kOk};
constexpr BoxButton kOkCancelButtons[] = {kOk, kCancel};
constexpr BoxButton kYesNoCancelButtons[] = {kYes, kNo, kCancel};
constexpr BoxButton kYesNoButtons[] = {kYes, kNo};

std::span<const BoxButton> ButtonsOf(UINT type) {
  // The mask drops the icon and other flags: MB_YESNO | MB_ICONQUESTION is 0x24, which leaves 0x4,
  // MB_YESNO.
  switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL:
      return kOkCancelButtons;
    case MB_YESNOCANCEL:
      return kYesNoCancelButtons;
    case MB_YESNO:
      return kYesNoButtons;
    default:
      return kOkButtons;
  }
}

QMessageBox::Icon IconOf(UINT type) {
  switch (type & MB_ICONMASK) {
    case MB_ICONHAND:
      return QMessageBox::Critical;
    case MB_ICONQUESTION:
      return QMessageBox::Question;
    case MB_ICONEXCLAMATION:
      return QMessageBox::Warning;
    case MB_ICONINFORMATION:
      return QMessageBox::Information;
    default:
      return QMessageBox::NoIcon;
  }
}

// Test mode's script and record; the UI thread alone uses them.
std::deque<int> g_answers;
std::vector<Geo_MessageBoxRecord> g_shown;

// The box is recorded before it is answered. A queued answer is returned as it stands, without
// being matched against the box's buttons.
int ShowScripted(const Geo_MessageBoxRecord& box) {
  g_shown.push_back(box);
  if (g_answers.empty()) {
    return ButtonsOf(box.type).front().answer;
  }
  const int answer = g_answers.front();
  g_answers.pop_front();
  return answer;
}

int ShowReal(QWidget* owner, const Geo_MessageBoxRecord& box) {
  CFramedMessageBox dialog(IconOf(box.type), QString::fromStdWString(box.caption),
                           QString::fromStdWString(box.text), owner);
  if (box.type & MB_TOPMOST) {
    // Set before exec(), since changing a window flag hides a widget that is already shown.
    dialog.setWindowFlag(Qt::WindowStaysOnTopHint);
  }
  // Pairs each created button with its answer, because exec() does not return our ids for custom
  // buttons.
  std::vector<std::pair<QAbstractButton*, int>> answers;
  for (const BoxButton& button : ButtonsOf(box.type)) {
    answers.emplace_back(dialog.addButton(QString::fromUtf8(button.text), button.role),
                         button.answer);
  }
  dialog.exec();
  for (const auto& [button, answer] : answers) {
    if (button == dialog.clickedButton()) {
      return answer;
    }
  }
  // Reached when the box ended without one of these buttons being clicked.
  return IDCANCEL;
}

int Show(QWidget* owner, const Geo_MessageBoxRecord& box) {
  return IsUiTestMode() ? ShowScripted(box) : ShowReal(owner, box);
}

bool OnUiThread() { return QThread::currentThread() == QCoreApplication::instance()->thread(); }

}  // namespace

int MessageBox(QWidget* owner, const wchar_t* text, const wchar_t* caption, UINT type) {
  const Geo_MessageBoxRecord box{text ? text : L"", caption ? caption : kProgramCaption, type};
  if (!OnUiThread()) {
    // The lambda carries the record by value, as the caller has gone on by the time it runs. In
    // test mode such a box still takes an answer from the queue, and that answer is dropped.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [box] { Show(nullptr, box); }, Qt::QueuedConnection);
    return IDOK;
  }
  return Show(owner, box);
}

int AfxMessageBox(const wchar_t* text, UINT type) {
  return MessageBox(nullptr, text, kProgramCaption, type);
}

// Queued even when called on the UI thread, so the box never opens inside the caller.
void PostMessageBox(QWidget* owner, const wchar_t* text, const wchar_t* caption, UINT type,
                    std::function<void(int)> answered) {
  const Geo_MessageBoxRecord box{text ? text : L"", caption ? caption : kProgramCaption, type};
  // Remembered separately because a null guard alone cannot tell a box asked for without an owner
  // from one whose owner has been destroyed.
  const bool owned = owner != nullptr;
  QMetaObject::invokeMethod(
      QCoreApplication::instance(),
      [box, owned, guard = QPointer<QWidget>(owner), answered = std::move(answered)] {
        if (owned && !guard) return;
        const int answer = Show(guard, box);
        // Checked again because the owner may be destroyed while the modal box runs its event
        // loop.
        if (answered && (!owned || guard)) answered(answer);
      },
      Qt::QueuedConnection);
}

void QueueMessageBoxAnswer(int answer) { g_answers.push_back(answer); }

// A reference to the live record: later boxes appear in it and ClearMessageBoxScript empties it.
const std::vector<Geo_MessageBoxRecord>& ShownMessageBoxes() { return g_shown; }

void ClearMessageBoxScript() {
  g_answers.clear();
  g_shown.clear();
}
