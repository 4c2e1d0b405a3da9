// A title set on a tab page reaches the two windows above it and no
// further; the windows are Qt objects with handles, as the program's are.

#include <gtest/gtest.h>

#include <QObject>
#include <QString>
#include <QVariant>

#include "ui/window_text_up.h"
#include "win/window_messages_qt.h"

namespace {

class Window : public QObject, public CWindowMessages {
 public:
  explicit Window(QObject* parent = nullptr) : QObject(parent) {}
  QString Title() const { return property("windowTitle").toString(); }
};

TEST(SetWindowTextUp, SetsTheWindowItsParentAndTheParentsParent) {
  Window top;
  Window frame(&top);
  Window dialog(&frame);
  QObject pageHolder(&dialog);  // not a window: the parent is found past it
  Window page(&pageHolder);
  top.setProperty("windowTitle", "top");

  SetWindowTextUp(page.GetSafeHwnd(), L"属性");
  EXPECT_EQ(page.Title(), QString("属性"));
  EXPECT_EQ(dialog.Title(), QString("属性"));
  EXPECT_EQ(frame.Title(), QString("属性"));
  EXPECT_EQ(top.Title(), QString("top"));
}

TEST(SetWindowTextUp, StopsWhereThereIsNoFurtherParent) {
  Window dialog;
  Window page(&dialog);
  SetWindowTextUp(page.GetSafeHwnd(), L"点");
  EXPECT_EQ(page.Title(), QString("点"));
  EXPECT_EQ(dialog.Title(), QString("点"));
  SetWindowTextUp(nullptr, L"nothing");
  EXPECT_EQ(dialog.Title(), QString("点"));
}

}  // namespace
