// A page's end reaches the dialog it sits in and that dialog's opener, and
// no further; windows that are no dialogs on the way count but stay open.
#include <gtest/gtest.h>

#include <QWidget>

#include "ui/dialog.h"
#include "ui/end_dialog_up.h"
#include "win/window_messages_qt.h"

namespace {

// A window that is no dialog, as the main frame is.
class FrameWindow : public QWidget, public CWindowMessages {};

class Shown : public CDialog {
 public:
  explicit Shown(QWidget* parent) : CDialog(300, parent) { show(); }
  bool Ended(int code) const { return !isVisible() && result() == code; }
};

TEST(EndDialogUp, EndsThePageItsDialogAndTheOpenerOnly) {
  for (const int code : {1, 2}) {
    SCOPED_TRACE(code);
    Shown outermost(nullptr);
    Shown opener(&outermost);
    Shown dialog(&opener);
    QWidget sheet(&dialog);  // no window: the page's parent is found past it
    Shown page(&sheet);
    EndDialogUp(&page, code);
    EXPECT_TRUE(page.Ended(code));
    EXPECT_TRUE(dialog.Ended(code));
    EXPECT_TRUE(opener.Ended(code));
    EXPECT_TRUE(outermost.isVisible());
  }
}

TEST(EndDialogUp, AWindowThatIsNoDialogStaysOpen) {
  FrameWindow frame;
  frame.show();
  Shown dialog(&frame);
  EndDialogUp(&dialog, 1);
  EXPECT_TRUE(dialog.Ended(1));
  EXPECT_TRUE(frame.isVisible());

  // A dialog with nothing above it; and no dialog at all.
  Shown alone(nullptr);
  EndDialogUp(&alone, 2);
  EXPECT_TRUE(alone.Ended(2));
  EndDialogUp(nullptr, 1);
}

}  // namespace
