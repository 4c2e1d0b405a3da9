#pragma once
// Accessor of a project's settings file, projects folder/name/name.xml
// (format at the top of project_setting.cpp). Nothing is cached: every
// operation parses the file and every change saves it whole at once.
// Operations answer true or false and show nothing. The operations on the
// object's own file answer false while it is bound to none (Create or Load
// binds it); the static ones work on any settings file given by its path.

#include <map>
#include <vector>

#include "geo_string.h"
#include "settings/field_records.h"
#include "settings/task_type.h"

class TiXmlElement;
class XmlFile;

class CProjectSetting {
 public:
  // The two layer lists.
  static constexpr const char* kWorkLayers = "Layer_contol";
  static constexpr const char* kBaseLayers = "MapLayer_contol";

  bool IsLoaded() const { return m_loaded; }
  const Geo_string& GetPath() const { return m_path; }

  // CreateFile with centre (0, 0) and scale 200.
  bool Create(const Geo_string& folder, const Geo_string& name, const Geo_string& spatialValue,
              const Geo_string& refPara, int coordType);
  // Writes a new file over any existing one; binds the object to it when
  // the save succeeds.
  bool CreateFile(const Geo_string& folder, const Geo_string& name, const Geo_string& spatialValue,
                  const Geo_string& refPara, int coordType, double centerX, double centerY,
                  double scale);
  // Binds the object to the file and reads it; true only when every value
  // element holds text and both lists exist. Outputs read before a failure
  // stay filled.
  bool Load(const Geo_string& folder, const Geo_string& name, std::vector<LayerItem>& workLayers,
            std::vector<LayerItem>& baseLayers, double& centerX, double& centerY, int& coordType,
            double& scale, Geo_string& spatialValue, Geo_string& refPara);

  // proj_setting/section/key; ReadValue is true when the text is not empty.
  bool ReadValue(const char* section, const char* key, Geo_string& text);
  bool WriteValue(const char* section, const char* key, const Geo_string& text);

  // Without the element false; an element without text leaves the scale.
  bool ReadMapScale(double& scale);
  bool ReadMapCenter(double& x, double& y);
  bool WriteMapScale(double scale);
  bool WriteMapCenter(double x, double y);
  bool WriteTransPara(const Geo_string& refPara);

  // Appends the entries of a list (kWorkLayers or kBaseLayers), in file
  // order, domains as stored; true when the list exists.
  bool ReadLayerList(const char* list, std::vector<LayerItem>& items);
  std::vector<LayerItem> ReadAllLayerFields();
  bool ReadLayerFields(const char* list, const Geo_string& layer, FeatureTypeRec& record);
  bool ReadWorkLayer(const Geo_string& layer, FeatureTypeRec& record);

  // A new layer goes before the first; a name already listed answers false.
  bool AddWorkLayer(const Geo_string& name, const LayerItem& item);
  bool AddBaseLayer(const Geo_string& name, const LayerItem& item);
  bool RemoveWorkLayer(const Geo_string& name);
  bool RemoveBaseLayer(const Geo_string& name);
  // Moves the layer before the element at `position` (0 is the front), to
  // the back when the list is shorter; a negative position answers false.
  bool SetWorkLayerPos(const Geo_string& name, int position);
  bool SetBaseLayerPos(const Geo_string& name, int position);
  // The work list first, then the base-map list; the file is saved even
  // when the name is in neither.
  bool SetLayerVisible(const Geo_string& name, int value);
  bool SetLayerEdit(const Geo_string& name, int value);

  // task_type as task_type.h numbers it; a number of no kind (or no file)
  // is collection.
  static TaskType ReadTaskType(const Geo_string& path);
  // Work-layer field dictionaries by bare layer name (no folder, no
  // extension), domains without trailing separators; true when the file
  // parses and has its root.
  static bool ReadLayerDicts(const Geo_string& path,
                             std::map<Geo_string, std::vector<FieldDef>>& dicts);
  static bool ReadLayerDict(const Geo_string& path, const Geo_string& layer,
                            std::vector<FieldDef>& fields);
  static bool ReadFieldDef(const Geo_string& path, const Geo_string& layer,
                           const Geo_string& fieldName, FieldDef& field);
  // Replaces the FieldDomain of one field of a work layer found by bare
  // name; false (and no save) when the layer, field or element is missing.
  static bool WriteFieldDomain(const Geo_string& path, const Geo_string& layer,
                               const Geo_string& fieldName, const Geo_string& domain);

 private:
  // The root of the bound file; null when unbound, unreadable or rootless.
  TiXmlElement* OpenRoot(XmlFile& file) const;
  TiXmlElement* OpenValue(XmlFile& file, const char* section, const char* key) const;
  bool WriteNumber(const char* key, double value, int decimals);
  bool AddLayerItem(const char* list, const Geo_string& name, const LayerItem& item);
  bool RemoveLayerItem(const char* list, const Geo_string& name);
  bool MoveLayerItem(const char* list, const Geo_string& name, int position);
  bool SetLayerAttribute(const Geo_string& name, const char* attribute, int value);

  Geo_string m_path;      // full path of the bound file
  bool m_loaded = false;  // bound to a file
};
