/*
 * Lays out labels as panes and shrinks each text to fit. SetPaneText and resizeEvent both end in
 * FitPaneText, so a new text or a new width refits the font. The GNSS bar adds a display mode,
 * stepped by a press and read by the frame at its next refresh.
 */
#include "main/pane_status_bar.h"

#include <QLabel>
#include <QResizeEvent>

#include "frame/map_view_host.h"
#include "ui/screen_metrics.h"
#include "workspace/workspace_mgr.h"

CPaneStatusBar::CPaneStatusBar(QWidget* parent) : QStatusBar(parent) {
  setSizeGripEnabled(false);
  setFont(DialogFont());
}

void CPaneStatusBar::SetPanes(const std::vector<StatusPane>& panes) {
  for (QLabel* pane : m_panes) delete pane;
  m_panes.clear();
  for (const StatusPane& p : panes) {
    auto* label = new QLabel(this);
    label->setObjectName(QString::number(p.id));
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    // The room a text has is the pane less its frame and this indent.
    label->setIndent(AssumedScreenScale());
    // Ignored drops the label's size hint, so a long text cannot widen its pane.
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    if (!p.stretch) label->setMaximumWidth(p.width);
    // The width is also the stretch factor: panes of 100 and 300 share the room 1 to 3.
    addWidget(label, p.width);
    m_panes.push_back(label);
  }
}

QLabel* CPaneStatusBar::GetPane(int index) const {
  if (index < 0 || index >= GetPaneCount()) return nullptr;
  return m_panes[static_cast<std::size_t>(index)];
}

void CPaneStatusBar::SetPaneText(int index, const QString& text) {
  QLabel* pane = GetPane(index);
  if (!pane) return;
  pane->setText(text);
  FitPaneText(pane);
}

void CPaneStatusBar::resizeEvent(QResizeEvent* event) {
  QStatusBar::resizeEvent(event);
  for (QLabel* pane : m_panes) FitPaneText(pane);
}

// The bar's font, or the largest smaller size that holds the whole text.
void CPaneStatusBar::FitPaneText(QLabel* pane) const {
  // Starting from the bar's font, not the label's shrunken one, lets a text grow back.
  QFont fitted = font();
  const int room = pane->contentsRect().width() - pane->indent();
  for (int size = fitted.pixelSize(); size > 1; --size) {
    fitted.setPixelSize(size);
    if (QFontMetrics(fitted).horizontalAdvance(pane->text()) <= room) break;
  }
  pane->setFont(fitted);
}

void CGPSStatusBar::mousePressEvent(QMouseEvent* event) {
  const IMapViewHost* view = MapViewHost();
  const CWorkspaceMgr* workspace = view ? view->GetWorkspaceMgr() : nullptr;
  const int modes = workspace && workspace->IsProjected() != 0 ? 4 : 3;
  // With four modes 3 gives 4 and 4 gives 1; a 4 left from a projected project gives 4 % 3 + 1 =
  // 2.
  m_displayMode = m_displayMode % modes + 1;
  CPaneStatusBar::mousePressEvent(event);
}
