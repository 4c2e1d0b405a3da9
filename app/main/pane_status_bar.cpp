#include "pane_status_bar.h"

#include <QLabel>

#include "kel_mapper_view.h"
#include "screen_metrics.h"
#include "workspace_mgr.h"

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
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    if (!p.stretch) label->setMaximumWidth(p.width);
    addWidget(label, p.width);
    m_panes.push_back(label);
  }
}

QLabel* CPaneStatusBar::GetPane(int index) const {
  if (index < 0 || index >= GetPaneCount()) return nullptr;
  return m_panes[static_cast<std::size_t>(index)];
}

void CGPSStatusBar::mousePressEvent(QMouseEvent* event) {
  const CWorkspaceMgr* workspace = g_pMapperView ? g_pMapperView->GetWorkspaceMgr() : nullptr;
  const int modes = workspace && workspace->IsProjected() != 0 ? 4 : 3;
  m_displayMode = m_displayMode % modes + 1;
  CPaneStatusBar::mousePressEvent(event);
}
