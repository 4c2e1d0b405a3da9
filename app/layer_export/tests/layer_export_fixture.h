#pragma once
// What the layer export tests share: the program off screen with a project
// P1 of the layers a test asks for, features put into them through the
// engine, the project folder, and the peers' reading of exported files
// (export_cells.py: Python's csv module, python3-xlrd, LibreOffice).

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "geometry/feature_geometry.h"
#include "itf_polys.h"
#include "layer_export/layer_export.h"
#include "view_fixture.h"

namespace view_test {

// Where the export tests put their features: a plane project's metres.
constexpr double kEast = 500100, kNorth = 3480000;

using Cells = std::vector<std::vector<std::string>>;  // UTF-8 texts by row

inline std::string FileBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline std::string Gbk(const wchar_t* text) { return Geo_string(text).toMultiByte(); }

class LayerExportTest : public ViewTest {
 protected:
  // Opens P1 in the view with `layers` on the coordinate system given, in
  // the map in the order given (the program started first when it is not
  // running yet).
  void OpenExportProject(std::vector<LayerItem> layers, const wchar_t* spatialValue = nullptr) {
    if (!view) StartView();
    ProjectCoordSys system = workspace_test::Gauss117();
    if (spatialValue) system.spatialValue = spatialValue;
    // Each layer made goes on top.
    std::reverse(layers.begin(), layers.end());
    std::vector<Geo_string> errors;
    ASSERT_TRUE(Workspace().CreateProject(L"P1", system, layers, {}, errors));
    ASSERT_TRUE(view->OpenProject(L"P1", errors));
  }
  fs::path ProjectFolder() {
    Geo_string projects;
    Workspace().GetProjectsFolder(projects);
    return fs::path(projects.toWString()) / "P1";
  }
  // A feature of `layer` through `points` (none: a polyline without
  // vertices, which the engine stores) with the values given, stored; its
  // id.
  uint32_t AddFeature(const wchar_t* layer, const std::vector<Gis_PointXYZ>& points,
                      const std::vector<std::wstring>& values = {}) {
    CWorkspaceMgr::Layer found;
    EXPECT_TRUE(Workspace().FindLayer(layer, found));
    Gis_ObjPtr<ITF_VectorFeature> feature;
    if (points.empty()) {
      Gis_ObjPtr<ITF_VectorLayerAgent> agent;
      EXPECT_TRUE(Workspace().AttachLayerByName(layer, agent));
      feature =
          TakeOut<ITF_VectorFeature>([&](ITF_VectorFeature** out) { agent->CreateFeature(out); });
      auto line = workspace_test::NewObject<ITF_Polyline>(L"Gis_Polyline", L"ITF_Polyline");
      Gis_ObjPtr<ITF_Geometry> empty;
      empty.QueryFrom(line.get(), L"ITF_Geometry");
      if (feature) feature->SetGeometry(empty.get());
    } else {
      EXPECT_TRUE(CreateVectorFeature(found.get(), points, feature));
    }
    if (!feature) return 0;
    for (size_t i = 0; i < values.size(); ++i)
      feature->SetValueText(uint32_t(i), Geo_string(values[i].c_str()).toMultiByte().c_str());
    EXPECT_EQ(feature->Store(), 1);
    return feature->GetId();
  }
  int Export(const wchar_t* layer, const std::string& file, bool csv, bool lengthKm = false,
             bool areaKm = false, bool dms = false) {
    CWorkspaceMgr::Layer found;
    EXPECT_TRUE(Workspace().FindLayer(layer, found));
    CLayerExport exporter;
    return exporter.Export(Geo_string((ProjectFolder() / file).wstring()), found.get(), csv,
                           lengthKm, areaKm, dms);
  }
  // The file's cells as export_cells.py reads them (`kind` csv, xls or
  // office).
  static Cells PeerCells(const std::string& kind, const fs::path& file,
                         const std::string& extra = {}) {
    std::vector<std::string> command{"/usr/bin/python3",
                                     OMBRIX_SOURCE_DIR "/app/layer_export/tests/export_cells.py",
                                     kind, file.string()};
    if (!extra.empty()) command.push_back(extra);
    const ombrix_test::ProgramRun run = ombrix_test::RunProgram(command);
    EXPECT_EQ(run.status, 0) << run.errors << run.output;
    Cells cells;
    std::vector<std::string>* row = &cells.emplace_back();
    std::string cell;
    for (const char c : run.output) {
      if (c == '\x1f' || c == '\x1e') {
        row->push_back(cell);
        cell.clear();
        if (c == '\x1e') row = &cells.emplace_back();
      } else {
        cell += c;
      }
    }
    row->push_back(cell);
    return cells;
  }
};

inline std::string U8(const wchar_t* text) { return Geo_ToUTF8(text); }

}  // namespace view_test
