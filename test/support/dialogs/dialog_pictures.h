#pragma once
// Pictures of the view's dialogs for people to look at, by screen width,
// after checking that nothing shown is cut.

#include <gtest/gtest.h>

#include "ui/dialog.h"
#include "ui/screen_metrics.h"
#include "ui_pictures.h"

namespace view_test {

// Every control shown lies inside the area of its parent: nothing cut.
inline void ExpectInside(CDialog& dialog) {
  for (QWidget* child : dialog.findChildren<QWidget*>()) {
    bool numbered = false;
    child->objectName().toInt(&numbered);
    if (!numbered || !child->isVisible() || !child->parentWidget()) continue;
    EXPECT_TRUE(child->parentWidget()->rect().contains(child->geometry()))
        << child->objectName().toStdString();
  }
}
// The dialog's picture for people to look at, by its screen's width.
inline void SavePicture(CDialog& dialog, const char* name) {
  ExpectInside(dialog);
  SaveUiPicture(dialog.grab().toImage(),
                QString("%1_%2").arg(name).arg(AssumedScreenSize().width()));
}

}  // namespace view_test
