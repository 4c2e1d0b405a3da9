#pragma once
// A status bar cut into panes of given widths, each pane a label named by
// its id; a stretching pane takes what the others leave. The widths fill
// the whole screen, but the bar spends some pixels of its own between the
// panes, so where the panes do not fit, each gives up its share: the bar
// never widens the frame past the screen. A text too long for its pane is
// shown whole in a smaller font, never cut.

#include <QStatusBar>
#include <vector>

#include "gdi/gdi_types.h"

class QLabel;

struct StatusPane {
  UINT id;
  int width;             // pixels; a fixed pane is never wider
  bool stretch = false;  // takes the rest of the bar
};

class CPaneStatusBar : public QStatusBar {
 public:
  explicit CPaneStatusBar(QWidget* parent);

  void SetPanes(const std::vector<StatusPane>& panes);
  // Null out of range.
  QLabel* GetPane(int index) const;
  // Nothing out of range.
  void SetPaneText(int index, const QString& text);
  int GetPaneCount() const { return static_cast<int>(m_panes.size()); }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void FitPaneText(QLabel* pane) const;

  std::vector<QLabel*> m_panes;
};

// The main frame's three-pane GNSS bar. Each stylus press steps its display
// mode 1 -> 2 -> 3 -> 1, or through 4 as well while the open project's
// coordinate system is projected; the frame shows the position in the form
// the mode selects.
class CGPSStatusBar : public CPaneStatusBar {
 public:
  using CPaneStatusBar::CPaneStatusBar;

  int GetDisplayMode() const { return m_displayMode; }

 protected:
  void mousePressEvent(QMouseEvent* event) override;

 private:
  int m_displayMode = 1;
};
