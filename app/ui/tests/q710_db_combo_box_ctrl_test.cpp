// The database combo box: the grown list, and the selection message it
// sends or posts when the list closes, a tap lands outside or the focus
// leaves, each time hiding itself.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include "recording_parent.h"
#include "screen_mode.h"
#include "ui/q710_db_combo_box_ctrl.h"
#include "win/window_messages.h"

namespace {

// Opens, closes and abandons a combo box of 20 items inside a parent that records messages, and
// checks the one selection message that results: the chosen index with this tag. Closing the list
// with a key sends the message, while a tap outside or a loss of focus posts it, so those tests
// run the event loop before they read the parent's record. After each of these the combo must have
// hidden itself. Showing or hiding the parent hides it too, but without a message.
constexpr DWORD kTag = 0xABCDEF;

class PressRecorder : public QWidget {
 public:
  using QWidget::QWidget;
  std::vector<QPoint> presses;

 protected:
  // QWidget's own handler is not called, because it would ignore the press and let it travel on to
  // the parent.
  void mousePressEvent(QMouseEvent* event) override {
    presses.push_back(event->position().toPoint());
  }
};

struct ComboFixture {
  RecordingParent parent;
  CQ710DBComboBoxCtrl* combo = new CQ710DBComboBoxCtrl(&parent);
  explicit ComboFixture(int top = 10, QSize screen = {240, 320}) {
    parent.resize(screen);
    for (int i = 0; i < 20; ++i) combo->addItem(QString("第%1项").arg(i));
    combo->setGeometry(10, top, 120, 24);
    combo->setCurrentIndex(2);
    combo->SetTag(kTag);
    parent.move(0, 0);
    parent.show();
    // This has to follow parent.show(), because the combo hides itself when its parent is shown.
    combo->show();  // as its owner shows it
  }
  // The view is a child of the popup's own top-level window, and it is that window whose
  // visibility and geometry matter here.
  QWidget* List() const { return combo->view()->window(); }
  void TapInside() { QTest::mouseClick(combo, Qt::LeftButton, {}, QPoint(60, 12)); }
  SentMessage Selection(int index) const { return {WM_DBCOMBO_SELECT, WPARAM(index), kTag}; }
};

TEST(DbComboBox, ATapInsideGrowsTheListToEightItemsDownToTheScreenBottom) {
  // With its top at 250 the 24 pixel combo ends at 274 and leaves 46 of 320 pixels, too few for
  // eight rows; at 560 it leaves 56 of 640. There the list must end exactly at the screen's edge.
  const struct {
    bool hiRes;
    int top;
    bool room;  // for all 8 items
  } cases[] = {{false, 10, true}, {false, 250, false}, {true, 10, true}, {true, 560, false}};
  for (const auto& c : cases) {
    // Declared before the fixture, the mode outlives it, so the combo is built and destroyed under
    // the same screen mode.
    ScreenMode mode(c.hiRes);
    const int screenBottom = c.hiRes ? 640 : 320;
    ComboFixture f(c.top, {screenBottom * 3 / 4, screenBottom});
    f.TapInside();
    QWidget* list = f.List();
    ASSERT_TRUE(list->isVisible()) << c.top;
    const int item = f.combo->view()->sizeHintForRow(0);
    const QRect shown = list->geometry();
    EXPECT_EQ(shown.top(), f.combo->mapToGlobal(QPoint(0, f.combo->height())).y()) << c.top;
    if (c.room) {
      EXPECT_EQ(f.combo->view()->viewport()->height(), 8 * item) << c.top;
    } else {
      EXPECT_EQ(shown.bottom() + 1, screenBottom) << c.top;
    }
    EXPECT_LE(shown.bottom() + 1, screenBottom) << c.top;
    f.combo->hidePopup();
    QCoreApplication::processEvents();
  }
}

TEST(DbComboBox, ClosingTheListSendsTheSelectionAndHides) {
  const struct {
    const char* name;
    Qt::Key key;
    int index;
  } cases[] = {{"chosen", Qt::Key_Return, 3}, {"cancelled", Qt::Key_Escape, 2}};
  for (const auto& c : cases) {
    ComboFixture f;
    f.TapInside();
    ASSERT_TRUE(f.List()->isVisible());
    // Down moves the highlight from row 2 to row 3. Return takes row 3, while Escape drops the
    // move and reports the old selection, 2.
    QTest::keyClick(f.combo->view(), Qt::Key_Down);
    QTest::keyClick(f.combo->view(), c.key);
    QCoreApplication::processEvents();
    EXPECT_EQ(f.parent.messages, std::vector<SentMessage>{f.Selection(c.index)}) << c.name;
    EXPECT_TRUE(f.combo->isHidden()) << c.name;
  }
}

TEST(DbComboBox, ATapOutsideTheOpenListPostsTheSelectionHidesAndGoesOn) {
  ComboFixture f;
  auto* target = new PressRecorder(&f.parent);
  target->setGeometry(10, 280, 100, 30);
  target->show();
  f.TapInside();
  QWidget* list = f.List();
  ASSERT_TRUE(list->isVisible());
  // An open popup receives presses made outside it, in its own coordinates. The target's point is
  // therefore mapped to the screen and then into the list.
  const QPoint outside = list->mapFromGlobal(target->mapToGlobal(QPoint(5, 6)));
  // A press without its release lets the checks run at the moment the list closes.
  QTest::mousePress(list, Qt::LeftButton, {}, outside);
  EXPECT_FALSE(list->isVisible());
  EXPECT_TRUE(f.combo->isHidden());
  EXPECT_EQ(target->presses, std::vector<QPoint>{QPoint(5, 6)});
  EXPECT_TRUE(f.parent.messages.empty());  // posted, not sent
  QCoreApplication::processEvents();
  EXPECT_EQ(f.parent.messages, std::vector<SentMessage>{f.Selection(2)});
  QTest::mouseRelease(target, Qt::LeftButton, {}, QPoint(5, 6));
}

TEST(DbComboBox, LosingTheFocusPostsTheSelectionAndGivesTheFocusBack) {
  ComboFixture f;
  auto* before = new QLineEdit(&f.parent);
  auto* other = new QLineEdit(&f.parent);
  before->setGeometry(10, 100, 100, 24);
  other->setGeometry(10, 150, 100, 24);
  before->show();
  other->show();
  before->setFocus();
  // Qt gives widgets the keyboard focus only in the active window, so the focus checks need this
  // wait.
  f.parent.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&f.parent));
  ASSERT_TRUE(before->hasFocus());
  // The combo takes the focus from the first edit and must hand it back there, even though the
  // second edit is the one that asked for it.
  f.combo->setFocus();
  ASSERT_TRUE(f.combo->hasFocus());
  other->setFocus();
  EXPECT_TRUE(f.combo->isHidden());
  EXPECT_EQ(QApplication::focusWidget(), before);
  QCoreApplication::processEvents();
  EXPECT_EQ(f.parent.messages, std::vector<SentMessage>{f.Selection(2)});
}

TEST(DbComboBox, HidesWhenItsParentIsShownOrHidden) {
  ComboFixture f;
  ASSERT_TRUE(f.combo->isVisible());
  // A child hidden merely along with its parent does not count as isHidden() and would come back
  // with it. The check thus shows that the combo hid itself.
  f.parent.hide();
  f.parent.show();
  EXPECT_TRUE(f.combo->isHidden());
  f.combo->show();
  f.parent.hide();
  EXPECT_TRUE(f.combo->isHidden());
  EXPECT_TRUE(f.parent.messages.empty());
}

}  // namespace
