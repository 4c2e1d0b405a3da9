// Creating, opening and closing projects through the workspace manager with
// the real engine library: the folder, the settings file as xmllint reads
// it, the layer files as the sqlite3 tool reads them, and the map.

#include <algorithm>

#include "geo_wgs84_text.h"
#include "workspace_fixture.h"

namespace workspace_test {
namespace {

const std::vector<FieldDef> kPointFields = {Field(L"名称", L"字符型", L"无名"),
                                            Field(L"编号", L"整型", L"7")};

class WorkspaceProjectTest : public WorkspaceTest {
 protected:
  // P1 with the two system layers and a base-map layer holding two points.
  void CreateP1() {
    MakeBaseMapLayer(L"底图", {{500000, 3000000, 0}, {501000, 3002000, 0}});
    ASSERT_TRUE(
        Create(L"P1", {Item(L"系统点", 1, kPointFields), Item(L"系统线", 3)}, {BaseItem(L"底图")}));
    ASSERT_TRUE(errors.empty());
  }
  void CentreAndScale(double& x, double& y, double& scale) const {
    double centre[2] = {0, 0};
    Trans()->GetCenter(centre);
    Trans()->GetScale(&scale);
    x = centre[0];
    y = centre[1];
  }
};

std::vector<std::string> FolderEntries(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

TEST_F(WorkspaceProjectTest, CreateLaysOutTheProjectAndItsLayers) {
  // An old project of the same name goes with everything in it.
  fs::create_directories(projects / "P1");
  WriteBytes(projects / "P1" / "old.txt", "old");
  CreateP1();

  EXPECT_FALSE(manager->IsProjectClosed());
  const std::vector<std::string> expected = {"P1.xml",    "系统点.db",  "系统点.gdt", "系统点.gdx",
                                             "系统线.db", "系统线.gdt", "系统线.gdx"};
  std::vector<std::string> sorted = expected;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(FolderEntries(projects / "P1"), sorted);
  EXPECT_NE(SqliteRows(projects / "P1" / "系统点.db", ".tables").find("prop"), std::string::npos);

  // Newest work layer first, each with its fields; the base map in its list.
  EXPECT_EQ(LayerNames("Layer_contol"), "系统线,系统点");
  EXPECT_EQ(LayerNames("MapLayer_contol"), "底图");
  EXPECT_EQ(XPath("string(//name[@LayerName='系统点']/item_col[1]/@FieldName)"), "名称");
  EXPECT_EQ(XPath("string(//name[@LayerName='系统点']/item_col[2]/FieldType)"), "整型");
  EXPECT_EQ(XPath("string(//name[@LayerName='系统点']/item_col[2]/FieldDefaultValue)"), "7");
  EXPECT_EQ(XPath("count(//name[@LayerName='系统线']/item_col)"), "1");
  EXPECT_EQ(LayerAttribute("系统线", "LayerEdit"), "1");
  EXPECT_EQ(LayerAttribute("系统点", "LayerEdit"), "0");

  Layer edit;
  ASSERT_TRUE(manager->GetEditLayer(edit));
  EXPECT_EQ(Geo_string(edit->GetName()), L"系统线");
  EXPECT_EQ(manager->GetEditGeomType(), 3);
  EXPECT_EQ(Trans()->GetMapUnits(), kUnitsMetre);
  EXPECT_EQ(manager->IsProjected(), 1);
  EXPECT_EQ(manager->CountWorkLayers(), 2);
  EXPECT_EQ(manager->CountBaseLayers(), 1);
  EXPECT_EQ(manager->IsBaseLayerName(L"底图"), 1);
  const CCollectStatus& collect = manager->GetCollectStatus();
  EXPECT_TRUE(collect.HasSketch(L"系统点"));
  EXPECT_TRUE(collect.HasSketch(L"系统线"));
  EXPECT_FALSE(collect.HasSketch(L"底图"));
  EXPECT_TRUE(collect.AllSketchesEmpty());
  EXPECT_TRUE(collect.GetSketch(L"系统点").empty());
  EXPECT_EQ(collect.GetMode(), CCollectStatus::kCollectGnss);
  EXPECT_FALSE(collect.IsBusy());
  EXPECT_EQ(manager->GetTaskType(), 1);
  Geo_string ledger;
  manager->GetLedgerDbPath(ledger);
  EXPECT_EQ(ledger, PathText(projects / "P1" / "P1-Ledger.db"));
  Geo_string settings;
  manager->GetSettingsPath(settings);
  EXPECT_EQ(settings, PathText(ProjectFile()));
  manager->CloseProject();
  manager->GetSettingsPath(settings);
  EXPECT_EQ(settings, L"");
}

// Names that are no single plain folder name, or that the file's code page
// cannot hold, are refused before anything is deleted, also when opening.
// Two questions of the project's coordinates: whether it names
// transformation parameters (the waypoints' target coordinates) and
// whether it projects (what its features measure on). A geographic project
// with the default parameter text answers yes and no.
TEST_F(WorkspaceProjectTest, ParametersAndPlaneCoordinatesAreTwoQuestions) {
  const struct {
    const wchar_t* name;
    ProjectCoordSys coordSys;
    bool transParams;
    bool plane;
  } cases[] = {
      {L"G0", {kWgs84CoordSysTextW.data(), L"", 0}, false, false},
      {L"G1", {kWgs84CoordSysTextW.data(), CConfigFile::kDefaultRefPara, 0}, true, false},
      {L"P1", Gauss117(), true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Utf8(c.name));
    ASSERT_TRUE(manager->CreateProject(c.name, c.coordSys, {Item(L"系统点")}, {}, errors));
    EXPECT_EQ(manager->HasTransParams(), c.transParams);
    EXPECT_EQ(manager->HasPlaneCoordinates(), c.plane);
  }
}

TEST_F(WorkspaceProjectTest, NamesOutsideOneFolderAreRefused) {
  fs::create_directories(projects / "P0");
  WriteBytes(projects / "P0" / "P0.xml", "neighbour");
  fs::create_directories(dataRoot / "x");
  WriteBytes(dataRoot / "x" / "x.xml", "outside");
  const Geo_string names[] = {L"", L".", L"..", L"a/b", L"../x", L"a\x01z", L"P\U0001F600"};
  for (const Geo_string& name : names) {
    SCOPED_TRACE(Utf8(name));
    EXPECT_FALSE(Create(name, {Item(L"系统点")}));
    EXPECT_FALSE(Open(name));
    EXPECT_TRUE(manager->IsProjectClosed());
  }
  EXPECT_EQ(ReadBytes(projects / "P0" / "P0.xml"), "neighbour");
  EXPECT_EQ(ReadBytes(dataRoot / "x" / "x.xml"), "outside");
}

TEST_F(WorkspaceProjectTest, OpenFailsWithoutAnyOfTheEightElements) {
  CreateP1();
  manager->CloseProject();
  const std::string whole = ReadBytes(ProjectFile());
  const char* elements[] = {"gps_SpatialReference", "gps_TransPara",  "default_mapscale",
                            "map_center_x",         "map_center_y",   "proj_type",
                            "Layer_contol",         "MapLayer_contol"};
  for (const char* element : elements) {
    SCOPED_TRACE(element);
    WriteBytes(ProjectFile(), whole);
    EditProjectFile(element);
    ASSERT_EQ(XPath(std::string("count(//") + element + ")"), "0");
    EXPECT_FALSE(Open(L"P1"));
    EXPECT_TRUE(manager->IsProjectClosed());
    EXPECT_EQ(manager->GetCoordType(), 0);
    EXPECT_EQ(map->GetLayerCount(), 0u);
  }
  WriteBytes(ProjectFile(), whole);
  EXPECT_TRUE(Open(L"P1"));
}

// A stored view of centre (0, 0) and scale 200 is no view: the display fits
// the layers' full extent. Any other view comes back as it was stored.
TEST_F(WorkspaceProjectTest, OpenRestoresTheStoredViewOrFitsTheExtent) {
  CreateP1();
  manager->CloseProject();
  struct Case {
    double x, y, scale;
    bool fits;
  };
  const Case cases[] = {
      {0, 0, 200, true}, {500250.123456789, 3000750.5, 4321.25, false}, {0, 0, 1500, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scale);
    CProjectSetting settings;
    BindSettings(settings);
    ASSERT_TRUE(settings.WriteMapCenter(c.x, c.y) && settings.WriteMapScale(c.scale));
    Reopen();
    ASSERT_TRUE(Open(L"P1"));
    double x, y, scale;
    CentreAndScale(x, y, scale);
    if (c.fits) {
      Gis_EnvelopeRect extent{};
      ASSERT_TRUE(map->GetFullExtent(&extent));
      Trans()->SetVisibleExtent(&extent);
      double fitX, fitY, fitScale;
      CentreAndScale(fitX, fitY, fitScale);
      EXPECT_EQ(x, fitX);
      EXPECT_EQ(y, fitY);
      EXPECT_EQ(scale, fitScale);
      EXPECT_NEAR(x, 500500, 100);
    } else {
      EXPECT_NEAR(x, c.x, 1e-6);
      EXPECT_NEAR(y, c.y, 1e-6);
      EXPECT_NEAR(scale, c.scale, 1e-6);
    }
    manager->CloseProject();
  }
}

TEST_F(WorkspaceProjectTest, OpenLoadsLayersTaskTypeAndEditLayer) {
  CreateP1();
  manager->CloseProject();
  // A work layer whose file is no database fails alone.
  WriteBytes(projects / "P1" / "系统点.db", "not a database at all, just text");
  EditProjectFile("task_type", "3");
  // No entry asks to be the edit layer: the map's first layer becomes it.
  CProjectSetting settings;
  BindSettings(settings);
  ASSERT_TRUE(settings.SetLayerEdit(L"系统线", 0));

  ASSERT_TRUE(Open(L"P1"));
  EXPECT_EQ(errors, std::vector<Geo_string>{L"系统点"});
  EXPECT_EQ(manager->GetTaskType(), 3);
  std::vector<Geo_string> names;
  manager->GetWorkLayerNames(names);
  EXPECT_EQ(names, std::vector<Geo_string>{L"系统线"});
  Geo_string last;
  ASSERT_TRUE(manager->GetLayerName(map->GetLayerCount() - 1, last));
  EXPECT_EQ(last, L"底图");
  Layer edit;
  ASSERT_TRUE(manager->GetEditLayer(edit));
  EXPECT_EQ(Geo_string(edit->GetName()), L"系统线");
  EXPECT_EQ(LayerAttribute("系统线", "LayerEdit"), "1");
}

// A "." in the name of a folder above the project starts no extension:
// every layer is made in the project's folder, none beside the dotted
// folder, and the project opens again with all of them.
TEST_F(WorkspaceProjectTest, ADottedFolderAboveTheProjectKeepsItsLayersInIt) {
  const fs::path dottedProjects = folder / "survey.v2" / "Project";
  fs::create_directories(dottedProjects);
  manager = std::make_unique<CWorkspaceMgr>(map, 0, PathText(dottedProjects), 0,
                                            PathText(mapFolder), PathText(dottedProjects));
  const char* const names[] = {"系统点", "系统线", "系统面"};
  ASSERT_TRUE(Create(L"P1", {Item(L"系统点", 1), Item(L"系统线", 3), Item(L"系统面", 4)}));
  EXPECT_EQ(errors, std::vector<Geo_string>{});
  for (const char* name : names)
    for (const char* extension : {".db", ".gdx", ".gdt"})
      EXPECT_TRUE(fs::is_regular_file(dottedProjects / "P1" / (std::string(name) + extension)))
          << name << extension;
  EXPECT_EQ(FolderEntries(folder / "survey.v2"), std::vector<std::string>{"Project"});
  EXPECT_FALSE(fs::exists(folder / "survey.db"));
  manager->CloseProject();
  ASSERT_TRUE(Open(L"P1"));
  EXPECT_EQ(errors, std::vector<Geo_string>{});
  EXPECT_EQ(map->GetLayerCount(), 3u);
}

TEST_F(WorkspaceProjectTest, CloseStoresTheViewWithItsDecimals) {
  CreateP1();
  const double centre[2] = {500123.123456789, 3000456.987654321};
  const double scale = 1234.5678;
  Trans()->SetCenter(centre);
  Trans()->SetScale(&scale);
  double x, y, stored;
  CentreAndScale(x, y, stored);
  EXPECT_TRUE(manager->CloseProject());
  EXPECT_TRUE(manager->IsProjectClosed());
  EXPECT_EQ(XPath("string(//map_center_x)"), std::string(Geo_string(x, 9).toMultiByte()));
  EXPECT_EQ(XPath("string(//map_center_y)"), std::string(Geo_string(y, 9).toMultiByte()));
  EXPECT_EQ(XPath("string(//default_mapscale)"), "1234.57");
  EXPECT_EQ(XPath("string(//map_center_x)"), "500123.123456789");
}

TEST_F(WorkspaceProjectTest, LastWorkspaceGoesToTheConfiguration) {
  CreateP1();
  ASSERT_TRUE(manager->SaveAsLastWorkspace());
  CGlobalData* global = CGlobalData::GetInstance();
  Geo_string name, spatialValue, refPara;
  ASSERT_TRUE(global->ReadLastWorkspace(name));
  ASSERT_TRUE(global->ReadSpatialRef(spatialValue, refPara));
  EXPECT_EQ(name, L"P1");
  EXPECT_EQ(spatialValue, kGauss117);
  EXPECT_EQ(refPara, kNoShift);
}

}  // namespace
}  // namespace workspace_test
