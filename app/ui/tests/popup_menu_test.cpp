// The popup-menu service in test mode: the items a popup shows, where its
// corner lies, and the command the script picks.
#include "ui/popup_menu.h"

#include <QMenu>
#include <QWidget>

namespace {

// Shows popups built from a small two-popup menu and checks what appeared, where, and which
// command came back. A CPopupMenu takes the menu and a popup's index, CheckItem and EnableItem
// change its items, and Track shows it and returns the scripted command, or 0. During Track a
// watcher can look at the live QMenu; afterwards ShownPopups holds the items and geometry. The
// script and that record lie outside the popup objects, so loops over cases clear them first.
const MenuResource kMenu{900,
                         {
                             {L"第一", {{101, L"开始"}, {102, L"暂停"}, {103, L"结束"}}},
                             {L"第二", {{201, L"显示"}}},
                         }};

class PopupMenu : public ::testing::Test {
 protected:
  void SetUp() override {
    m_owner.setFixedSize(240, 320);
    // A position away from the screen's origin makes window and screen coordinates differ, so
    // mixing them up would show in the corner test.
    m_owner.move(30, 20);
    m_owner.show();
  }
  QWidget m_owner;
};

TEST_F(PopupMenu, ShowsThePopupsItemsWithTheirChecks) {
  CPopupMenu popup(kMenu, 0);
  popup.CheckItem(102, true);
  popup.CheckItem(999, true);  // not an item: nothing
  const std::vector<PopupItem> items{
      {101, L"开始", false}, {102, L"暂停", true}, {103, L"结束", false}};
  EXPECT_EQ(popup.Items(), items);
  QMenu* seen = nullptr;
  std::vector<bool> marks;
  // The callback runs inside Track, while the menu is open, and writes to the locals it holds by
  // reference. After Track the pointer is compared with null and not followed, as the menu may be
  // gone.
  WatchPopups([&](QMenu& menu) {
    seen = &menu;
    for (QAction* action : menu.actions()) marks.push_back(action->isChecked());
    EXPECT_TRUE(menu.isVisible());
  });
  popup.Track(&m_owner, m_owner.mapToGlobal(QPoint(10, 10)), PopupAlign::LeftTop);
  ASSERT_NE(seen, nullptr);
  EXPECT_EQ(marks, (std::vector<bool>{false, true, false}));
  ASSERT_EQ(ShownPopups().size(), 1u);
  EXPECT_EQ(ShownPopups()[0].items, items);
  popup.CheckItem(102, false);
  EXPECT_FALSE(popup.Items()[1].checked);
}

TEST_F(PopupMenu, AnswersTheScriptedCommandWhenShown) {
  // 201 belongs to the popup at index 1, so picking it from the one at index 0 answers 0, the same
  // as a dismissal.
  const struct {
    const char* name;
    std::vector<UINT> script;
    UINT answer;
  } cases[] = {
      {"an item", {103}, 103},
      {"a dismissal", {0}, 0},
      {"no script dismisses", {}, 0},
      {"a command the popup does not show", {201}, 0},
  };
  for (const auto& c : cases) {
    // Clearing empties the record of shown popups as well as the answers. That is why the count
    // after the two later popups is 2, without the four shown by this loop.
    ClearPopupScript();
    for (UINT id : c.script) ScriptPopupChoice(id);
    EXPECT_EQ(CPopupMenu(kMenu, 0).Track(&m_owner, QPoint(50, 50), PopupAlign::LeftTop), c.answer)
        << c.name;
  }
  // Answers are taken oldest first, one per popup.
  ClearPopupScript();
  ScriptPopupChoice(201);
  ScriptPopupChoice(101);
  EXPECT_EQ(CPopupMenu(kMenu, 1).Track(&m_owner, QPoint(50, 50), PopupAlign::LeftTop), 201u);
  EXPECT_EQ(CPopupMenu(kMenu, 0).Track(&m_owner, QPoint(50, 50), PopupAlign::LeftTop), 101u);
  EXPECT_EQ(ShownPopups().size(), 2u);
  EXPECT_EQ(QApplication::activePopupWidget(), nullptr);  // each closed after its answer
}

TEST_F(PopupMenu, PutsTheAlignedCornerAtThePoint) {
  // A point near the owner's lower right corner leaves room on the left and above for the right
  // and bottom aligned popups.
  const QPoint at = m_owner.mapToGlobal(QPoint(200, 300));
  const struct {
    PopupAlign align;
    const char* name;
  } cases[] = {{PopupAlign::LeftTop, "left top"},
               {PopupAlign::LeftBottom, "left bottom"},
               {PopupAlign::RightTop, "right top"},
               {PopupAlign::RightBottom, "right bottom"}};
  for (const auto& c : cases) {
    ClearPopupScript();
    CPopupMenu(kMenu, 0).Track(&m_owner, at, c.align);
    ASSERT_EQ(ShownPopups().size(), 1u) << c.name;
    const QRect shown = ShownPopups()[0].geometry;
    EXPECT_GT(shown.width(), 0) << c.name;
    const bool right = c.align == PopupAlign::RightTop || c.align == PopupAlign::RightBottom;
    const bool bottom = c.align == PopupAlign::LeftBottom || c.align == PopupAlign::RightBottom;
    // Right and bottom aligned: the popup's last pixel lies just before
    // the point.
    EXPECT_EQ(right ? shown.right() + 1 : shown.left(), at.x()) << c.name;
    // QRect::bottom() is top + height - 1: a bottom aligned popup 60 pixels high at y 320 covers
    // 260 to 319, and 319 + 1 gives 320 again.
    EXPECT_EQ(bottom ? shown.bottom() + 1 : shown.top(), at.y()) << c.name;
  }
}

// A disabled item shows grey and cannot be chosen.
TEST_F(PopupMenu, ADisabledItemShowsGreyAndIsNeverChosen) {
  CPopupMenu popup(kMenu, 0);
  popup.EnableItem(102, false);
  popup.EnableItem(999, false);  // not an item: nothing
  std::vector<bool> enabled;
  WatchPopups([&](QMenu& menu) {
    for (QAction* action : menu.actions()) enabled.push_back(action->isEnabled());
  });
  ScriptPopupChoice(102);
  EXPECT_EQ(popup.Track(&m_owner, QPoint(50, 50), PopupAlign::LeftTop), 0u);
  EXPECT_EQ(enabled, (std::vector<bool>{true, false, true}));
  ASSERT_EQ(ShownPopups().size(), 1u);
  EXPECT_FALSE(ShownPopups()[0].items[1].enabled);
  // The refused 102 was used up by the first Track; had it stayed at the head of the script, this
  // popup would answer 0 again.
  ScriptPopupChoice(103);
  EXPECT_EQ(popup.Track(&m_owner, QPoint(50, 50), PopupAlign::LeftTop), 103u);
}

TEST_F(PopupMenu, APopupThatIsNotThereShowsNothing) {
  // The menu has popups 0 and 1, so index 2 is the first one past the end. Even a scripted 101
  // gives 0 there, and no popup is recorded.
  CPopupMenu missing(kMenu, 2);
  EXPECT_TRUE(missing.Items().empty());
  ScriptPopupChoice(101);
  EXPECT_EQ(missing.Track(&m_owner, QPoint(50, 50), PopupAlign::LeftTop), 0u);
  EXPECT_TRUE(ShownPopups().empty());
}

}  // namespace
