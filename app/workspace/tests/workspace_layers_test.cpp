// The workspace manager's layer operations on a project with the real
// engine library: the map and the project settings file kept in step.

#include <functional>

#include "workspace_fixture.h"

namespace workspace_test {
namespace {

class WorkspaceLayersTest : public WorkspaceTest {
 public:
  // Work layers A then B (B, created last, is the edit layer and the map's
  // first layer) and the base-map layer M at the back.
  void CreateABM() {
    MakeBaseMapLayer(L"M", {{500000, 3000000, 0}});
    ASSERT_TRUE(Create(L"P1", {Item(L"A"), Item(L"B")}, {BaseItem(L"M")}));
    ASSERT_TRUE(errors.empty());
  }
  std::string EditName() const {
    Layer edit;
    return manager->GetEditLayer(edit) ? Utf8(edit->GetName()) : std::string("(none)");
  }
  std::string MapOrder() const {
    std::string order;
    Geo_string name;
    for (int i = 0; manager->GetLayerName(i, name); ++i) order += Utf8(name);
    return order;
  }
  bool Visible(const wchar_t* name) const {
    Layer layer;
    return manager->FindLayer(name, layer) && layer->IsVisible();
  }
};

struct EdgeCase {
  const char* name;
  std::function<void(WorkspaceLayersTest&)> run;
};

class WorkspaceEdgeCaseTest : public WorkspaceLayersTest,
                              public ::testing::WithParamInterface<EdgeCase> {};

void PrintTo(const EdgeCase& c, std::ostream* out) { *out << c.name; }

TEST_P(WorkspaceEdgeCaseTest, Holds) { GetParam().run(*this); }

const EdgeCase kEdgeCases[] = {
    {"DuplicateNameGoesToTheErrorList",
     [](WorkspaceLayersTest& t) {
       // The base-map list loads first, so the work layer of that name fails.
       t.MakeBaseMapLayer(L"同名", {{500000, 3000000, 0}});
       ASSERT_TRUE(t.Create(L"P1", {Item(L"同名")}));
       t.manager->CloseProject();
       CProjectSetting settings;
       t.BindSettings(settings);
       ASSERT_TRUE(settings.AddBaseLayer(L"同名", BaseItem(L"同名")));
       ASSERT_TRUE(t.Open(L"P1"));
       EXPECT_EQ(t.errors, std::vector<Geo_string>{L"同名"});
       EXPECT_EQ(t.manager->IsBaseLayerName(L"同名"), 1);
       EXPECT_EQ(t.manager->CountWorkLayers(), 0);
     }},
    {"HidingTheEditLayerIsRefused",
     [](WorkspaceLayersTest& t) {
       t.CreateABM();
       EXPECT_FALSE(t.manager->SetLayerVisible(L"B", false));
       EXPECT_TRUE(t.Visible(L"B"));
       EXPECT_EQ(t.LayerAttribute("B", "LayerVisible"), "1");
       EXPECT_TRUE(t.manager->SetLayerVisible(L"A", false));
       EXPECT_FALSE(t.Visible(L"A"));
       EXPECT_EQ(t.LayerAttribute("A", "LayerVisible"), "0");
     }},
    {"RemovingTheEditLayerHandsItToTheFirstWorkLayer",
     [](WorkspaceLayersTest& t) {
       t.CreateABM();
       ASSERT_TRUE(t.manager->SetLayerVisible(L"A", false));
       ASSERT_TRUE(t.manager->RemoveLayer(L"B"));
       EXPECT_EQ(t.EditName(), "A");
       EXPECT_TRUE(t.Visible(L"A"));
       EXPECT_EQ(t.LayerAttribute("A", "LayerEdit"), "1");
       EXPECT_EQ(t.LayerAttribute("A", "LayerVisible"), "1");
       EXPECT_EQ(t.LayerNames("Layer_contol"), "A");
       EXPECT_FALSE(t.manager->GetCollectStatus().HasSketch(L"B"));
       EXPECT_TRUE(fs::exists(t.projects / "P1" / "B.db"));
     }},
    {"RemovingTheEditLayerBehindABaseMapLeavesNone",
     [](WorkspaceLayersTest& t) {
       t.CreateABM();
       EXPECT_FALSE(t.manager->MoveBaseLayer(L"M", 0));
       ASSERT_TRUE(t.manager->RemoveLayer(L"B"));
       EXPECT_EQ(t.EditName(), "(none)");
       EXPECT_EQ(t.manager->GetEditGeomType(), 0);
       EXPECT_EQ(t.LayerAttribute("A", "LayerEdit"), "0");
     }},
    {"MovingABaseMapAmongTheWorkLayersStoresNothing",
     [](WorkspaceLayersTest& t) {
       t.CreateABM();
       ASSERT_EQ(t.MapOrder(), "BAM");
       const std::string before = ReadBytes(t.ProjectFile());
       EXPECT_FALSE(t.manager->MoveBaseLayer(L"M", 1));
       EXPECT_EQ(t.MapOrder(), "BMA");
       EXPECT_EQ(ReadBytes(t.ProjectFile()), before);
       EXPECT_TRUE(t.manager->MoveWorkLayer(L"A", 0));
       EXPECT_EQ(t.LayerNames("Layer_contol"), "A,B");
       EXPECT_FALSE(t.manager->MoveWorkLayer(L"A", 2));
     }},
    {"AHiddenLayerLoadsHiddenAndStaysSo",
     [](WorkspaceLayersTest& t) {
       t.MakeBaseMapLayer(L"M", {{500000, 3000000, 0}});
       LayerItem hidden = BaseItem(L"M");
       hidden.LayerVisible = 0;
       ASSERT_TRUE(t.Create(L"P1", {Item(L"A")}, {hidden}));
       EXPECT_FALSE(t.Visible(L"M"));
       EXPECT_EQ(t.LayerAttribute("M", "LayerVisible"), "0");
       t.manager->CloseProject();
       ASSERT_TRUE(t.Open(L"P1"));
       EXPECT_FALSE(t.Visible(L"M"));
       EXPECT_EQ(t.LayerAttribute("M", "LayerVisible"), "0");
     }},
};

INSTANTIATE_TEST_SUITE_P(Layers, WorkspaceEdgeCaseTest, ::testing::ValuesIn(kEdgeCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The order the user leaves, of the work layers and of the base maps, is
// the order of the project's lists and the map's order once the project is
// opened again; in a web-map project the web base map, which no list holds,
// stays at the back.
class WorkspaceOrderTest : public WorkspaceLayersTest, public ::testing::WithParamInterface<int> {};

TEST_P(WorkspaceOrderTest, AReopenedProjectShowsTheOrderLeft) {
  MakeBaseMapLayer(L"M", {{500000, 3000000, 0}});
  MakeBaseMapLayer(L"N", {{500100, 3000100, 0}});
  ASSERT_TRUE(Create(L"P1", {Item(L"A"), Item(L"B"), Item(L"C")}, {BaseItem(L"M"), BaseItem(L"N")},
                     GetParam()));
  const std::string web = GetParam() == 1 ? "网络底图" : "";
  ASSERT_EQ(MapOrder(), "CBANM" + web);
  ASSERT_TRUE(manager->MoveWorkLayer(L"A", 0));
  ASSERT_TRUE(manager->MoveBaseLayer(L"M", 3));
  const std::string shown = MapOrder();
  ASSERT_EQ(shown, "ACBMN" + web);
  EXPECT_EQ(LayerNames("Layer_contol"), "A,C,B");
  EXPECT_EQ(LayerNames("MapLayer_contol"), "M,N");
  manager->CloseProject();
  Reopen();
  ASSERT_TRUE(Open(L"P1"));
  EXPECT_TRUE(errors.empty());
  EXPECT_EQ(MapOrder(), shown);
  EXPECT_EQ(EditName(), "C") << "the edit layer stays where it was";
  EXPECT_EQ(LayerNames("Layer_contol"), "A,C,B");
  EXPECT_EQ(LayerNames("MapLayer_contol"), "M,N");
}

INSTANTIATE_TEST_SUITE_P(CoordTypes, WorkspaceOrderTest, ::testing::Values(0, 1),
                         [](const auto& info) {
                           return std::string(info.param == 1 ? "WebMap" : "Plane");
                         });

// Every field type text reaches the engine as one of its three types and
// comes back as that type's text; a text outside the seven, also on the
// first field, is taken as text. So is an engine type outside the three.
TEST_F(WorkspaceLayersTest, FieldTypesRoundTripThroughTheEngine) {
  const std::pair<const wchar_t*, const wchar_t*> types[] = {
      {L"未知型", L"字符型"}, {L"整型", L"整型"},     {L"浮点型", L"浮点型"},
      {L"长度型", L"浮点型"}, {L"面积型", L"浮点型"}, {L"字符型", L"字符型"},
      {L"照片型", L"字符型"}, {L"日期型", L"字符型"}, {L"", L"字符型"},
  };
  std::vector<FieldDef> fields;
  for (const auto& [given, readBack] : types) {
    fields.push_back(Field((Geo_string(L"f") + Geo_string(fields.size())).c_str(), given, L"5"));
  }
  ASSERT_TRUE(Create(L"P1", {Item(L"类型", 1, fields)}));
  Layer layer;
  ASSERT_TRUE(manager->FindLayer(L"类型", layer));
  std::vector<FieldDef> read;
  ASSERT_TRUE(manager->GetLayerFieldDefs(layer, read));
  ASSERT_EQ(read.size(), fields.size());
  for (size_t i = 0; i < read.size(); ++i) {
    SCOPED_TRACE(Utf8(types[i].first));
    EXPECT_EQ(read[i].name, fields[i].name);
    EXPECT_EQ(read[i].typeName, types[i].second);
  }
  EXPECT_EQ(read[1].defaultValue, L"5");
  EXPECT_EQ(read[2].defaultValue, L"5.000000");
}

// Layer files keep three types; a schema may hold the two narrower ones,
// which read back as text, on the first field as on any other.
TEST_F(WorkspaceLayersTest, EngineTypesOutsideTheThreeReadAsText) {
  const std::pair<std::int32_t, const wchar_t*> types[] = {
      {kFieldInt16, L"字符型"},  {kFieldInt32, L"整型"},  {kFieldFloat, L"字符型"},
      {kFieldDouble, L"浮点型"}, {kFieldText, L"字符型"},
  };
  auto schema = NewObject<ITF_Fields>(L"Gis_Fields", L"ITF_Fields");
  for (const auto& [type, typeName] : types) {
    ASSERT_TRUE(schema->AddTypedField((L"f" + std::to_wstring(type)).c_str(), type, 0, 0));
  }
  std::vector<FieldDef> read;
  manager->ReadFieldDefs(schema.get(), read);
  ASSERT_EQ(read.size(), std::size(types));
  for (size_t i = 0; i < read.size(); ++i) EXPECT_EQ(read[i].typeName, types[i].second) << i;
}

TEST_F(WorkspaceLayersTest, FieldDictionariesComeFromTheFileOrTheLayer) {
  MakeBaseMapLayer(L"M", {{500000, 3000000, 0}});
  ASSERT_TRUE(
      Create(L"P1", {Item(L"A", 1, {Field(L"名称", L"照片型", L"x.jpg")})}, {BaseItem(L"M")}));
  std::vector<FieldDef> fields;
  ASSERT_TRUE(manager->GetLayerFields(L"A", fields));
  ASSERT_EQ(fields.size(), 1u);
  EXPECT_EQ(fields[0].typeName, L"照片型");  // as stored, not as the engine keeps it
  std::map<Geo_string, std::vector<FieldDef>> all;
  ASSERT_TRUE(manager->GetAllLayerFields(all));
  EXPECT_EQ(all.size(), 2u);
  EXPECT_EQ(all[L"A"].size(), 1u);
  EXPECT_TRUE(all.count(L"M"));
  EXPECT_FALSE(manager->GetLayerFields(L"none", fields));
}

// Only the work-layer list holds definitions; a closed workspace has none.
TEST_F(WorkspaceLayersTest, AWorkLayerDefinitionIsItsEntryInTheProject) {
  FeatureTypeRec definition;
  EXPECT_FALSE(manager->GetWorkLayerDefinition(L"A", definition));
  MakeBaseMapLayer(L"M", {{500000, 3000000, 0}});
  ASSERT_TRUE(Create(L"P1", {Item(L"A", 3, {Field(L"名称", L"字符型"), Field(L"高", L"浮点型")})},
                     {BaseItem(L"M")}));
  ASSERT_TRUE(manager->GetWorkLayerDefinition(L"A", definition));
  EXPECT_EQ(definition.LayerType, 3);
  EXPECT_EQ(definition.LayerVector, 1);
  ASSERT_EQ(definition.fields.size(), 2u);
  EXPECT_EQ(definition.fields[1].name, L"高");
  EXPECT_EQ(definition.fields[1].typeName, L"浮点型");
  EXPECT_FALSE(manager->GetWorkLayerDefinition(L"M", definition));
  EXPECT_FALSE(manager->GetWorkLayerDefinition(L"none", definition));
}

// While closed every layer operation refuses.
TEST_F(WorkspaceLayersTest, AClosedWorkspaceRefusesLayerWork) {
  Layer layer;
  std::vector<Geo_string> names;
  EXPECT_FALSE(manager->LoadLayer(L"A", Item(L"A"), layer));
  EXPECT_FALSE(manager->CreateWorkLayer(L"A", Item(L"A"), layer));
  EXPECT_FALSE(manager->FindLayer(L"A", layer));
  EXPECT_FALSE(manager->GetLayerAt(0, layer));
  EXPECT_FALSE(manager->SetLayerVisible(L"A", true));
  EXPECT_FALSE(manager->RemoveLayer(L"A"));
  EXPECT_FALSE(manager->GetWorkLayerNames(names));
  EXPECT_FALSE(manager->ApplyTransPara(kShifted));
  EXPECT_EQ(manager->CountBaseLayers(), 0);
}

// The database layer source has no engine entries: each load and create of
// its kind fails cleanly and lands in the error list.
TEST_F(WorkspaceLayersTest, ANonZeroStorageFlagFailsEachLayer) {
  manager.reset();
  manager =
      std::make_unique<CWorkspaceMgr>(map, 1, L"db.example,5432,gis,user,secret", 1,
                                      L"db.example,5432,maps,user,secret", PathText(projects));
  ASSERT_TRUE(Create(L"P1", {Item(L"A")}, {BaseItem(L"M")}));
  EXPECT_EQ(errors, (std::vector<Geo_string>{L"M", L"A"}));
  EXPECT_EQ(map->GetLayerCount(), 0u);
  EXPECT_EQ(LayerNames("Layer_contol"), "");
}

}  // namespace
}  // namespace workspace_test
