#pragma once
// The tool bar of the layer dialog: a plain tool bar under the program's
// own name.

#include <QToolBar>

class CTrueColorToolBar : public QToolBar {
 public:
  using QToolBar::QToolBar;
};
