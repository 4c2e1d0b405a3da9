// The wait cursor's nesting and the soft input panel's state.
#include <gtest/gtest.h>

#include <QCursor>
#include <QGuiApplication>
#include <memory>

#include "ui/soft_input_panel.h"
#include "ui/wait_cursor.h"

namespace {

// What counts is whether a guard is left, not which one: the end of one guard must not take the
// cursor from another.
TEST(WaitCursor, ShownWhileAnyGuardLivesInWhateverOrderTheyGo) {
  EXPECT_FALSE(CWaitCursor::IsShown());
  {
    CWaitCursor command;
    EXPECT_TRUE(CWaitCursor::IsShown());
  }
  EXPECT_FALSE(CWaitCursor::IsShown());

  // Held by pointers because scopes could only end the newer guard first.
  auto older = std::make_unique<CWaitCursor>();
  auto newer = std::make_unique<CWaitCursor>();
  older.reset();
  EXPECT_TRUE(CWaitCursor::IsShown());
  ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
  EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
  newer.reset();
  EXPECT_FALSE(CWaitCursor::IsShown());
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

// Just the lowest bit decides: 0x3 has it and shows the panel, 0x2 lacks it and hides it. The call
// returns TRUE either way.
TEST(SoftInputPanel, FollowsTheOnBitOfTheFlags) {
  const struct {
    DWORD flags;
    bool shown;
  } cases[] = {{SIPF_ON, true}, {SIPF_OFF, false}, {0x3, true}, {0x2, false}};
  for (const auto& c : cases) {
    EXPECT_EQ(SipShowIM(c.flags), TRUE);
    EXPECT_EQ(SipIsShown(), c.shown) << c.flags;
  }
}

}  // namespace
