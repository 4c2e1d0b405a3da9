// The colour of a layer's symbol, read for the layer lists' swatches and
// set by the style dialog. The agent hands out a copy of the symbol, so a
// change counts only once the copy is handed back.

#include "engine_binding/engine_out.h"
#include "view/kel_mapper_view.h"
#include "workspace/workspace_mgr.h"

using namespace korvath_map;

bool CKel_MapperView::GetLayerSymbolColor(const ItfPtr<ITF_Layer>& layer, COLORREF& colour) const {
  ItfPtr<ITF_VectorLayerAgent> agent;
  if (!m_workspace->GetEditLayerItf(layer) || !m_workspace->AttachLayerAgent(layer, agent))
    return false;
  const auto symbol = TakeOut<ITF_Symbol>([&](ITF_Symbol** out) { agent->GetLayerSymbol(out); });
  return symbol && symbol->GetColor(&colour);
}

bool CKel_MapperView::SetLayerSymbolColor(const Geo_string& name, COLORREF colour) {
  ItfPtr<ITF_VectorLayerAgent> agent;
  if (!m_workspace->AttachLayerByName(name, agent)) return false;
  const auto symbol = TakeOut<ITF_Symbol>([&](ITF_Symbol** out) { agent->GetLayerSymbol(out); });
  return symbol && symbol->SetColor(colour) && agent->SetLayerSymbol(symbol.get());
}
