#pragma once
// The rich list's header: the platform's header, drawn by the platform,
// with a sort column and direction that nothing in the program changes.

#include <QHeaderView>

#include "gdi/gdi_types.h"

class CSortHeaderCtrl : public QHeaderView {
 public:
  explicit CSortHeaderCtrl(QWidget* parent = nullptr) : QHeaderView(Qt::Horizontal, parent) {
    setSectionsClickable(true);
    setHighlightSections(false);
  }

  int m_sortColumn = -1;  // none
  BOOL m_ascending = TRUE;
};
