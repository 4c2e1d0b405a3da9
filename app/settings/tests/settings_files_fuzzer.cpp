// Feeds arbitrary bytes, inside the root element of each file so that most
// inputs parse, as a project settings file and as config.xml to the
// readers: nothing may crash or read out of bounds, whatever a file
// received with a task or edited by hand holds.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "program_folder.h"
#include "settings/config_file.h"
#include "settings/project_setting.h"

namespace {

namespace fs = std::filesystem;

void Write(const fs::path& path, const char* root, const std::uint8_t* data, std::size_t size) {
  std::ofstream(path, std::ios::binary)
      << "<?xml version=\"1.0\" encoding=\"gb2312\" standalone=\"yes\" ?>\n<" << root << ">"
      << std::string(reinterpret_cast<const char*>(data), size) << "</" << root << ">\n";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // A fresh program folder for each input.
  const ombrix_test::ProgramFolder temp;
  const fs::path folder = temp.path();
  fs::create_directory(folder / "P");
  const fs::path project = folder / "P" / "P.xml";
  Write(project, "proj_setting", data, size);
  const Geo_string path(project.string());
  std::map<Geo_string, std::vector<FieldDef>> dicts;
  CProjectSetting::ReadLayerDicts(path, dicts);
  CProjectSetting::ReadTaskType(path);
  CProjectSetting settings;
  std::vector<LayerItem> work, base;
  double x, y, scale;
  int type;
  Geo_string spatialValue, refPara;
  settings.Load(Geo_string(folder.string()), L"P", work, base, x, y, type, scale, spatialValue,
                refPara);
  settings.SetWorkLayerPos(L"a", 1);

  Write(folder / "config.xml", "VeltoMap_Config", data, size);
  CConfigFile config(L"config.xml");
  GpsConfig gps;
  config.ReadGpsConfig(gps);
  std::vector<LayerItem> layers;
  config.ReadMapLayers(layers);
  std::vector<Geo_string> names;
  config.ReadFeatureNames(names);
  return 0;
}
