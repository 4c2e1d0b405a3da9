#pragma once
// The popup-menu service: one popup of a menu resource opens with one of
// its corners at a screen point and answers the command chosen, 0 when it
// was dismissed; the caller runs the command, as a tracked popup hands it
// to its owner. Items show their check marks as the caller sets them.
//
// In test mode no popup waits for the stylus: it is shown, recorded and
// answered from the script, then closed.

#include <QPoint>
#include <QRect>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "gdi/gdi_types.h"
#include "ui/menu_resource.h"

class QMenu;
class QWidget;

struct PopupItem {
  UINT id;
  std::wstring text;
  bool checked;
  bool enabled = true;  // a disabled item shows grey and cannot be chosen
  bool operator==(const PopupItem&) const = default;
};

// Which corner of the popup lies at the point.
enum class PopupAlign { LeftTop, LeftBottom, RightTop, RightBottom };

class CPopupMenu {
 public:
  // Popup `index` of `menu`; empty when the menu has no such popup.
  CPopupMenu(const MenuResource& menu, size_t index);

  void CheckItem(UINT id, bool checked);
  void EnableItem(UINT id, bool enabled);
  // Every item enabled and checked as the table's rules decide in `state`.
  void ShowStates(const CommandTable& table, const CommandState& state);
  const std::vector<PopupItem>& Items() const { return m_items; }

  // Shows the popup over `owner` with its `align` corner at `at` (screen
  // coordinates) and waits for the choice: the command id, 0 for none. An
  // empty popup answers 0 without showing. UI thread.
  UINT Track(QWidget* owner, QPoint at, PopupAlign align) const;

 private:
  std::vector<PopupItem> m_items;
};

// Test mode. Each popup takes the oldest scripted answer: the command of
// that id when the popup shows it enabled, else nothing (0 scripts a
// dismissal).
// A popup without a scripted answer is dismissed.
void ScriptPopupChoice(UINT id);

struct ShownPopup {
  std::vector<PopupItem> items;
  QRect geometry;  // on the screen
};
// The popups shown, oldest first.
const std::vector<ShownPopup>& ShownPopups();

// Called with each popup while it is shown (pictures of it).
using PopupWatcher = std::function<void(QMenu& menu)>;
void WatchPopups(PopupWatcher watcher);

void ClearPopupScript();  // answers, record and watcher
