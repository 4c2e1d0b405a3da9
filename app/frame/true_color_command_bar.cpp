/*
 * Keeps a tool bar's buttons as pairs of an action and an image index, next to the normal and hot
 * pictures those indexes point into. Buttons and pictures may arrive in either order: a new button
 * is drawn from what is loaded, and new pictures redraw the buttons already there. The command id
 * in the action's data is the key for lookups. Separators stay out of the button list, so
 * positions in it count real buttons only. A drop-down button also gets a child widget that paints
 * its arrow, placed by the same rectangle function that callers can use.
 */
#include "frame/true_color_command_bar.h"

#include <QAction>
#include <QActionEvent>
#include <QIcon>
#include <QLayout>
#include <QPainter>
#include <QStyle>
#include <QToolButton>
#include <algorithm>

#include "frame/button_strip.h"
#include "ui/screen_metrics.h"

namespace {

// The arrow drawn over a drop-down button's strip: a separating line down
// its left edge and a triangle pointing down in its middle. It lets every
// tap through to the button.
class DropDownMark : public QWidget {
 public:
  // The mark is a child of the button, so Qt deletes it with the button. It watches the button's
  // events to keep up with later resizes and takes its first position at once.
  explicit DropDownMark(QToolButton* button) : QWidget(button) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    button->installEventFilter(this);
    Follow();
  }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Resize) Follow();
    // Returning false leaves the event to the button, which still has to handle its own resize.
    return false;
  }
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    const QColor ink(0x40, 0x40, 0x40);
    painter.fillRect(0, height() / 6, 1, height() - height() / 3, QColor(0x90, 0x90, 0x90));
    // Half as high as wide, a third of the strip's width across.
    const qreal half = width() / 3.0, tall = half;
    // In a strip 12 wide, half and tall are both 4, so the triangle is 8 across and 4 down,
    // centred at x 6.5. The extra half pixel moves it away from the line on the left edge.
    const QPointF middle(width() / 2.0 + 0.5, height() / 2.0);
    const QPointF corners[] = {{middle.x() - half, middle.y() - tall / 2},
                               {middle.x() + half, middle.y() - tall / 2},
                               {middle.x(), middle.y() + tall / 2}};
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(ink);
    painter.drawPolygon(corners, 3);
  }

 private:
  void Follow() {
    // The cast holds because the constructor accepts only a tool button as parent.
    setGeometry(CTrueColorCommandBar::DropDownArrowRect(static_cast<QToolButton*>(parent())));
  }
};

int ArrowWidth() { return CTrueColorCommandBar::kArrowWidth * AssumedScreenScale(); }

}  // namespace

CTrueColorCommandBar::CTrueColorCommandBar(QWidget* parent) : QToolBar(parent) {
  setMovable(false);
  setFloatable(false);
  // The handheld's bars set their buttons edge to edge.
  setContentsMargins(0, 0, 0, 0);
  layout()->setSpacing(0);
}

void CTrueColorCommandBar::SetBackground(const QPixmap& picture) {
  m_background = picture;
  update();
}

void CTrueColorCommandBar::actionEvent(QActionEvent* event) {
  // The base class creates the button's widget here, so it must run before widgetForAction can
  // find one to style.
  QToolBar::actionEvent(event);
  // A button as large as its image and a thin edge, not the style's padding.
  if (event->type() == QEvent::ActionAdded && !event->action()->isSeparator())
    if (auto* button = qobject_cast<QToolButton*>(widgetForAction(event->action())))
      button->setStyleSheet(
          QStringLiteral("QToolButton { padding: 0px; border: 1px solid transparent; }"
                         "QToolButton:pressed, QToolButton:checked { border-color: #606060; }"
                         "QToolButton[popupMode=\"1\"] { padding-right: %1px; }"
                         "QToolButton::menu-button { border: none; width: %1px; }")
              .arg(ArrowWidth()));
}

void CTrueColorCommandBar::paintEvent(QPaintEvent* event) {
  if (m_background.isNull()) {
    QToolBar::paintEvent(event);
    return;
  }
  // The style's panel is left out on this path. The buttons are child widgets and paint themselves
  // on top afterwards.
  QPainter painter(this);
  painter.drawTiledPixmap(rect(), m_background);
}

void CTrueColorCommandBar::AddButtons(const std::vector<BarButton>& buttons) {
  for (const BarButton& b : buttons) {
    if (b.command == 0) {
      addSeparator();
      continue;
    }
    QAction* action = addAction(QString());
    action->setData(b.command);
    if (b.dropDown) {
      // addAction has already run actionEvent by now, so the button exists and has its style
      // sheet.
      auto* tool = static_cast<QToolButton*>(widgetForAction(action));
      // Must come before the mark is created, since DropDownArrowRect is empty for a button in any
      // other popup mode.
      tool->setPopupMode(QToolButton::MenuButtonPopup);
      // The style sheet's rules for drop-down buttons take effect now.
      tool->style()->unpolish(tool);
      // The sheet was first applied while the popup mode had its default value, so without
      // polishing again the popupMode rule would not match and the picture would lose its room
      // beside the arrow.
      tool->style()->polish(tool);
      new DropDownMark(tool);
    }
    m_buttons.push_back({action, b.image});
    ShowImage(m_buttons.back());
  }
}

// A command without a row in the table becomes a separator and adds no tip, which keeps tips and
// buttons in step. AddToolTips counts from the bar's first button, so the tips fit only if the bar
// had no buttons before.
void CTrueColorCommandBar::AddCommands(const CommandLayout& layout, const CommandTable& table,
                                       bool networkMode) {
  std::vector<BarButton> buttons;
  std::vector<std::wstring> tips;
  for (const CommandGroup& group : layout.groups) {
    for (const UINT command : group.commands) {
      const Command* row = table.Find(command);
      if (!row) {
        buttons.push_back({0, 0});
        continue;
      }
      buttons.push_back({row->picture, command, row->dropDown});
      const wchar_t* tip = table.Tip(command, networkMode);
      // An empty tip still takes its place, because leaving it out would shift the later tips by
      // one button.
      tips.push_back(tip ? tip : L"");
    }
  }
  AddButtons(buttons);
  AddToolTips(tips);
}

void CTrueColorCommandBar::ShowStates(const CommandTable& table, const CommandState& state) {
  for (const Button& button : m_buttons) {
    QAction* action = button.action;
    const UINT command = action->data().toUInt();
    const bool enabled = table.IsEnabled(command, state);
    if (action->isEnabled() != enabled) action->setEnabled(enabled);
    const bool checkable = table.IsCheckable(command);
    // Set before the checked state, since in Qt only a checkable action can be checked.
    if (action->isCheckable() != checkable) action->setCheckable(checkable);
    const bool checked = table.IsChecked(command, state);
    if (action->isChecked() != checked) action->setChecked(checked);
  }
}

void CTrueColorCommandBar::AddToolTips(const std::vector<std::wstring>& tips) {
  for (size_t i = 0; i < tips.size() && i < m_buttons.size(); ++i)
    m_buttons[i].action->setToolTip(QString::fromStdWString(tips[i]));
}

// Both strips are loaded into locals first, so a failure of either returns before the bar's own
// images are touched.
BOOL CTrueColorCommandBar::LoadTrueColorImages(int buttonWidth, UINT normalPicture,
                                               UINT hotPicture) {
  std::vector<QPixmap> normal = LoadButtonStrip(normalPicture, buttonWidth);
  if (normal.empty()) return FALSE;
  std::vector<QPixmap> hot;
  if (hotPicture != 0) {
    hot = LoadButtonStrip(hotPicture, buttonWidth);
    if (hot.empty()) return FALSE;
  }
  // Without a hot picture the current hot images are copied into the argument, and SetImages then
  // puts them back unchanged.
  SetImages(std::move(normal), hotPicture != 0 ? std::move(hot) : m_hot);
  return TRUE;
}

void CTrueColorCommandBar::SetImages(std::vector<QPixmap> normal, std::vector<QPixmap> hot) {
  m_normal = std::move(normal);
  m_hot = std::move(hot);
  // The first picture sets the icon size for the whole bar. An empty list keeps the size it had.
  if (!m_normal.empty()) setIconSize(m_normal.front().size());
  for (const Button& button : m_buttons) ShowImage(button);
}

QAction* CTrueColorCommandBar::GetButton(UINT command) const {
  const int at = IndexOf(command);
  return at < 0 ? nullptr : m_buttons[size_t(at)].action;
}

int CTrueColorCommandBar::GetButtonImage(UINT command) const {
  const int at = IndexOf(command);
  return at < 0 ? -1 : m_buttons[size_t(at)].image;
}

void CTrueColorCommandBar::SetButtonImage(UINT command, int image) {
  const int at = IndexOf(command);
  if (at < 0) return;
  Button& button = m_buttons[size_t(at)];
  button.image = image;
  ShowImage(button);
  update();
}

QRect CTrueColorCommandBar::DropDownArrowRect(const QToolButton* button) {
  if (!button || button->popupMode() != QToolButton::MenuButtonPopup) return {};
  // A button narrower than the arrow becomes strip as a whole. Otherwise a button 42 wide with a
  // 12 pixel arrow gives x 30 to 41.
  const int width = std::min(ArrowWidth(), button->width());
  return QRect(button->width() - width, 0, width, button->height());
}

// If two buttons share a command, the first one added is found.
int CTrueColorCommandBar::IndexOf(UINT command) const {
  for (size_t i = 0; i < m_buttons.size(); ++i)
    if (m_buttons[i].action->data().toUInt() == command) return int(i);
  return -1;
}

void CTrueColorCommandBar::ShowImage(const Button& button) {
  const auto index = size_t(button.image);
  QIcon icon;
  // An index outside the loaded images gives an empty icon, so buttons added before the pictures
  // stay blank until SetImages. The sign is tested first because a negative index turns into a
  // huge unsigned one.
  if (button.image >= 0 && index < m_normal.size()) icon.addPixmap(m_normal[index]);
  if (button.image >= 0 && index < m_hot.size()) icon.addPixmap(m_hot[index], QIcon::Active);
  button.action->setIcon(icon);
}
