// Opening layer files into the map and creating new work layers, with the
// project settings file kept in step.

#include "engine_binding/engine_binding.h"
#include "geo_path.h"
#include "workspace/workspace_mgr.h"

using namespace korvath_map;

// A failing entry never stops the others: its name goes to the errors.
bool CWorkspaceMgr::ForEachItem(LayerStep step, const std::vector<LayerItem>& items,
                                std::vector<Geo_string>& errors) {
  for (const LayerItem& item : items) {
    Layer layer;
    if (!(this->*step)(item.name, item, layer)) errors.push_back(item.name);
  }
  // True even when items failed: the outcome is read from errors, which is added to and not
  // cleared here.
  return true;
}

bool CWorkspaceMgr::LoadLayers(const std::vector<LayerItem>& items,
                               std::vector<Geo_string>& errors) {
  return ForEachItem(&CWorkspaceMgr::LoadLayer, items, errors);
}

bool CWorkspaceMgr::LoadLayer(const Geo_string& name, const FeatureTypeRec& item, Layer& layer) {
  if (!m_open) return false;
  const bool base = item.IsBaseMap != 0;
  bool opened = false;
  // A source type other than 0 decides first, for vector and raster alike. With type 0,
  // LayerVector 1 opens a vector file and any other value a raster.
  if ((base ? m_baseMapType : m_workType) != 0)
    opened = OpenSourceLayer(base ? m_baseMapPath : m_workPath, name, item.IsBaseMap, layer);
  else if (item.LayerVector == 1)
    opened = OpenVectorLayer(base ? m_baseMapPath : WorkLayerFolder(), name, item.IsBaseMap, layer);
  else
    opened = OpenRasterLayer(base ? m_baseMapPath : WorkLayerFolder(), name, layer);
  if (!opened) return false;

  // The record starts as a copy of the item, but its fields and LayerType are taken from the
  // opened layer, so the settings describe what was really opened.
  LayerItem record;
  static_cast<FeatureTypeRec&>(record) = item;
  record.name = name;
  record.fields.clear();
  if (base) {
    // Places the layer directly behind the work layers: with three of them at 0 to 2 it goes to 3,
    // ahead of base layers loaded earlier.
    m_map->MoveLayer(layer, CountWorkLayers());
  } else {
    GetLayerFieldDefs(layer, record.fields);
  }
  record.LayerType = GetLayerGeomType(layer);
  if (base) {
    m_settings.AddBaseLayer(name, record);
  } else {
    m_collect.AddSketch(name);
    m_settings.AddWorkLayer(name, record);
    // Comes after AddWorkLayer because SetEditLayer writes its marks to the settings under this
    // layer's name.
    if (item.LayerEdit > 0) SetEditLayer(layer);
  }
  // Sets only the map's flag; the record has already taken LayerVisible to the settings.
  if (item.LayerVisible < 1) layer->SetVisible(0);
  return true;
}

// A name already in the map is refused, since layers are looked up by name. The baseMap flag given
// to the engine here is what IsBaseLayer later reads back through IsEditRefused.
bool CWorkspaceMgr::OpenVectorLayer(const Geo_string& folder, const Geo_string& name, int baseMap,
                                    Layer& layer) {
  if (HasLayer(name)) return false;
  return EngineLoadKelLayer(Geo_JoinPath(folder, name).c_str(), layer, baseMap, 1) && layer &&
         m_map->AddLayer(layer);
}

// Names come without extension: "relief" opens relief.rsd in the folder.
bool CWorkspaceMgr::OpenRasterLayer(const Geo_string& folder, const Geo_string& name,
                                    Layer& layer) {
  if (HasLayer(name)) return false;
  return EngineLoadRasterLayer(Geo_JoinPath(folder, name + L".rsd").c_str(), layer) && layer &&
         m_map->AddLayer(layer);
}

bool CWorkspaceMgr::CreateWorkLayers(const std::vector<LayerItem>& items,
                                     std::vector<Geo_string>& errors) {
  return ForEachItem(&CWorkspaceMgr::CreateWorkLayer, items, errors);
}

// Makes vector work layers only, and each new one becomes the edit layer: after A, B and C are
// created in one list, C holds that role.
bool CWorkspaceMgr::CreateWorkLayer(const Geo_string& name, const FeatureTypeRec& item,
                                    Layer& layer) {
  if (!m_open || item.IsBaseMap != 0 || item.LayerVector == 0) return false;
  ItfPtr<ITF_ColumnInfo> columns;
  // The new layer takes its measure code from the display's map units, so without a transformation
  // the call stops before anything is created.
  ItfPtr<ITF_DisplayTrans> trans = GetDisplayTrans();
  if (!GetColumnInfo(columns) || !trans) return false;
  columns->SetMeasureCode(trans->GetMapUnits());
  columns->SetGeometryKind(item.LayerType);
  const ItfPtr<ITF_Obj> fields = BuildFields(item.fields);
  const ItfPtr<ITF_Obj> columnObject(columns.get());
  const bool created = m_workType == 0 ? CreateLocalLayer(name, columnObject, fields, layer)
                                       : CreateSourceLayer(name, columnObject, fields, layer);
  if (!created) return false;
  // Sketch and settings entry follow a successful creation, so a failed one leaves neither behind.
  m_collect.AddSketch(name);
  LayerItem record;
  static_cast<FeatureTypeRec&>(record) = item;
  record.name = name;
  m_settings.AddWorkLayer(name, record);
  SetEditLayer(layer);
  return true;
}

// The name is checked against the map, not the folder: a file there that is not loaded is left to
// the engine call.
bool CWorkspaceMgr::CreateLocalLayer(const Geo_string& name, const ItfPtr<ITF_Obj>& columns,
                                     const ItfPtr<ITF_Obj>& fields, Layer& layer) {
  if (HasLayer(name)) return false;
  // Only this thread changes the coordinate system: reading it needs no lock.
  return EngineCreateKelLayer(Geo_JoinPath(WorkLayerFolder(), name).c_str(), layer, columns, fields,
                              m_coordSys.spatialValue.c_str(), m_coordSys.refPara.c_str(),
                              m_coordSys.coordType) &&
         layer && m_map->AddLayer(layer);
}
