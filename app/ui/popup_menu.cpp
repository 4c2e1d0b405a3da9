/*
 * Shows a popup menu from a list of items and returns the chosen command id, or 0 for none.
 * Callers fill a CPopupMenu from a menu resource, set the marks and enabled states, then call
 * Track, which builds a fresh QMenu for that one showing. In test mode the menu really opens, but
 * the choice comes from a queue of scripted ids.
 */
#include "ui/popup_menu.h"

#include <QAction>
#include <QMenu>
#include <algorithm>
#include <deque>
#include <memory>

#include "ui/screen_metrics.h"
#include "ui/ui_services.h"

namespace {

// Test mode's script and record.
std::deque<UINT> g_answers;
std::vector<ShownPopup> g_shown;
PopupWatcher g_watcher;

// Gives the corner Qt needs from the corner the caller anchors: for a menu of 80 x 120 at (100,
// 300), LeftBottom gives (100, 180) and RightBottom (20, 180).
QPoint TopLeftFor(QPoint at, QSize size, PopupAlign align) {
  switch (align) {
    case PopupAlign::LeftTop:
      return at;
    case PopupAlign::LeftBottom:
      return at - QPoint(0, size.height());
    case PopupAlign::RightTop:
      return at - QPoint(size.width(), 0);
    case PopupAlign::RightBottom:
      return at - QPoint(size.width(), size.height());
  }
  return at;
}

std::unique_ptr<QMenu> BuildMenu(QWidget* owner, const std::vector<PopupItem>& items) {
  auto menu = std::make_unique<QMenu>(owner);
  menu->setFont(DialogFont());
  for (const PopupItem& item : items) {
    QAction* action = menu->addAction(QString::fromStdWString(item.text));
    action->setData(item.id);
    action->setObjectName(QString::number(item.id));
    // Only a checked item shows the mark's column, as the handheld draws it.
    action->setCheckable(item.checked);
    // Must follow setCheckable, since an action that is not checkable ignores setChecked.
    action->setChecked(item.checked);
    action->setEnabled(item.enabled);
  }
  return menu;
}

UINT ScriptedChoice(QMenu& menu, const std::vector<PopupItem>& items) {
  g_shown.push_back({items, menu.geometry()});
  // The watcher runs before the queue is read, so it can still queue the answer for this very
  // menu.
  if (g_watcher) g_watcher(menu);
  UINT answer = 0;
  if (!g_answers.empty()) {
    answer = g_answers.front();
    g_answers.pop_front();
  }
  // An id that is not in the menu, or is disabled there, counts as no choice, as a user could not
  // have picked it. The answer has left the queue all the same.
  const bool shown = std::any_of(items.begin(), items.end(), [answer](const PopupItem& item) {
    return item.id == answer && item.enabled;
  });
  return shown ? answer : 0;
}

}  // namespace

CPopupMenu::CPopupMenu(const MenuResource& menu, size_t index) {
  // An index past the last popup leaves the menu empty, and Track then returns 0 without showing
  // anything.
  if (index >= menu.popups.size()) return;
  for (const MenuCommand& command : menu.popups[index].commands)
    m_items.push_back({command.id, command.text, false});
}

void CPopupMenu::CheckItem(UINT id, bool checked) {
  for (PopupItem& item : m_items)
    if (item.id == id) item.checked = checked;
}

void CPopupMenu::EnableItem(UINT id, bool enabled) {
  for (PopupItem& item : m_items)
    if (item.id == id) item.enabled = enabled;
}

// Overwrites both states of every item, so CheckItem and EnableItem have a lasting effect only
// when called afterwards.
void CPopupMenu::ShowStates(const CommandTable& table, const CommandState& state) {
  for (PopupItem& item : m_items) {
    item.enabled = table.IsEnabled(item.id, state);
    item.checked = table.IsChecked(item.id, state);
  }
}

UINT CPopupMenu::Track(QWidget* owner, QPoint at, PopupAlign align) const {
  if (m_items.empty()) return 0;
  // Owned here although it has a Qt parent: deleting the menu on return also removes it from the
  // owner's children.
  const std::unique_ptr<QMenu> menu = BuildMenu(owner, m_items);
  // The size hint stands in for the size, because the menu has not been shown yet.
  const QPoint topLeft = TopLeftFor(at, menu->sizeHint(), align);
  if (!IsUiTestMode()) {
    // exec() returns null when the menu is dismissed without a choice.
    const QAction* chosen = menu->exec(topLeft);
    return chosen ? chosen->data().toUInt() : 0;
  }
  // popup() returns at once, unlike exec(), so the script can run while the menu is open.
  menu->popup(topLeft);
  const UINT answer = ScriptedChoice(*menu, m_items);
  menu->close();
  return answer;
}

void ScriptPopupChoice(UINT id) { g_answers.push_back(id); }

const std::vector<ShownPopup>& ShownPopups() { return g_shown; }

void WatchPopups(PopupWatcher watcher) { g_watcher = std::move(watcher); }

// Also drops the watcher, so that it does not see the menus of a later test.
void ClearPopupScript() {
  g_answers.clear();
  g_shown.clear();
  g_watcher = nullptr;
}
