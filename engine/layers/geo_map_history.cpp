// The map's edit history: every edit is announced by name, and undo, redo,
// discarding and saving step every edit layer of the tree together. What
// the layers answer to a step is not looked at (IsModified's answer
// aside): a layer that refuses a step stops neither the others nor the
// map.

#include "layers/gis_geo_map.h"
#include "layers/layer_tree.h"

namespace korvath_map {

namespace {

template <class Step>
void StepEach(const std::vector<Gis_ObjPtr<ITF_Layer>>& layers, Step step) {
  for (const Gis_ObjPtr<ITF_EditLayer>& edit : EditLayersOf(layers)) step(edit.get());
}

}  // namespace

// A joining edit layer takes as many steps as the map has and steps back
// to the map's position. A group's children are not called.
void Gis_GeoMap::Join(ITF_Layer* layer) {
  Gis_ObjPtr<ITF_EditLayer> edit;
  if (!edit.QueryFrom(layer, L"ITF_EditLayer")) return;
  const int32_t steps = static_cast<int32_t>(m_history.Names().size()) - 1;
  for (int32_t i = 0; i < steps; ++i) edit->BeginOperation();
  for (int32_t i = m_history.Position(); i < steps; ++i) edit->Undo();
}

int Gis_GeoMap::AddOperation(const char* name) {
  StepEach(m_layers, [](ITF_EditLayer* edit) { edit->BeginOperation(); });
  m_history.Add(name ? name : "");
  return 1;
}

int Gis_GeoMap::Undo() {
  if (!m_history.CanUndo()) return 0;
  m_history.StepBack();
  StepEach(m_layers, [](ITF_EditLayer* edit) { edit->Undo(); });
  return 1;
}

int Gis_GeoMap::Redo() {
  if (!m_history.CanRedo()) return 0;
  m_history.StepForward();
  StepEach(m_layers, [](ITF_EditLayer* edit) { edit->Redo(); });
  return 1;
}

int Gis_GeoMap::DiscardEdits() {
  StepEach(m_layers, [](ITF_EditLayer* edit) { edit->DiscardEdits(); });
  m_history.Restart(MapEditHistory::kFreshStart);
  return 1;
}

// Saving is itself an operation (unnamed) before the layers save.
int Gis_GeoMap::SaveData() {
  AddOperation("");
  StepEach(m_layers, [](ITF_EditLayer* edit) { edit->SaveEdits(); });
  m_history.Restart(MapEditHistory::kSaved);
  return 1;
}

// The first layer in tree order that holds unsaved edits ends the walk.
int Gis_GeoMap::IsModified() {
  for (const Gis_ObjPtr<ITF_EditLayer>& edit : EditLayersOf(m_layers))
    if (edit->IsModified()) return 1;
  return 0;
}

}  // namespace korvath_map
