#pragma once
// What the project dialog tests share: a fresh program folder with its data
// root, the map view over the real engine library (the dialogs work on its
// workspace manager), projects and layer files made there, and the
// configuration file and databases read back by xmllint and sqlite3.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "dialog_driving.h"
#include "settings/global_data.h"
#include "settings_test_files.h"
#include "ui/modal_run.h"
#include "view/kel_mapper_view.h"
#include "workspace/workspace_mgr.h"
#include "workspace_fixture.h"

namespace projects_test {

using namespace settings_test;

using workspace_test::kGauss117;
using workspace_test::kNoShift;

// A work-layer and a base-map layer entry the engine can make.
inline LayerItem WorkLayer(const wchar_t* name) { return workspace_test::Item(name); }
inline LayerItem BaseMapLayer(const wchar_t* name) { return workspace_test::BaseItem(name); }

// Every file below a folder with its bytes.
inline std::map<std::string, std::string> Snapshot(const fs::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    files[fs::relative(entry.path(), folder).string()] =
        entry.is_regular_file() ? ReadBytes(entry.path()) : "<folder>";
  return files;
}

// The files added, removed or changed between two snapshots.
inline std::vector<std::string> Changes(const std::map<std::string, std::string>& before,
                                        const std::map<std::string, std::string>& after) {
  std::vector<std::string> changed;
  for (const auto& [name, bytes] : before) {
    const auto now = after.find(name);
    if (now == after.end() || now->second != bytes) changed.push_back(name);
  }
  for (const auto& entry : after)
    if (!before.count(entry.first)) changed.push_back(entry.first);
  return changed;
}

inline std::vector<std::wstring> Texts(const std::vector<Geo_MessageBoxRecord>& boxes) {
  std::vector<std::wstring> texts;
  for (const Geo_MessageBoxRecord& box : boxes) texts.push_back(box.text);
  return texts;
}

inline std::wstring LayerFailure(const std::wstring& name) {
  return L"图层 \"" + name + L"\" 加载失败！\r\n请检查图层文件是否存在、坐标系统是否匹配！";
}

class ProjectsTest : public TempFolderTest {
 protected:
  void SetUp() override {
    CGlobalData::DestroyInstance();
    view = std::make_unique<CKel_MapperView>(nullptr);
    ASSERT_NE(view->GetMap(), nullptr) << "the engine library did not load";
  }
  void TearDown() override {
    view.reset();
    CGlobalData::DestroyInstance();
  }

  CWorkspaceMgr& Workspace() const { return *view->GetWorkspaceMgr(); }

  // A project made through the workspace manager, then closed, with the
  // given work layers.
  void MakeProject(const wchar_t* name, const std::vector<LayerItem>& work,
                   const std::vector<LayerItem>& base = {}) {
    std::vector<Geo_string> errors;
    ASSERT_TRUE(Workspace().CreateProject(name, {kGauss117, kNoShift, 0}, work, base, errors));
    ASSERT_TRUE(errors.empty());
    Workspace().CloseProject();
  }

  // A base-map vector layer the engine can load, made as a work layer of a
  // scratch project and moved into the base-map folder.
  void MakeBaseMapFile(const wchar_t* name) {
    MakeProject(L"scratch", {WorkLayer(name)});
    for (const char* extension : {".db", ".gdx", ".gdt"}) {
      const std::string file = Geo_ToUTF8(name) + extension;
      fs::rename(projects / "scratch" / file, mapFolder / file);
    }
    fs::remove_all(projects / "scratch");
  }

  // What xmllint prints for the XPath expression on config.xml.
  std::string ConfigValue(const std::string& expression) const {
    const ombrix_test::ProgramRun run =
        RunProgram({"xmllint", "--xpath", expression, (folder / "config.xml").string()});
    std::string out = run.output + run.errors;
    while (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
  }
  std::string ConfiguredMapLayers() const {
    std::string names;
    for (int i = 1;; ++i) {
      const std::string name = ConfigValue("string(/VeltoMap_Config/VeltoMLayer_Config/item[" +
                                           std::to_string(i) + "]/name/@LayerName)");
      if (name.empty()) return names;
      names += (names.empty() ? "" : ",") + name;
    }
  }

  const fs::path dataRoot = folder / "VMapData";
  const fs::path projects = dataRoot / "Project";
  const fs::path mapFolder = dataRoot / "Map";
  std::unique_ptr<CKel_MapperView> view;
};

inline void Click(CDialog& dialog, int id) {
  QTest::mouseClick(Item<QCheckBox>(dialog, id), Qt::LeftButton);
}

inline bool Checked(CDialog& dialog, int id) { return Item<QCheckBox>(dialog, id)->isChecked(); }

}  // namespace projects_test
