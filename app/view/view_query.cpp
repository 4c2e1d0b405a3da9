// The attribute query from the map view: ID_QUERY finds features,
// ID_NAVI_OBJECT finds the one to navigate to; the map pick of a target
// gives way to it.

#include "query/dlg_query.h"
#include "resources/resource_ids.h"
#include "settings/collect_status.h"
#include "view/kel_mapper_view.h"

bool CKel_MapperView::OnQueryCommand(UINT command) {
  BYTE mode = DlgQuery::kQueryMode;
  switch (command) {
    case ID_QUERY:
      // Offered only over a map with layers while nothing is collected.
      if (!m_map || m_map->GetLayerCount() == 0 || m_collect->IsBusy()) return true;
      break;
    case ID_NAVI_OBJECT:
      if (m_currentTool == ToolMapTarget) m_currentTool = ToolNone;
      mode = DlgQuery::kNavigationMode;
      break;
    default:
      return false;
  }
  DlgQuery query(this, this, mode);
  query.DoModal();
  return true;
}
