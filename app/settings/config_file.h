#pragma once
// Accessor of the program-wide configuration file "config.xml" in the
// program folder (format at the top of config_file.cpp). Nothing is cached:
// every operation parses the file and every change saves it whole, so the
// file on disk is the only state. Operations answer true or false and show
// nothing; while the file could neither be read nor written at construction
// every operation answers false and touches nothing.

#include <cstdint>
#include <vector>

#include "geo_string.h"
#include "geo_sync.h"
#include "nmea/gps_config.h"
#include "settings/field_records.h"

class TiXmlElement;
class XmlFile;

class CConfigFile {
 public:
  // path := program folder + "/" + fileName; reads the file, or writes the
  // complete default file when it is missing or does not parse (the file
  // that does not parse renamed aside first; when it cannot be, nothing is
  // written and the object is not loaded).
  explicit CConfigFile(const Geo_string& fileName);
  CConfigFile(const CConfigFile&) = delete;
  CConfigFile& operator=(const CConfigFile&) = delete;

  bool IsLoaded() const { return m_loaded; }
  // Where a file that was there but did not parse was moved before the
  // default file took its place; empty when none was.
  const Geo_string& DamagedFileKeptAs() const { return m_damagedKeptAs; }

  // True when the key element exists (also without text); `text` is
  // emptied first.
  bool ReadValue(const char* section, const char* key, Geo_string& text);
  // Replaces the key's text; never creates a section or key. Every
  // operation below that writes several keys writes them in one parse and
  // one save, so that it changes all of them or, failing, none.
  bool WriteValue(const char* section, const char* key, const Geo_string& text);
  // Removes every child element of the section.
  bool ClearSection(const char* section);

  bool ReadDataPath(Geo_string& path, int& type);
  bool ReadWorkPath(Geo_string& path, int& type);
  bool ReadMapPath(Geo_string& path, int& type);
  bool WriteDataPath(const Geo_string& path, int type);
  bool WriteWorkPath(const Geo_string& path, int type);
  bool WriteMapPath(const Geo_string& path, int type);
  // WorkType and MapType: the layers are files of the folder named.
  static constexpr int kLayersInFiles = 0;
  // The three pairs at once: the root with its directory type, the work
  // and map folders with kLayersInFiles.
  bool WriteDataPaths(const Geo_string& dataPath, const Geo_string& workPath,
                      const Geo_string& mapPath, int dirType);

  // The port changes only when all three keys exist.
  bool ReadServer(Geo_string& address, int& port, Geo_string& userId);
  bool WriteServer(const Geo_string& address, int port, const Geo_string& userId);

  // A new file's RefPara: four parameters, all zero.
  static constexpr const wchar_t* kDefaultRefPara =
      L"1,0.0000000000000,0.0000000000000,0.0000000000000,0.0000000000000,0.0000000000000,"
      L"0.0000000000000,0.000000000000,0.0000000000000,0.0000000000000,0.0000000000000,"
      L"0.0000000000000,0.000,";

  bool ReadSpatialRef(Geo_string& spatialValue, Geo_string& refPara);
  bool WriteSpatialRef(const Geo_string& spatialValue, const Geo_string& refPara);

  // True when the key exists and holds text.
  bool ReadLastWorkspace(Geo_string& name);
  bool WriteLastWorkspace(const Geo_string& name);

  // versinNet; 0 when missing or not loaded.
  std::uint32_t ReadVersionMode();
  bool WriteVersionMode(int mode);

  // Stops with false at the first key that is missing or has no text; the
  // values after it stay as they were.
  bool ReadCollectSettings(int& ptNum, int& linePtNum, int& seqLineIntl);
  bool WriteCollectSettings(int ptNum, int linePtNum, int seqLineIntl);

  // Stops with false at the first missing key. An integer key without text
  // keeps its field; a text key without text empties it.
  bool ReadGpsConfig(GpsConfig& config);
  bool WriteGpsConfig(const GpsConfig& config);

  // Appends the feature-type names, in file order.
  bool ReadFeatureNames(std::vector<Geo_string>& names);
  bool WriteFeatureNames(const std::vector<Geo_string>& names);

  // Appends the base-map layers (IsBaseMap 1), in file order.
  bool ReadMapLayers(std::vector<LayerItem>& layers);
  // Replaces the base-map layers, in list order, in one save; their field
  // lists are not written.
  bool WriteMapLayers(const std::vector<LayerItem>& layers);

  // Appends one FieldDef per element from `first` on (the field children of
  // a layer's "name" element); serves the project settings file too.
  static void ReadLayerFields(const TiXmlElement* first, std::vector<FieldDef>& fields);

 private:
  void LoadConfig(const Geo_string& fileName);
  bool WriteDefaultConfig();
  // Parses the file and finds the section; null when the file is not
  // loaded, does not parse or lacks the root or the section.
  TiXmlElement* OpenSection(XmlFile& file, const char* section);
  bool Save(const XmlFile& file);
  struct KeyText {
    const char* key;
    Geo_string text;
  };
  // False, the file unchanged, when a key is missing or a text has no form
  // in the code page.
  bool WriteKeys(const char* section, const std::vector<KeyText>& keys);
  bool ReadKeyInt(const char* section, const char* key, int& value);
  bool ReadPathPair(const char* pathKey, const char* typeKey, Geo_string& path, int& type);
  bool WritePathPair(const char* pathKey, const char* typeKey, const Geo_string& path, int type);

  Geo_Lock m_lock;  // one parse-and-save cycle at a time
  bool m_loaded = false;
  Geo_string m_path;  // full path of the file
  Geo_string m_damagedKeptAs;
};
