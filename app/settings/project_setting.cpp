// A project's settings file: projects folder/name/name.xml.
//
// XML 1.0 with the declaration version "1.0", encoding "gb2312", standalone
// "yes"; texts are bytes of the system code page (GBK).
//
//   <proj_setting>
//     <gps_projection>
//       <gps_SpatialReference>SpatialValue text</gps_SpatialReference>
//       <gps_TransPara>RefPara text</gps_TransPara>
//       <default_mapscale>200.00</default_mapscale>    2 decimals
//       <map_center_x>0.00</map_center_x>             2 decimals at creation,
//       <map_center_y>0.00</map_center_y>             9 when the view is stored
//       <proj_type>1</proj_type>                      coordinate type
//       <task_type>2</task_type>                      only in server projects: the
//                                                     kind's enumerator (task_type.h)
//     </gps_projection>
//     <Layer_contol> item... </Layer_contol>          work layers
//     <MapLayer_contol> item... </MapLayer_contol>    base-map layers
//   </proj_setting>
//
// An empty value is an element without text. The list elements are spelled
// so; each holds "item" entries in display order (layer_xml.cpp), work
// layers with their fields. A LayerName may be a file path: the readers by
// layer name compare its file name without folder and extension.

#include "settings/project_setting.h"

#include <memory>
#include <string_view>

#include "geo_path.h"
#include "settings/layer_xml.h"
#include "settings/project_files.h"
#include "settings/value_domain.h"
#include "settings/xml_file.h"

namespace {

// These names are matched when a file is read, so changing one puts the values in files already
// saved out of reach.
const char* const kRoot = "proj_setting";
const char* const kProjection = "gps_projection";
const char* const kSpatialReference = "gps_SpatialReference";
const char* const kTransPara = "gps_TransPara";
const char* const kMapScale = "default_mapscale";
const char* const kCenterX = "map_center_x";
const char* const kCenterY = "map_center_y";
const char* const kProjType = "proj_type";
const char* const kTaskType = "task_type";

// Octal permissions passed with every save: the owner reads and writes, group and others only
// read.
constexpr mode_t kFileMode = 0644;
constexpr int kCreateDecimals = 2;
// More digits than at creation, so that a stored view comes back where it was: 113.123456789 keeps
// all its digits here, while two decimals would leave 113.12.
constexpr int kCenterDecimals = 9;

// The element returned belongs to the document inside `file`, so the caller must keep `file` alive
// for as long as it uses the element or anything below it.
TiXmlElement* LoadRoot(XmlFile& file, const Geo_string& path) {
  return file.Load(path) ? file.Root(kRoot) : nullptr;
}

// Passes a null parent on as null, which lets callers chain lookups from the root down and test
// only the last result.
TiXmlElement* Child(TiXmlElement* parent, const char* name) {
  return parent ? parent->FirstChildElement(name) : nullptr;
}

// folder/name/name.xml; empty when the name is not one plain path component
// (it may come from the server), so that it cannot lead outside the folder.
Geo_string SettingsPath(const Geo_string& folder, const Geo_string& name) {
  if (!Geo_IsPlainName(name)) return Geo_string();
  return ProjectFilePath(ProjectFile::kSettings, folder, name);
}

// The file name of a LayerName without folder and extension.
Geo_string BareLayerName(const Geo_string& layerName) {
  Geo_string folder, fileName;
  // A layer name that does not split into folder and file is taken whole, so "/maps/pole.shp" and
  // plain "pole" both come out as "pole".
  if (!Geo_SplitPath(layerName, folder, fileName)) fileName = layerName;
  return Geo_RemoveExtension(fileName);
}

// The text of a value element; false when it is missing or has no text.
bool ReadValueText(TiXmlElement* projection, const char* key, Geo_string& text) {
  const TiXmlElement* element = Child(projection, key);
  if (!element) return false;
  // `text` is overwritten even when the answer is false because the element is empty; only a
  // missing element leaves it alone.
  text = XmlText(element);
  return !text.empty();
}

}  // namespace

bool CProjectSetting::Create(const Geo_string& folder, const Geo_string& name,
                             const Geo_string& spatialValue, const Geo_string& refPara,
                             int coordType) {
  return CreateFile(folder, name, spatialValue, refPara, coordType, 0.0, 0.0, 200.0);
}

bool CProjectSetting::CreateFile(const Geo_string& folder, const Geo_string& name,
                                 const Geo_string& spatialValue, const Geo_string& refPara,
                                 int coordType, double centerX, double centerY, double scale) {
  m_path = SettingsPath(folder, name);
  // Unbinds the object first, so a bad name or a failed write does not leave it working on the
  // file it was bound to before.
  m_loaded = false;
  if (m_path.empty()) return false;
  XmlFile file;
  // LinkEndChild takes ownership of the node it is given, so the raw pointers made here are freed
  // together with `file`.
  file.doc.LinkEndChild(new TiXmlDeclaration("1.0", "gb2312", "yes"));
  auto* root = new TiXmlElement(kRoot);
  file.doc.LinkEndChild(root);
  auto* projection = new TiXmlElement(kProjection);
  root->LinkEndChild(projection);
  // The chain stops at the first value that cannot be written; nothing is saved then, and a file
  // already at the path stays as it was. No task_type is written, so ReadTaskType answers
  // collection for a file made here.
  m_loaded = WriteXmlChild(projection, kSpatialReference, spatialValue) &&
             WriteXmlChild(projection, kTransPara, refPara) &&
             WriteXmlChild(projection, kMapScale, Geo_string(scale, kCreateDecimals)) &&
             WriteXmlChild(projection, kCenterX, Geo_string(centerX, kCreateDecimals)) &&
             WriteXmlChild(projection, kCenterY, Geo_string(centerY, kCreateDecimals)) &&
             WriteXmlChild(projection, kProjType, Geo_string(coordType));
  if (m_loaded) {
    // Both lists are created even though they are empty, because Load and AddLayerItem answer
    // false when the list element is missing.
    root->LinkEndChild(new TiXmlElement(kWorkLayers));
    root->LinkEndChild(new TiXmlElement(kBaseLayers));
    m_loaded = file.Save(m_path, kFileMode);
  }
  return m_loaded;
}

bool CProjectSetting::Load(const Geo_string& folder, const Geo_string& name,
                           std::vector<LayerItem>& workLayers, std::vector<LayerItem>& baseLayers,
                           double& centerX, double& centerY, int& coordType, double& scale,
                           Geo_string& spatialValue, Geo_string& refPara) {
  m_path = SettingsPath(folder, name);
  // The object is bound as soon as the name gives a path, before anything is parsed. IsLoaded
  // therefore stays true when Load answers false, for example because one value has no text, and
  // later operations still try the same file.
  m_loaded = !m_path.empty();
  XmlFile file;
  TiXmlElement* projection = Child(OpenRoot(file), kProjection);
  Geo_string text;
  // Values are read in a fixed order and the first missing or empty one ends the load, so the
  // outputs after it keep what the caller had in them.
  if (!ReadValueText(projection, kSpatialReference, spatialValue) ||
      !ReadValueText(projection, kTransPara, refPara))
    return false;
  if (!ReadValueText(projection, kMapScale, text)) return false;
  scale = text.toDouble();
  if (!ReadValueText(projection, kCenterX, text)) return false;
  centerX = text.toDouble();
  if (!ReadValueText(projection, kCenterY, text)) return false;
  centerY = text.toDouble();
  if (!ReadValueText(projection, kProjType, text)) return false;
  coordType = text.toInt();
  // Each list is read by a fresh parse of the file and appended to its vector, so entries the
  // caller already had in a vector stay in front.
  return ReadLayerList(kWorkLayers, workLayers) && ReadLayerList(kBaseLayers, baseLayers);
}

TiXmlElement* CProjectSetting::OpenRoot(XmlFile& file) const {
  // This test is what makes operations on an unbound object fail: the null root travels through
  // Child, and the caller finds no element.
  return m_loaded ? LoadRoot(file, m_path) : nullptr;
}

TiXmlElement* CProjectSetting::OpenValue(XmlFile& file, const char* section,
                                         const char* key) const {
  return Child(Child(OpenRoot(file), section), key);
}

bool CProjectSetting::ReadValue(const char* section, const char* key, Geo_string& text) {
  XmlFile file;
  const TiXmlElement* element = OpenValue(file, section, key);
  if (!element) return false;
  text = XmlText(element);
  return !text.empty();
}

bool CProjectSetting::WriteValue(const char* section, const char* key, const Geo_string& text) {
  XmlFile file;
  TiXmlElement* element = OpenValue(file, section, key);
  // Only the text of an element that is already in the file is changed; a missing section or key
  // is not created and answers false. The file is saved only when the new text could be set.
  return element && XmlSetText(element, text) && file.Save(m_path, kFileMode);
}

bool CProjectSetting::ReadMapScale(double& scale) {
  XmlFile file;
  const TiXmlElement* element = OpenValue(file, kProjection, kMapScale);
  if (!element) return false;
  const Geo_string text = XmlText(element);
  // Unlike ReadValueText, an empty element is no failure here, so the caller should put a default
  // in `scale` before the call.
  if (!text.empty()) scale = text.toDouble();
  return true;
}

bool CProjectSetting::ReadMapCenter(double& x, double& y) {
  XmlFile file;
  TiXmlElement* projection = Child(OpenRoot(file), kProjection);
  Geo_string text;
  if (!ReadValueText(projection, kCenterX, text)) return false;
  // x is already replaced when y turns out to be missing or empty, so after false the pair must
  // not be used as a position.
  x = text.toDouble();
  if (!ReadValueText(projection, kCenterY, text)) return false;
  y = text.toDouble();
  return true;
}

bool CProjectSetting::WriteNumber(const char* key, double value, int decimals) {
  return WriteValue(kProjection, key, Geo_string(value, decimals));
}

bool CProjectSetting::WriteMapScale(double scale) {
  return WriteNumber(kMapScale, scale, kCreateDecimals);
}

bool CProjectSetting::WriteMapCenter(double x, double y) {
  // Two separate rounds of parse, change and save; y is attempted only after x has been saved.
  return WriteNumber(kCenterX, x, kCenterDecimals) && WriteNumber(kCenterY, y, kCenterDecimals);
}

bool CProjectSetting::WriteTransPara(const Geo_string& refPara) {
  return WriteValue(kProjection, kTransPara, refPara);
}

bool CProjectSetting::ReadLayerList(const char* list, std::vector<LayerItem>& items) {
  XmlFile file;
  const TiXmlElement* element = Child(OpenRoot(file), list);
  if (!element) return false;
  // Compares the characters and not the pointers, so a caller's own string with the same spelling
  // also counts as the base-map list.
  const bool isBaseMap = std::string_view(list) == kBaseLayers;
  for (const TiXmlElement* item = element->FirstChildElement("item"); item;
       item = item->NextSiblingElement("item"))
    if (const TiXmlElement* name = item->FirstChildElement("name"))
      items.push_back(ReadLayerEntry(name, isBaseMap));
  return true;
}

std::vector<LayerItem> CProjectSetting::ReadAllLayerFields() {
  std::vector<LayerItem> items;
  // The result is dropped on purpose of the return type: an unbound object, an unreadable file and
  // an empty list all give an empty vector.
  ReadLayerList(kWorkLayers, items);
  return items;
}

bool CProjectSetting::ReadLayerFields(const char* list, const Geo_string& layer,
                                      FeatureTypeRec& record) {
  std::vector<LayerItem> items;
  // A list that cannot be read leaves `items` empty and ends in the same false as an unknown
  // layer; `record` is untouched in both cases.
  ReadLayerList(list, items);
  const auto found = FindLayerItem(items, layer);
  if (found == items.end()) return false;
  record = *found;
  return true;
}

bool CProjectSetting::ReadWorkLayer(const Geo_string& layer, FeatureTypeRec& record) {
  return ReadLayerFields(kWorkLayers, layer, record);
}

bool CProjectSetting::AddLayerItem(const char* list, const Geo_string& name,
                                   const LayerItem& item) {
  XmlFile file;
  TiXmlElement* element = Child(OpenRoot(file), list);
  // The duplicate check covers this list only, so the same name may stand in the work list and in
  // the base-map list.
  if (!element || FindLayerEntry(element, name)) return false;
  std::unique_ptr<TiXmlElement> entry = MakeLayerEntry(name, item, true);
  if (!entry) return false;
  // InsertBeforeChild puts a copy into the tree, and `entry` still frees its own node.
  // LinkEndChild takes the node itself, hence the release(); without it the node would be freed
  // twice.
  if (TiXmlElement* first = element->FirstChildElement("item"))
    element->InsertBeforeChild(first, *entry);
  else
    element->LinkEndChild(entry.release());
  return file.Save(m_path, kFileMode);
}

bool CProjectSetting::RemoveLayerItem(const char* list, const Geo_string& name) {
  XmlFile file;
  TiXmlElement* element = Child(OpenRoot(file), list);
  TiXmlElement* entry = element ? FindLayerEntry(element, name) : nullptr;
  // FindLayerEntry gives the name element, so its parent, the whole item, is what has to go.
  // RemoveChild also deletes it, and `entry` is dangling from then on.
  return entry && element->RemoveChild(entry->Parent()) && file.Save(m_path, kFileMode);
}

bool CProjectSetting::MoveLayerItem(const char* list, const Geo_string& name, int position) {
  if (position < 0) return false;
  XmlFile file;
  TiXmlElement* element = Child(OpenRoot(file), list);
  TiXmlElement* entry = element ? FindLayerEntry(element, name) : nullptr;
  if (!entry) return false;
  // The item is cloned before the removal because RemoveChild deletes the original.
  std::unique_ptr<TiXmlNode> item(entry->Parent()->Clone());
  element->RemoveChild(entry->Parent());
  TiXmlElement* before = element->FirstChildElement();
  // Positions are counted in the list without the moved item. With A, B, C, moving A to 1 counts
  // in B, C, stops at C and gives B, A, C; moving A to 2 runs off the end and gives B, C, A.
  for (int index = 0; before && index < position; ++index) before = before->NextSiblingElement();
  if (before)
    element->InsertBeforeChild(before, *item);
  else
    element->LinkEndChild(item.release());
  return file.Save(m_path, kFileMode);
}

bool CProjectSetting::SetLayerAttribute(const Geo_string& name, const char* attribute, int value) {
  XmlFile file;
  TiXmlElement* root = OpenRoot(file);
  if (!root) return false;
  for (const char* list : {kWorkLayers, kBaseLayers}) {
    TiXmlElement* element = Child(root, list);
    if (TiXmlElement* entry = element ? FindLayerEntry(element, name) : nullptr) {
      // The attribute goes on the name element inside the item. The break keeps the change to one
      // list: a layer named in both is changed among the work layers only.
      entry->SetAttribute(attribute, value);
      break;
    }
  }
  return file.Save(m_path, kFileMode);
}

bool CProjectSetting::AddWorkLayer(const Geo_string& name, const LayerItem& item) {
  return AddLayerItem(kWorkLayers, name, item);
}
bool CProjectSetting::AddBaseLayer(const Geo_string& name, const LayerItem& item) {
  return AddLayerItem(kBaseLayers, name, item);
}
bool CProjectSetting::RemoveWorkLayer(const Geo_string& name) {
  return RemoveLayerItem(kWorkLayers, name);
}
bool CProjectSetting::RemoveBaseLayer(const Geo_string& name) {
  return RemoveLayerItem(kBaseLayers, name);
}
bool CProjectSetting::SetWorkLayerPos(const Geo_string& name, int position) {
  return MoveLayerItem(kWorkLayers, name, position);
}
bool CProjectSetting::SetBaseLayerPos(const Geo_string& name, int position) {
  return MoveLayerItem(kBaseLayers, name, position);
}
bool CProjectSetting::SetLayerVisible(const Geo_string& name, int value) {
  return SetLayerAttribute(name, "LayerVisible", value);
}
bool CProjectSetting::SetLayerEdit(const Geo_string& name, int value) {
  return SetLayerAttribute(name, "LayerEdit", value);
}

TaskType CProjectSetting::ReadTaskType(const Geo_string& path) {
  XmlFile file;
  const TiXmlElement* element = Child(Child(LoadRoot(file, path), kProjection), kTaskType);
  // A missing file or element becomes 0, which no row of kTaskTypes carries, so it falls back to
  // the first row just as an unknown number such as 9 does.
  return TaskTypeOfProjectNumber(element ? XmlText(element).toInt() : 0);
}

bool CProjectSetting::ReadLayerDicts(const Geo_string& path,
                                     std::map<Geo_string, std::vector<FieldDef>>& dicts) {
  XmlFile file;
  TiXmlElement* root = LoadRoot(file, path);
  if (!root) return false;
  TiXmlElement* list = Child(root, kWorkLayers);
  // A file that has its root but no work-layer list still answers true and adds nothing to
  // `dicts`.
  for (const TiXmlElement* item = list ? list->FirstChildElement("item") : nullptr; item;
       item = item->NextSiblingElement("item")) {
    const TiXmlElement* name = item->FirstChildElement("name");
    if (!name) continue;
    std::vector<FieldDef> fields;
    ReadFieldElements(name->FirstChildElement(), "FieldName", fields);
    // Trimmed in the copy handed out only; the file keeps its text, and ReadLayerList returns the
    // domains untrimmed.
    for (FieldDef& field : fields) field.domain = TrimValueDomain(field.domain);
    // emplace does not replace an existing key. When two layers share a bare name the first in
    // file order wins, and entries the caller already had in `dicts` win over the file.
    dicts.emplace(BareLayerName(XmlAttribute(name, "LayerName")), std::move(fields));
  }
  return true;
}

bool CProjectSetting::ReadLayerDict(const Geo_string& path, const Geo_string& layer,
                                    std::vector<FieldDef>& fields) {
  std::map<Geo_string, std::vector<FieldDef>> dicts;
  // Builds the dictionaries of all work layers to pick one, so a caller that needs several layers
  // does better with ReadLayerDicts. A failed read leaves the map empty and shows as a layer not
  // found. `layer` must be a bare name, since the keys are.
  ReadLayerDicts(path, dicts);
  const auto found = dicts.find(layer);
  if (found == dicts.end()) return false;
  fields = found->second;
  return true;
}

bool CProjectSetting::ReadFieldDef(const Geo_string& path, const Geo_string& layer,
                                   const Geo_string& fieldName, FieldDef& field) {
  std::vector<FieldDef> fields;
  // The field comes with its domain already trimmed, and every call parses the file again; `field`
  // is set only on a match.
  if (!ReadLayerDict(path, layer, fields)) return false;
  for (const FieldDef& candidate : fields) {
    if (candidate.name == fieldName) {
      field = candidate;
      return true;
    }
  }
  return false;
}

bool CProjectSetting::WriteFieldDomain(const Geo_string& path, const Geo_string& layer,
                                       const Geo_string& fieldName, const Geo_string& domain) {
  XmlFile file;
  TiXmlElement* list = Child(LoadRoot(file, path), kWorkLayers);
  for (TiXmlElement* item = list ? list->FirstChildElement("item") : nullptr; item;
       item = item->NextSiblingElement("item")) {
    TiXmlElement* name = item->FirstChildElement("name");
    // The stored name is reduced to its bare form but `layer` is compared as given, so a path or
    // an extension in `layer` matches nothing.
    if (!name || BareLayerName(XmlAttribute(name, "LayerName")) != layer) continue;
    for (TiXmlElement* column = name->FirstChildElement("item_col"); column;
         column = column->NextSiblingElement("item_col")) {
      TiXmlElement* old = column->FirstChildElement("FieldDomain");
      // A column without a FieldDomain is skipped, not given one, and the search goes on through
      // the remaining columns and any later layer of the same bare name.
      if (!old || XmlAttribute(column, "FieldName") != fieldName) continue;
      // RemoveChild deletes the old element, and the new one becomes the last child of the column.
      // Returning right after it limits the change to one field, and nothing reaches the disk if
      // the text cannot be set.
      column->RemoveChild(old);
      auto* element = new TiXmlElement("FieldDomain");
      column->LinkEndChild(element);
      return XmlSetText(element, domain) && file.Save(path, kFileMode);
    }
  }
  return false;
}
