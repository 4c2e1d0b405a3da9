/*
 * Checks the project's XML settings file from both sides: what the settings object writes, and
 * what it or its static readers get back. The fixture makes a project folder "P1" in a temporary
 * folder, Create binds the object to the file inside it, and the tests then change layers, view
 * and single values. Results are read back through the class, through xmllint as an independent
 * parser, or as raw bytes where encoding or an unchanged file matters. An object has to be bound
 * by Create, CreateFile or Load before its own operations work, while the static readers take a
 * path and need no object.
 */
#include "settings/project_setting.h"
#include "comma_locale.h"
#include "settings_test_files.h"

namespace {

using namespace settings_test;

const wchar_t* const kSpatialValue =
    L"GCS_WGS_1984,WGS_1984,WGS_1984,6378137.0,298.257223563,0.0000000000000000,Degree,"
    L"0.0174532925199433,";
const wchar_t* const kRefPara = L"1,0.0,0.0,0.0,0.0,0.0,0.0,0.0,0.0,0.0,0.0,0.0,0.000,";

// IsBaseMap is left alone, since Load sets it from the list a layer is found in. The name may be
// empty when the entry is named by the first argument of AddWorkLayer.
LayerItem Layer(const wchar_t* name, std::vector<FieldDef> fields = {}) {
  LayerItem item;
  item.name = name;
  item.fields = std::move(fields);
  item.LayerType = 1;
  item.LayerVisible = 1;
  item.LayerVector = 1;
  return item;
}

// Everything Load fills in.
struct Loaded {
  std::vector<LayerItem> work, base;
  double x = 0, y = 0, scale = 0;
  int type = 0;
  Geo_string spatialValue, refPara;
};

std::vector<Geo_string> Names(const std::vector<LayerItem>& items) {
  std::vector<Geo_string> names;
  for (const LayerItem& item : items) names.push_back(item.name);
  return names;
}

class ProjectSettingTest : public TempFolderTest {
 protected:
  // The base class goes first because `folder` is used right after it. The project's own folder is
  // made here, so the tests do not depend on the settings object making it.
  void SetUp() override {
    TempFolderTest::SetUp();
    fs::create_directory(folder / "P1");
  }
  // A new project "P1" bound to `settings`.
  void Create() { ASSERT_TRUE(settings.Create(Folder(), L"P1", kSpatialValue, kRefPara, 2)); }
  Geo_string Folder() const { return Geo_string(folder.string()); }
  fs::path File() const { return folder / "P1" / "P1.xml"; }
  // Load of "P1" into `out` by `reader`.
  bool Load(CProjectSetting& reader, Loaded& out) const {
    return reader.Load(Folder(), L"P1", out.work, out.base, out.x, out.y, out.type, out.scale,
                       out.spatialValue, out.refPara);
  }
  std::string XPath(const std::string& expression) const {
    const ombrix_test::ProgramRun run =
        RunProgram({"xmllint", "--xpath", expression, File().string()});
    // Error text is joined to the output, so an expression that fails or a file that does not
    // parse shows its message in the failed comparison instead of an empty text.
    std::string out = run.output + run.errors;
    while (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
  }

  CProjectSetting settings;
};

TEST_F(ProjectSettingTest, NewFileHoldsTheValuesAndEmptyLists) {
  Create();
  EXPECT_EQ(settings.GetPath(), Geo_string(File().string()));
  // Elements are addressed by position, which fixes their order as well as their values. The last
  // row counts nodes of every kind, so the two new lists may not hold even a blank or a line
  // break.
  const struct {
    const char* xpath;
    const char* value;
  } cases[] = {
      {"name(/proj_setting/*[1])", "gps_projection"},
      {"count(/proj_setting/gps_projection/*)", "6"},
      {"string(/proj_setting/gps_projection/gps_SpatialReference)",
       "GCS_WGS_1984,WGS_1984,WGS_1984,6378137.0,298.257223563,0.0000000000000000,Degree,"
       "0.0174532925199433,"},
      {"string(/proj_setting/gps_projection/*[2])",
       "1,0.0,0.0,0.0,0.0,0.0,0.0,0.0,0.0,0.0,0.0,0.0,0.000,"},
      {"string(/proj_setting/gps_projection/*[3])", "200.00"},
      {"string(/proj_setting/gps_projection/*[4])", "0.00"},
      {"string(/proj_setting/gps_projection/*[5])", "0.00"},
      {"string(/proj_setting/gps_projection/*[6])", "2"},
      {"name(/proj_setting/*[2])", "Layer_contol"},
      {"name(/proj_setting/*[3])", "MapLayer_contol"},
      {"count(/proj_setting/*)", "3"},
      {"count(/proj_setting/Layer_contol/node()) + count(/proj_setting/MapLayer_contol/node())",
       "0"},
  };
  for (const auto& c : cases) EXPECT_EQ(XPath(c.xpath), c.value) << c.xpath;
}

TEST_F(ProjectSettingTest, ViewIsStoredWithNineDecimals) {
  Create();
  ASSERT_TRUE(settings.WriteMapCenter(120.5, 30.25));
  ASSERT_TRUE(settings.WriteMapScale(1500.126));
  EXPECT_EQ(XPath("string(//map_center_x)"), "120.500000000");
  EXPECT_EQ(XPath("string(//map_center_y)"), "30.250000000");
  EXPECT_EQ(XPath("string(//default_mapscale)"), "1500.13");
  double x = 0, y = 0, scale = 0;
  EXPECT_TRUE(settings.ReadMapCenter(x, y));
  EXPECT_EQ(x, 120.5);
  EXPECT_EQ(y, 30.25);
  EXPECT_TRUE(settings.ReadMapScale(scale));
  // The scale is kept with two decimals, so 1500.126 comes back as 1500.13 and the original number
  // is lost. The center keeps nine.
  EXPECT_EQ(scale, 1500.13);
}

// Under a locale with a decimal comma the file is written byte for byte as
// under "C", and a file written under "C" reads back the same values.
TEST_F(ProjectSettingTest, DecimalCommaLocaleChangesNothing) {
  // The file as created, and after the view is stored.
  const auto write = [&] {
    std::vector<std::string> files;
    EXPECT_TRUE(
        settings.CreateFile(Folder(), L"P1", kSpatialValue, kRefPara, 2, -0.125, 30.255, 1500.126));
    EXPECT_TRUE(settings.AddWorkLayer(L"W", Layer(L"W", {{L"高度", L"浮点型", L"2.5", L""}})));
    files.push_back(ReadBytes(File()));
    EXPECT_TRUE(settings.WriteMapCenter(440123.456789, 3512345.5));
    EXPECT_TRUE(settings.WriteMapScale(2000.5));
    files.push_back(ReadBytes(File()));
    return files;
  };
  const std::vector<std::string> underC = write();
  // CreateFile writes the center with two decimals, unlike WriteMapCenter with its nine. The
  // number -0.125 is exact in binary and lies halfway between two results, and it is rounded to
  // the even digit, -0.12.
  EXPECT_NE(underC[0].find("<map_center_x>-0.12</map_center_x>"), std::string::npos);
  EXPECT_NE(underC[1].find("<map_center_x>440123.456789000</map_center_x>"), std::string::npos);

  CommaLocale comma;
  if (!comma.active()) GTEST_SKIP() << "no locale with a decimal comma: " << comma.failure();
  CProjectSetting reader;
  Loaded loaded;
  ASSERT_TRUE(Load(reader, loaded));
  // The file on disk was written under "C". A conversion that followed the locale would stop at
  // the point and give 440123.
  EXPECT_EQ(loaded.x, 440123.456789);
  EXPECT_EQ(loaded.y, 3512345.5);
  EXPECT_EQ(loaded.scale, 2000.5);
  EXPECT_EQ(loaded.type, 2);
  EXPECT_EQ(loaded.refPara, Geo_string(kRefPara));

  // Repeats the whole sequence under the comma locale. CreateFile starts the file afresh,
  // otherwise adding layer W a second time would be refused as a duplicate.
  EXPECT_EQ(write(), underC);
}

TEST_F(ProjectSettingTest, NewLayersComeFirstAndNamesAreUnique) {
  Create();
  ASSERT_TRUE(settings.AddWorkLayer(L"A", Layer(L"A")));
  ASSERT_TRUE(settings.AddWorkLayer(L"B", Layer(L"B")));
  EXPECT_FALSE(settings.AddWorkLayer(L"A", Layer(L"A")));
  ASSERT_TRUE(settings.AddBaseLayer(L"A", Layer(L"A")));  // another list
  // B was added last and stands first. The base layer A is not in this list, and its name did not
  // collide because names are unique within one list.
  EXPECT_EQ(Names(settings.ReadAllLayerFields()), (std::vector<Geo_string>{L"B", L"A"}));
  ASSERT_TRUE(settings.RemoveWorkLayer(L"B"));
  EXPECT_FALSE(settings.RemoveWorkLayer(L"B"));
  EXPECT_EQ(Names(settings.ReadAllLayerFields()), (std::vector<Geo_string>{L"A"}));
}

TEST_F(ProjectSettingTest, MoveLayer) {
  // Every row starts from C, B, A. The layer is taken out first and the position counts in what is
  // left: for C to 2 the rest is B, A, so 2 is the end and gives B, A, C. A position past the end,
  // such as 99, also means the end, while a negative one or an unknown name changes nothing.
  const struct {
    const wchar_t* layer;
    int position;
    bool result;
    std::vector<Geo_string> order;
  } cases[] = {
      {L"A", 0, true, {L"A", L"C", L"B"}},   {L"C", 99, true, {L"B", L"A", L"C"}},
      {L"C", 2, true, {L"B", L"A", L"C"}},   {L"A", 1, true, {L"C", L"A", L"B"}},
      {L"B", -1, false, {L"C", L"B", L"A"}}, {L"X", 0, false, {L"C", L"B", L"A"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.position);
    Create();
    for (const wchar_t* name : {L"A", L"B", L"C"})
      ASSERT_TRUE(settings.AddWorkLayer(name, Layer(name)));
    EXPECT_EQ(settings.SetWorkLayerPos(c.layer, c.position), c.result);
    EXPECT_EQ(Names(settings.ReadAllLayerFields()), c.order);
  }
  // A list of one layer gets it back.
  Create();
  ASSERT_TRUE(settings.AddBaseLayer(L"M", Layer(L"M")));
  EXPECT_TRUE(settings.SetBaseLayerPos(L"M", 3));
  std::vector<LayerItem> base;
  EXPECT_TRUE(settings.ReadLayerList(CProjectSetting::kBaseLayers, base));
  EXPECT_EQ(Names(base), std::vector<Geo_string>{L"M"});
}

TEST_F(ProjectSettingTest, LayerAttributes) {
  Create();
  ASSERT_TRUE(settings.AddWorkLayer(L"W", Layer(L"W")));
  ASSERT_TRUE(settings.AddBaseLayer(L"底图", Layer(L"底图")));
  // The caller does not say which list the layer is in: the same call reaches a base layer here
  // and would reach a work layer too. The checks below make sure that the other list's layer keeps
  // its value.
  ASSERT_TRUE(settings.SetLayerVisible(L"底图", 0));
  ASSERT_TRUE(settings.SetLayerEdit(L"W", 1));
  EXPECT_EQ(XPath("string(/proj_setting/MapLayer_contol/item/name/@LayerVisible)"), "0");
  EXPECT_EQ(XPath("string(/proj_setting/Layer_contol/item/name/@LayerVisible)"), "1");
  EXPECT_EQ(XPath("string(/proj_setting/Layer_contol/item/name/@LayerEdit)"), "1");

  const std::string before = ReadBytes(File());
  // An unknown layer is no error here, unlike in RemoveWorkLayer: the answer is true and the file
  // is not changed.
  EXPECT_TRUE(settings.SetLayerVisible(L"unknown", 0));
  EXPECT_EQ(ReadBytes(File()), before);
}

TEST_F(ProjectSettingTest, TaskType) {
  // The stored 3 and 4 come back as they are. A number outside the known types, an empty or
  // missing element and a file cut off in the middle all give 1, so the caller gets a usable type
  // without an error.
  const struct {
    const char* content;
    int type;
  } cases[] = {
      {"<proj_setting><gps_projection><task_type>7</task_type></gps_projection></proj_setting>", 1},
      {"<proj_setting><gps_projection><task_type>3</task_type></gps_projection></proj_setting>", 3},
      {"<proj_setting><gps_projection><task_type>4</task_type></gps_projection></proj_setting>", 4},
      {"<proj_setting><gps_projection><task_type/></gps_projection></proj_setting>", 1},
      {"<proj_setting><Layer_contol/></proj_setting>", 1},
      {"<proj_setting><gps_proj", 1},
  };
  for (const auto& c : cases) {
    WriteBytes(File(), c.content);
    EXPECT_EQ(CProjectSetting::ReadTaskType(Geo_string(File().string())), c.type) << c.content;
  }
  EXPECT_EQ(CProjectSetting::ReadTaskType(Geo_string((folder / "none.xml").string())), 1);
}

TEST_F(ProjectSettingTest, FieldDictionariesByBareLayerName) {
  Create();
  const std::vector<FieldDef> fields = {{L"材质", L"字符型", L"水泥", L"水泥,,铁塔,"},
                                        {L"高度", L"浮点型", L"", L""}};
  ASSERT_TRUE(settings.AddWorkLayer(L"/data/Project/电杆.db", Layer(L"", fields)));
  // The dictionary key is the part after the last separator, of either kind, without the last
  // extension. This path therefore gives 线路.v2, not 线路.
  ASSERT_TRUE(settings.AddWorkLayer(L"D:\\map\\线路.v2.db", Layer(L"")));
  const Geo_string path(File().string());

  std::map<Geo_string, std::vector<FieldDef>> dicts;
  ASSERT_TRUE(CProjectSetting::ReadLayerDicts(path, dicts));
  ASSERT_EQ(dicts.size(), 2u);
  EXPECT_EQ(dicts.count(L"线路.v2"), 1u);

  std::vector<FieldDef> dict;
  ASSERT_TRUE(CProjectSetting::ReadLayerDict(path, L"电杆", dict));
  ASSERT_EQ(dict.size(), 2u);
  EXPECT_EQ(dict[0].domain, Geo_string(L"水泥,,铁塔"));  // trailing separator removed
  EXPECT_EQ(dict[0].defaultValue, Geo_string(L"水泥"));
  EXPECT_FALSE(CProjectSetting::ReadLayerDict(path, L"电杆.db", dict));

  FeatureTypeRec record;
  // The object's own reader wants the name exactly as it was stored, path and extension included,
  // whereas the static readers want the bare name. It also returns the domain with its closing
  // comma, which the dictionaries remove.
  ASSERT_TRUE(settings.ReadWorkLayer(L"/data/Project/电杆.db", record));
  ASSERT_EQ(record.fields.size(), 2u);
  EXPECT_EQ(record.fields[0].domain, Geo_string(L"水泥,,铁塔,"));  // as stored
  EXPECT_EQ(record.fields[1].typeName, Geo_string(L"浮点型"));
  EXPECT_EQ(record.LayerType, 1);
  EXPECT_FALSE(settings.ReadWorkLayer(L"电杆", record));

  FieldDef field;
  ASSERT_TRUE(CProjectSetting::ReadFieldDef(path, L"电杆", L"高度", field));
  EXPECT_EQ(field.typeName, Geo_string(L"浮点型"));
  EXPECT_FALSE(CProjectSetting::ReadFieldDef(path, L"电杆", L"无此字段", field));
}

TEST_F(ProjectSettingTest, FieldValuesKeepTheirBlanks) {
  Create();
  // Blanks stand in front, doubled inside and at the end, the places where trimming or XML white
  // space handling would lose them. Removing a closing separator from a domain must not take the
  // last blank with it.
  const std::vector<FieldDef> fields = {{L"材质", L"字符型", L" x", L"a  b, x,c "}};
  ASSERT_TRUE(settings.AddWorkLayer(L"/d/电杆.db", Layer(L"", fields)));
  FieldDef field;
  ASSERT_TRUE(CProjectSetting::ReadFieldDef(Geo_string(File().string()), L"电杆", L"材质", field));
  EXPECT_EQ(field.defaultValue, Geo_string(L" x"));
  EXPECT_EQ(field.domain, Geo_string(L"a  b, x,c "));
  ASSERT_TRUE(settings.WriteValue("gps_projection", "proj_type", L"  2 "));
  Geo_string text;
  ASSERT_TRUE(settings.ReadValue("gps_projection", "proj_type", text));
  EXPECT_EQ(text, Geo_string(L"  2 "));
}

TEST_F(ProjectSettingTest, WriteFieldDomain) {
  Create();
  ASSERT_TRUE(settings.AddWorkLayer(L"/d/电杆.db", Layer(L"", {{L"材质", L"字符型", L"", L"a"}})));
  const Geo_string path(File().string());
  ASSERT_TRUE(CProjectSetting::WriteFieldDomain(path, L"电杆", L"材质", L"铜,钢,"));
  // The domain is still the third child after the change, so rewriting a value does not move it
  // behind its neighbours.
  EXPECT_EQ(XPath("name(//item_col/*[3])"), "FieldDomain");
  EXPECT_EQ(XPath("string(//item_col/FieldDomain)"), "铜,钢,");

  // A GBK-only character (which xmllint's GB2312 decoder refuses) is kept.
  ASSERT_TRUE(CProjectSetting::WriteFieldDomain(path, L"电杆", L"材质", L"镕,钢,"));
  FieldDef field;
  ASSERT_TRUE(CProjectSetting::ReadFieldDef(path, L"电杆", L"材质", field));
  EXPECT_EQ(field.domain, Geo_string(L"镕,钢"));

  const std::string before = ReadBytes(File());
  EXPECT_FALSE(CProjectSetting::WriteFieldDomain(path, L"电杆", L"无", L"x"));
  EXPECT_FALSE(CProjectSetting::WriteFieldDomain(path, L"无", L"材质", L"x"));
  EXPECT_EQ(ReadBytes(File()), before);
  // The character must be in the file as its two GBK bytes. The next check rules out the other way
  // an XML writer could keep it, a numeric character reference.
  EXPECT_NE(before.find("\xE9\x46"), std::string::npos);
  EXPECT_EQ(before.find("&#x"), std::string::npos);
}

TEST_F(ProjectSettingTest, Load) {
  ASSERT_TRUE(settings.CreateFile(Folder(), L"P1", L"北京54", kRefPara, 1, 1.5, 2.5, 500.0));
  ASSERT_TRUE(settings.AddWorkLayer(L"W", Layer(L"W", {{L"f", L"整型", L"0", L""}})));
  ASSERT_TRUE(settings.AddBaseLayer(L"B", Layer(L"B")));

  CProjectSetting reader;
  Loaded loaded;
  ASSERT_TRUE(Load(reader, loaded));
  EXPECT_EQ(loaded.spatialValue, Geo_string(L"北京54"));
  EXPECT_EQ(loaded.refPara, Geo_string(kRefPara));
  EXPECT_EQ(loaded.x, 1.5);
  EXPECT_EQ(loaded.y, 2.5);
  EXPECT_EQ(loaded.scale, 500.0);
  EXPECT_EQ(loaded.type, 1);
  ASSERT_EQ(loaded.work.size(), 1u);
  EXPECT_EQ(loaded.work[0].fields.size(), 1u);
  EXPECT_EQ(loaded.work[0].IsBaseMap, 0);
  ASSERT_EQ(loaded.base.size(), 1u);
  EXPECT_EQ(loaded.base[0].IsBaseMap, 1);

  ASSERT_TRUE(settings.WriteTransPara(L""));
  // Emptied so that the text found after the second load must come from that load. The scale is
  // set to 0 for the opposite reason: it has to stay 0, because Load stops before it gets there.
  loaded.spatialValue.clear();
  loaded.scale = 0;
  EXPECT_FALSE(Load(reader, loaded));
  EXPECT_EQ(loaded.spatialValue, Geo_string(L"北京54"));  // read before the failure
  EXPECT_EQ(loaded.scale, 0);
  // The file was read and the object is bound to it, even though Load answered false for a missing
  // value. IsLoaded therefore does not mean that the last Load succeeded.
  EXPECT_TRUE(reader.IsLoaded());
}

TEST_F(ProjectSettingTest, ValuesByName) {
  Create();
  Geo_string text;
  EXPECT_TRUE(settings.ReadValue("gps_projection", "proj_type", text));
  EXPECT_EQ(text, Geo_string(L"2"));
  EXPECT_TRUE(settings.WriteValue("gps_projection", "proj_type", L"1"));
  // WriteValue changes existing elements and creates none: a new file has no task_type, so the
  // write is refused.
  EXPECT_FALSE(settings.WriteValue("gps_projection", "task_type", L"2"));
  EXPECT_TRUE(settings.WriteValue("gps_projection", "gps_SpatialReference", L""));
  // Writing an empty text succeeds, but reading it back answers false, as for a missing value.
  // ReadMapScale differs: it answers true for an empty element and leaves the caller's number,
  // here 7, as it was.
  EXPECT_FALSE(settings.ReadValue("gps_projection", "gps_SpatialReference", text));
  double scale = 7;
  EXPECT_TRUE(settings.WriteValue("gps_projection", "default_mapscale", L""));
  EXPECT_TRUE(settings.ReadMapScale(scale));
  EXPECT_EQ(scale, 7);
}

TEST_F(ProjectSettingTest, FailuresLeaveFilesAlone) {
  // Unbound: every operation on the own file answers false.
  double x = 0, y = 0;
  std::vector<LayerItem> items;
  EXPECT_FALSE(settings.ReadMapCenter(x, y));
  EXPECT_FALSE(settings.WriteMapScale(1));
  EXPECT_FALSE(settings.AddWorkLayer(L"A", Layer(L"A")));
  EXPECT_FALSE(settings.ReadLayerList(CProjectSetting::kWorkLayers, items));
  EXPECT_FALSE(settings.SetLayerVisible(L"A", 1));

  // A folder occupies the target name: the save fails, the folder stays
  // as it was and no temporary file is left behind.
  fs::create_directory(File());
  WriteBytes(File() / "inside", "kept");
  EXPECT_FALSE(settings.Create(Folder(), L"P1", kSpatialValue, kRefPara, 2));
  EXPECT_FALSE(settings.IsLoaded());
  EXPECT_EQ(ReadBytes(File() / "inside"), "kept");
  // The one entry is the folder in the way. A temporary file left by the failed save would make it
  // two.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder / "P1"), fs::directory_iterator()), 1);

  // A name that is not one plain path component never becomes a path.
  for (const wchar_t* name : {L"..", L"a/b", L"a\\b", L""})
    EXPECT_FALSE(settings.Create(Folder(), name, kSpatialValue, kRefPara, 2));
  EXPECT_FALSE(fs::exists(folder / "...xml"));
}

}  // namespace
