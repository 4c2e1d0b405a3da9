#pragma once
// A command bar whose buttons show 24-bit pictures: each button has an
// image index into the bar's normal images (and its hot images while the
// pointer is over it), a command id and a tool tip. A pressed button
// reports its command as the action's data (QToolBar::actionTriggered);
// the frame routes it.

#include <QToolBar>
#include <string>
#include <vector>

#include "gdi/gdi_types.h"
#include "resources/command_table.h"

class QAction;
class QToolButton;

struct BarButton {
  int image;
  UINT command;           // 0: a separator
  bool dropDown = false;  // a button with an arrow that opens a menu
};

class CTrueColorCommandBar : public QToolBar {
 public:
  explicit CTrueColorCommandBar(QWidget* parent = nullptr);

  void AddButtons(const std::vector<BarButton>& buttons);
  // The commands of `layout` in order (0 a separator), each with the
  // picture cell, the tip and the arrow its row of `table` gives it.
  void AddCommands(const CommandLayout& layout, const CommandTable& table, bool networkMode);
  // Every button enabled, checkable and checked as the rules of `table`
  // decide in `state`.
  void ShowStates(const CommandTable& table, const CommandState& state);
  // One tip per button in order, separators skipped; tips beyond the last
  // button are kept for none.
  void AddToolTips(const std::vector<std::wstring>& tips);

  // The normal and hot images, each picture cut into buttons `buttonWidth`
  // wide with magenta transparent; no hot picture (0) leaves the hot images
  // alone. FALSE, and the bar keeps the images it has, when a picture
  // cannot be loaded or holds no whole button.
  BOOL LoadTrueColorImages(int buttonWidth, UINT normalPicture, UINT hotPicture = 0);
  void SetImages(std::vector<QPixmap> normal, std::vector<QPixmap> hot = {});
  const std::vector<QPixmap>& GetImages() const { return m_normal; }

  // Tiled behind the buttons, as the band's background picture shows
  // through a transparent bar; a null picture gives the style's panel.
  void SetBackground(const QPixmap& picture);

  // The button of that command; null when the bar has none.
  QAction* GetButton(UINT command) const;
  // -1 when the bar has no such button.
  int GetButtonImage(UINT command) const;
  // Changes the button's picture and repaints the bar.
  void SetButtonImage(UINT command, int image);

  // The part of a drop-down button that opens its menu, in the button's
  // coordinates: a strip along its right edge wide enough for a finger
  // (kArrowWidth, doubled in high resolution), marked with an arrow. Empty
  // for a button without a menu.
  static QRect DropDownArrowRect(const QToolButton* button);
  static constexpr int kArrowWidth = 12;

 protected:
  void actionEvent(QActionEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  struct Button {
    QAction* action;
    int image;
  };
  // Index into m_buttons; -1 when no button has the command.
  int IndexOf(UINT command) const;
  void ShowImage(const Button& button);

  std::vector<Button> m_buttons;
  std::vector<QPixmap> m_normal;
  std::vector<QPixmap> m_hot;
  QPixmap m_background;
};
