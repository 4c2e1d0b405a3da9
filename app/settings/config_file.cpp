// config.xml: the program-wide settings, in the program folder.
//
// XML 1.0 with the declaration version "1.0", encoding "gb2312", standalone
// "yes"; texts are bytes of the system code page (GBK). The root element
// VeltoMap_Config holds ten sections; each section's child elements are its
// keys and a key's value is its element's text (integers as decimal text;
// an element without text is a present, empty key). In file order:
//
//   VeltoData_Config       Path DirType WorkPath WorkType MapPath MapType
//                          (DirType 0 device memory, 1 storage card; a
//                          WorkType or MapType not 0 names the database
//                          layer source instead of the folder of files)
//   VeltoComm_Config       ip port id
//   VeltoLSRef_Config      SpatialValue RefPara
//   VeltoGPS_Config        HardType ReciverType Port Baud Glonass DGPSSource
//                          DGPSPort DGPSIP DGPSSourceBase DGPServerType
//                          DGPSNtripServerName DGPSUserName DGPSPassWord
//                          DGPStationID   (the GpsConfig fields; the four
//                          DGPSIP..DGPSPassWord texts, the rest integers)
//   VeltoLWS_Config        name  (last opened project)
//   VeltoVMI_Config        projname mapversion versinNet  (0 basic, 1 network)
//   VeltoMLayer_Config     one "item" per base-map layer (layer_xml.cpp)
//   VeltoFeather_Config    one <Feather>name</Feather> per feature-type name
//   VeltoGPSCollec_Config  ptNum linePtNum seqLineIntl
//   VeltoExportData_Config ExportPath ExitExport OpenExPath
//
// projname, mapversion and the VeltoExportData_Config keys are kept empty.
// A missing or unparsable file is replaced by the default file: every key
// element empty, SpatialValue and RefPara holding WGS 84 geographic, and the
// names of the built-in feature types (feature_kind.h); an unparsable one is kept
// aside first, for the program to tell the user. An existing file is never
// repaired: a section or key it lacks stays missing.
//
// DGPSPassWord is the caster password in clear text, as the format requires;
// the file is therefore created and rewritten with mode 0600, and no value
// of VeltoGPS_Config or VeltoComm_Config is ever logged.

#include "settings/config_file.h"

#include <cstdio>
#include <memory>
#include <mutex>
#include <string_view>

#include "geo_path.h"
#include "geo_wgs84_text.h"
#include "settings/layer_xml.h"
#include "settings/xml_file.h"

namespace {

using Guard = std::lock_guard<Geo_Lock>;

constexpr const char* kRoot = "VeltoMap_Config";
constexpr const char* kDataSection = "VeltoData_Config";
constexpr const char* kCommSection = "VeltoComm_Config";
constexpr const char* kSpatialSection = "VeltoLSRef_Config";
constexpr const char* kGpsSection = "VeltoGPS_Config";
constexpr const char* kWorkspaceSection = "VeltoLWS_Config";
constexpr const char* kVersionSection = "VeltoVMI_Config";
constexpr const char* kMapLayerSection = "VeltoMLayer_Config";
constexpr const char* kFeatureSection = "VeltoFeather_Config";
constexpr const char* kCollectSection = "VeltoGPSCollec_Config";

constexpr mode_t kFileMode = 0600;  // the file holds the caster password

// The default file's sections and keys, in file order.
struct SectionKeys {
  const char* section;
  std::string_view keys;  // comma-separated; the two list sections have none
};
constexpr SectionKeys kDefaultSections[] = {
    {kDataSection, "Path,DirType,WorkPath,WorkType,MapPath,MapType"},
    {kCommSection, "ip,port,id"},
    {kSpatialSection, "SpatialValue,RefPara"},
    {kGpsSection,
     "HardType,ReciverType,Port,Baud,Glonass,DGPSSource,DGPSPort,DGPSIP,DGPSSourceBase,"
     "DGPServerType,DGPSNtripServerName,DGPSUserName,DGPSPassWord,DGPStationID"},
    {kWorkspaceSection, "name"},
    {kVersionSection, "projname,mapversion,versinNet"},
    {kMapLayerSection, ""},
    {kFeatureSection, ""},
    {kCollectSection, "ptNum,linePtNum,seqLineIntl"},
    {"VeltoExportData_Config", "ExportPath,ExitExport,OpenExPath"},
};

// The built-in feature types, in the kinds' order.
std::vector<Geo_string> BuiltInTypeNames() {
  std::vector<Geo_string> names;
  for (const FeatureKindRow& row : kFeatureKinds)
    if (row.builtInType) names.push_back(row.builtInType);
  return names;
}

// One empty element per name of a comma-separated list; empty names
// (leading, trailing or doubled commas) are skipped.
void BuildConfigSection(TiXmlElement* section, std::string_view keys) {
  while (!keys.empty()) {
    const std::size_t comma = keys.find(',');
    const std::string_view key = keys.substr(0, comma);
    if (!key.empty()) section->LinkEndChild(new TiXmlElement(std::string(key)));
    keys = comma == std::string_view::npos ? std::string_view() : keys.substr(comma + 1);
  }
}

// Renames the file to the first free name of "<path>.damaged",
// "<path>.damaged2", ...; the new path, or empty when it cannot be moved.
Geo_string KeepAside(const Geo_string& path) {
  for (int number = 1; number < 1000; ++number) {
    Geo_string aside = path + L".damaged";
    if (number > 1) aside += std::to_wstring(number);
    if (Geo_FileExists(aside)) continue;
    return std::rename(Geo_PathToNative(path).c_str(), Geo_PathToNative(aside).c_str()) == 0
               ? aside
               : Geo_string();
  }
  return {};
}

}  // namespace

CConfigFile::CConfigFile(const Geo_string& fileName) { LoadConfig(fileName); }

void CConfigFile::LoadConfig(const Geo_string& fileName) {
  Guard guard(m_lock);
  m_path = Geo_JoinPath(Geo_GetProgramFolder(), fileName);
  XmlFile file;
  if (file.Load(m_path)) {
    m_loaded = true;
    return;
  }
  // A file that is there but does not parse (cut short by a power loss,
  // say) still holds the user's settings: it moves aside, never under the
  // default file.
  if (Geo_FileExists(m_path)) {
    m_damagedKeptAs = KeepAside(m_path);
    if (m_damagedKeptAs.empty()) return;
  }
  m_loaded = WriteDefaultConfig();
  m_loaded = WriteSpatialRef(kWgs84CoordSysTextW.data(), kDefaultRefPara);
  m_loaded = WriteFeatureNames(BuiltInTypeNames());
}

bool CConfigFile::WriteDefaultConfig() {
  XmlFile file;
  file.doc.LinkEndChild(new TiXmlDeclaration("1.0", "gb2312", "yes"));
  auto* root = new TiXmlElement(kRoot);
  file.doc.LinkEndChild(root);
  for (const SectionKeys& entry : kDefaultSections) {
    auto* section = new TiXmlElement(entry.section);
    root->LinkEndChild(section);
    BuildConfigSection(section, entry.keys);
  }
  return file.Save(m_path, kFileMode);
}

TiXmlElement* CConfigFile::OpenSection(XmlFile& file, const char* section) {
  if (!m_loaded || !file.Load(m_path)) return nullptr;
  TiXmlElement* root = file.Root(kRoot);
  return root ? root->FirstChildElement(section) : nullptr;
}

bool CConfigFile::Save(const XmlFile& file) { return file.Save(m_path, kFileMode); }

bool CConfigFile::ReadValue(const char* section, const char* key, Geo_string& text) {
  Guard guard(m_lock);
  text.clear();
  XmlFile file;
  TiXmlElement* parent = OpenSection(file, section);
  const TiXmlElement* element = parent ? parent->FirstChildElement(key) : nullptr;
  if (!element) return false;
  text = XmlText(element);
  return true;
}

bool CConfigFile::WriteValue(const char* section, const char* key, const Geo_string& text) {
  return WriteKeys(section, {{key, text}});
}

bool CConfigFile::WriteKeys(const char* section, const std::vector<KeyText>& keys) {
  Guard guard(m_lock);
  XmlFile file;
  TiXmlElement* parent = OpenSection(file, section);
  if (!parent) return false;
  for (const KeyText& entry : keys) {
    TiXmlElement* element = parent->FirstChildElement(entry.key);
    if (!element || !XmlSetText(element, entry.text)) return false;
  }
  return Save(file);
}

bool CConfigFile::ClearSection(const char* section) {
  Guard guard(m_lock);
  XmlFile file;
  TiXmlElement* parent = OpenSection(file, section);
  if (!parent) return false;
  while (TiXmlElement* child = parent->FirstChildElement()) parent->RemoveChild(child);
  return Save(file);
}

bool CConfigFile::ReadKeyInt(const char* section, const char* key, int& value) {
  Geo_string text;
  if (!ReadValue(section, key, text) || text.empty()) return false;
  value = text.toInt();
  return true;
}

bool CConfigFile::ReadPathPair(const char* pathKey, const char* typeKey, Geo_string& path,
                               int& type) {
  Guard guard(m_lock);
  Geo_string typeText;
  if (!ReadValue(kDataSection, pathKey, path) || !ReadValue(kDataSection, typeKey, typeText))
    return false;
  type = typeText.toInt();
  return true;
}

bool CConfigFile::WritePathPair(const char* pathKey, const char* typeKey, const Geo_string& path,
                                int type) {
  return WriteKeys(kDataSection, {{pathKey, path}, {typeKey, Geo_string(type)}});
}

bool CConfigFile::ReadDataPath(Geo_string& path, int& type) {
  return ReadPathPair("Path", "DirType", path, type);
}
bool CConfigFile::ReadWorkPath(Geo_string& path, int& type) {
  return ReadPathPair("WorkPath", "WorkType", path, type);
}
bool CConfigFile::ReadMapPath(Geo_string& path, int& type) {
  return ReadPathPair("MapPath", "MapType", path, type);
}
bool CConfigFile::WriteDataPath(const Geo_string& path, int type) {
  return WritePathPair("Path", "DirType", path, type);
}
bool CConfigFile::WriteWorkPath(const Geo_string& path, int type) {
  return WritePathPair("WorkPath", "WorkType", path, type);
}
bool CConfigFile::WriteMapPath(const Geo_string& path, int type) {
  return WritePathPair("MapPath", "MapType", path, type);
}
bool CConfigFile::WriteDataPaths(const Geo_string& dataPath, const Geo_string& workPath,
                                 const Geo_string& mapPath, int dirType) {
  // The work and map types name their layers' source, not the storage: a
  // root on the card keeps its layers in files as one in device memory.
  const Geo_string inFiles(kLayersInFiles);
  return WriteKeys(kDataSection, {{"Path", dataPath},
                                  {"DirType", Geo_string(dirType)},
                                  {"WorkPath", workPath},
                                  {"WorkType", inFiles},
                                  {"MapPath", mapPath},
                                  {"MapType", inFiles}});
}

bool CConfigFile::ReadServer(Geo_string& address, int& port, Geo_string& userId) {
  Guard guard(m_lock);
  Geo_string portText;
  if (!ReadValue(kCommSection, "ip", address) || !ReadValue(kCommSection, "port", portText) ||
      !ReadValue(kCommSection, "id", userId))
    return false;
  port = portText.toInt();
  return true;
}

bool CConfigFile::WriteServer(const Geo_string& address, int port, const Geo_string& userId) {
  return WriteKeys(kCommSection, {{"ip", address}, {"port", Geo_string(port)}, {"id", userId}});
}

bool CConfigFile::ReadSpatialRef(Geo_string& spatialValue, Geo_string& refPara) {
  Guard guard(m_lock);
  return ReadValue(kSpatialSection, "SpatialValue", spatialValue) &&
         ReadValue(kSpatialSection, "RefPara", refPara);
}

bool CConfigFile::WriteSpatialRef(const Geo_string& spatialValue, const Geo_string& refPara) {
  return WriteKeys(kSpatialSection, {{"SpatialValue", spatialValue}, {"RefPara", refPara}});
}

bool CConfigFile::ReadLastWorkspace(Geo_string& name) {
  return ReadValue(kWorkspaceSection, "name", name) && !name.empty();
}

bool CConfigFile::WriteLastWorkspace(const Geo_string& name) {
  return WriteValue(kWorkspaceSection, "name", name);
}

std::uint32_t CConfigFile::ReadVersionMode() {
  Geo_string text;
  return ReadValue(kVersionSection, "versinNet", text) ? text.toULong() : 0;
}

bool CConfigFile::WriteVersionMode(int mode) {
  return WriteValue(kVersionSection, "versinNet", Geo_string(mode));
}

bool CConfigFile::ReadCollectSettings(int& ptNum, int& linePtNum, int& seqLineIntl) {
  Guard guard(m_lock);
  return ReadKeyInt(kCollectSection, "ptNum", ptNum) &&
         ReadKeyInt(kCollectSection, "linePtNum", linePtNum) &&
         ReadKeyInt(kCollectSection, "seqLineIntl", seqLineIntl);
}

bool CConfigFile::WriteCollectSettings(int ptNum, int linePtNum, int seqLineIntl) {
  return WriteKeys(kCollectSection, {{"ptNum", Geo_string(ptNum)},
                                     {"linePtNum", Geo_string(linePtNum)},
                                     {"seqLineIntl", Geo_string(seqLineIntl)}});
}

bool CConfigFile::ReadGpsConfig(GpsConfig& config) {
  Guard guard(m_lock);
  for (const GpsConfigField& entry : kGpsConfigFields) {
    Geo_string text;
    if (!ReadValue(kGpsSection, entry.name, text)) return false;
    if (entry.text)
      config.*entry.text = text;
    else if (!text.empty())
      config.*entry.number = text.toInt();
  }
  return true;
}

bool CConfigFile::WriteGpsConfig(const GpsConfig& config) {
  std::vector<KeyText> keys;
  for (const GpsConfigField& entry : kGpsConfigFields)
    keys.push_back(
        {entry.name, entry.text ? config.*entry.text : Geo_string(config.*entry.number)});
  return WriteKeys(kGpsSection, keys);
}

bool CConfigFile::ReadFeatureNames(std::vector<Geo_string>& names) {
  Guard guard(m_lock);
  XmlFile file;
  const TiXmlElement* section = OpenSection(file, kFeatureSection);
  if (!section) return false;
  for (const TiXmlElement* child = section->FirstChildElement(); child;
       child = child->NextSiblingElement())
    names.push_back(XmlText(child));
  return true;
}

// The section is cleared and refilled in one document and saved once, so a
// name that fails leaves the stored names as they were.
bool CConfigFile::WriteFeatureNames(const std::vector<Geo_string>& names) {
  Guard guard(m_lock);
  XmlFile file;
  TiXmlElement* section = OpenSection(file, kFeatureSection);
  if (!section) return false;
  section->Clear();
  for (const Geo_string& name : names)
    if (!WriteXmlChild(section, "Feather", name)) return false;
  return Save(file);
}

bool CConfigFile::ReadMapLayers(std::vector<LayerItem>& layers) {
  Guard guard(m_lock);
  XmlFile file;
  const TiXmlElement* section = OpenSection(file, kMapLayerSection);
  if (!section) return false;
  for (const TiXmlElement* item = section->FirstChildElement("item"); item;
       item = item->NextSiblingElement("item"))
    if (const TiXmlElement* name = item->FirstChildElement("name"))
      layers.push_back(ReadLayerEntry(name, true));
  return true;
}

// The list is replaced in one document and saved once, so a failure or a
// kill part way leaves the stored list whole, the old one or the new one.
bool CConfigFile::WriteMapLayers(const std::vector<LayerItem>& layers) {
  Guard guard(m_lock);
  XmlFile file;
  TiXmlElement* section = OpenSection(file, kMapLayerSection);
  if (!section) return false;
  section->Clear();
  for (const LayerItem& layer : layers) {
    std::unique_ptr<TiXmlElement> entry = MakeLayerEntry(layer.name, layer, false);
    if (!entry) return false;
    section->LinkEndChild(entry.release());
  }
  return Save(file);
}

void CConfigFile::ReadLayerFields(const TiXmlElement* first, std::vector<FieldDef>& fields) {
  ReadFieldElements(first, nullptr, fields);
}
