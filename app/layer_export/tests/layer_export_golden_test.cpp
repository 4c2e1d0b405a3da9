// The CSV export's bytes against files it wrote before (export_goldens/):
// values with commas, quotes, line breaks, backslashes, carriage returns,
// Chinese, a character the code page lacks, empty and NULL cells, numbers
// beyond their columns' range, a deleted feature and one without
// vertices; lines, polygons and points, kilometres, degrees with minutes
// and seconds, and a web Mercator project. Whatever way the export reads
// a layer, it writes these bytes.

#include <gtest/gtest.h>

#include "layer_export_fixture.h"

namespace view_test {
namespace {

// The expected bytes are read from the source tree, while each export is written into the project
// folder, so a test run never writes here.
const fs::path kGoldens = OMBRIX_SOURCE_DIR "/app/layer_export/tests/export_goldens";

// Only x and y are offsets; z is taken as the height itself. From kEast, kNorth the offset {30,
// 40, 5.25} becomes {500130, 3480040, 5.25}.
std::vector<Gis_PointXYZ> Around(double x, double y, const std::vector<Gis_PointXYZ>& offsets) {
  std::vector<Gis_PointXYZ> points;
  for (const Gis_PointXYZ& o : offsets) points.push_back({x + o.x, y + o.y, o.z});
  return points;
}

class LayerExportGoldenTest : public LayerExportTest {
 protected:
  // Layers are made in the order given, without the reversal OpenExportProject does, and the whole
  // coordinate system is passed in because the Mercator case differs in more than its
  // spatialValue.
  void CreateAndOpen(std::vector<LayerItem> layers, ProjectCoordSys system) {
    if (!view) StartView();
    std::vector<Geo_string> errors;
    ASSERT_TRUE(Workspace().CreateProject(L"P1", system, layers, {}, errors));
    ASSERT_TRUE(view->OpenProject(L"P1", errors));
  }
  // Exports after this read layers opened again from the project folder, not the session that
  // stored the features.
  void Reopen() {
    ASSERT_TRUE(Workspace().CloseProject());
    std::vector<Geo_string> errors;
    ASSERT_TRUE(view->OpenProject(L"P1", errors));
  }
  void Delete(const wchar_t* layer, uint32_t id) {
    Gis_ObjPtr<ITF_VectorLayerAgent> agent;
    ASSERT_TRUE(Workspace().AttachLayerByName(layer, agent));
    ASSERT_EQ(agent->DeleteFeature(int(id)), 1);
  }
  // SQL on a closed project's layer file, as another program would run it.
  void RunSql(const wchar_t* layer, const std::string& sql) {
    const fs::path db = ProjectFolder() / (Geo_ToUTF8(layer) + ".db");
    // sqlite3 takes a path that does not exist as a new database, so a wrong path is stopped here
    // instead of surfacing as a missing table.
    ASSERT_TRUE(fs::exists(db)) << db;
    const ombrix_test::ProgramRun run = ombrix_test::RunProgram({"/usr/bin/sqlite3", db, sql});
    ASSERT_EQ(run.status, 0) << run.errors;
  }
  void ExpectGolden(const wchar_t* layer, const char* golden, bool lengthKm = false,
                    bool areaKm = false, bool dms = false) {
    SCOPED_TRACE(golden);
    // The name is used again for every golden, and an existing file would make the export ask
    // whether to overwrite it, a question no answer is queued for.
    fs::remove(ProjectFolder() / "golden.csv");
    ASSERT_EQ(Export(layer, "golden.csv", true, lengthKm, areaKm, dms), CLayerExport::kExported);
    // FileBytes gives an empty string for a file it cannot open, so a missing golden shows up as a
    // difference from the exported bytes.
    EXPECT_EQ(FileBytes(ProjectFolder() / "golden.csv"), FileBytes(kGoldens / golden));
  }
  // The project is closed before its files go. Removing the folder lets the next case create P1
  // again under the same name.
  void CloseAndRemove() {
    Workspace().CloseProject();
    fs::remove_all(ProjectFolder());
  }
};

TEST_F(LayerExportGoldenTest, PlaneLayersWriteTheirGoldenBytes) {
  using workspace_test::Field;
  CreateAndOpen(
      {workspace_test::Item(L"线", 3,
                            {Field(L"名称", L"字符型"), Field(L"编号", L"整型"),
                             Field(L"长度", L"浮点型"), Field(L"备注", L"字符型")}),
       workspace_test::Item(L"地块", 4, {Field(L"名称", L"字符型"), Field(L"面积", L"面积型")}),
       workspace_test::Item(L"点", 1, {Field(L"备注", L"字符型")})},
      workspace_test::Gauss117());
  const uint32_t commas = AddFeature(L"线", Around(kEast, kNorth, {{0, 0, 5}, {30, 40, 5.25}}),
                                     {L"a,b", L"12", L"3.5", L"say \"hi\", twice \"\""});
  // Stored between other features and deleted later, so the export has to pass over a gap inside
  // the layer, not at its end.
  const uint32_t removed = AddFeature(L"线", Around(kEast, kNorth, {{1, 1, 0}, {2, 2, 0}}),
                                      {L"gone", L"1", L"1", L"gone"});
  // 99999999999 does not fit 32 bits, and the height -1.0005 falls halfway between two values of
  // the three decimals written.
  AddFeature(L"线", Around(kEast, kNorth, {{0, 0, -1.0005}, {0, 10, 0}, {7.5, 10, 1e6}}),
             {L"行一\n行二", L"99999999999", L"12345678901234567890.125", L""});
  AddFeature(L"线", {}, {L"无点", L"-7", L"-0.0000004", L"x"});
  // The offsets carry ten decimals where the file has nine: x is 500096.8765432109, which rounds
  // to 500096.876543211. The integer column is given text with blanks before and letters after its
  // digits.
  AddFeature(L"线", Around(kEast, kNorth, {{-3.1234567891, 2.9876543219, 0}, {4, 6, 0}}),
             {L"back\\slash\rcr", L"  42abc", L"1e300", L"\"quoted\""});
  const uint32_t nulls = AddFeature(L"线", Around(kEast, kNorth, {{5, 5, 5}, {6, 6, 6}}),
                                    {L"表情😀与\t制表", L"0", L"-1.5", L"末尾逗号,"});
  // A carriage return opens the first cell and a line break is all the last one holds; -2147483648
  // is the lowest 32-bit integer.
  AddFeature(L"线", Around(kEast, kNorth, {{9, 9, 9}, {9, 19, 9}}),
             {L"\r开头回车", L"-2147483648", L"0.0000005", L"\n"});
  Delete(L"线", removed);
  // Legs of 300 m and 400 m enclose 60000 m² with 1200 m round, or 0.06 km² and 1.2 km. The value
  // stored in the area field is 120000, so a measured area and a stored one can be told apart.
  AddFeature(L"地块", Around(kEast, kNorth, {{0, 0, 1}, {300, 0, 1}, {300, 400, 1}, {0, 0, 1}}),
             {L"东区,一号", L"120000"});
  // All vertices coincide, so the ring has neither area nor perimeter, and the number field gets
  // an empty text.
  AddFeature(L"地块", Around(kEast, kNorth, {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}), {L"", L""});
  // The x offset is less than half of the ninth decimal, so x rounds to 500100.000000000.
  AddFeature(L"点", Around(kEast, kNorth, {{0.0000000004, -0.0000000006, 3.0005}}), {L"p"});
  AddFeature(L"点", Around(kEast, kNorth, {{1e7, 1e7, -2}}), {L"远"});

  Reopen();
  ExpectGolden(L"线", "lines.csv");
  // Degrees are asked for too, although x and y are metres here; such coordinates stay plain
  // numbers.
  ExpectGolden(L"线", "lines_km.csv", true, true, true);
  ExpectGolden(L"地块", "parcels.csv");
  ExpectGolden(L"地块", "parcels_km.csv", true, true);
  ExpectGolden(L"点", "points.csv");

  // Rows another program changed: NULL cells, and a raw carriage return
  // and line break inside a cell, which the layer's value lines never hold.
  ASSERT_TRUE(Workspace().CloseProject());
  // The row with the commas and the one with the emoji are changed through the ids kept above.
  // Both updates run while the project is closed, and the next opening reads them.
  RunSql(L"线", "update prop set \"名称\" = NULL, \"编号\" = NULL, \"长度\" = NULL where F_id = " +
                    std::to_string(nulls) +
                    "; update prop set \"名称\" = char(13) || 'r' || char(13) || char(10) || 's', "
                    "\"备注\" = NULL where F_id = " +
                    std::to_string(commas));
  std::vector<Geo_string> errors;
  // Reopen would close the project a second time, and it is closed already.
  ASSERT_TRUE(view->OpenProject(L"P1", errors));
  ExpectGolden(L"线", "lines_null.csv");
  CloseAndRemove();
}

TEST_F(LayerExportGoldenTest, DegreeAndMercatorLayersWriteTheirGoldenBytes) {
  using workspace_test::Field;
  // A null spatialValue keeps the one Gauss117 gives for that coordType.
  const auto system = [](const wchar_t* spatialValue, int coordType) {
    ProjectCoordSys coords = workspace_test::Gauss117(coordType);
    if (spatialValue) coords.spatialValue = spatialValue;
    return coords;
  };
  const struct {
    ProjectCoordSys system;
    Gis_PointXYZ at;
    const char* plain;
    const char* dms;
  } cases[] = {
      {system(kGeographic, 0), {117.5, -31.25, 8}, "degrees.csv", "degrees_dms.csv"},
      {system(nullptr, 1), {13080000, 3650000, 2}, "mercator.csv", "mercator_dms.csv"},
  };
  for (const auto& c : cases) {
    CreateAndOpen({workspace_test::Item(L"线", 3, {Field(L"备注", L"字符型")}),
                   workspace_test::Item(L"面", 4, {Field(L"备注", L"字符型")})},
                  c.system);
    // The step follows the unit: at x 117.5 it is 0.01 degrees, at x 13080000 it is 1000 metres.
    const double step = c.at.x > 1000 ? 1000 : 0.01;
    // A third of the step has no finite decimal form, so y depends on rounding: 3650000 + 1000 / 3
    // is 3650333.333 and on.
    AddFeature(L"线", Around(c.at.x, c.at.y, {{0, 0, c.at.z}, {step, step / 3, 0}}), {L"l"});
    AddFeature(L"面", Around(c.at.x, c.at.y, {{0, 0, 0}, {step, 0, 0}, {step, step, 0}, {0, 0, 0}}),
               {L"a"});
    ExpectGolden(L"线", c.plain);
    ExpectGolden(L"线", c.dms, false, false, true);
    // The polygon golden is chosen by the first letter of the plain golden's name, so renaming
    // degrees.csv would pick the wrong file.
    ExpectGolden(L"面", c.plain[0] == 'd' ? "degrees_area.csv" : "mercator_area.csv", true, true);
    CloseAndRemove();
  }
}

}  // namespace
}  // namespace view_test
