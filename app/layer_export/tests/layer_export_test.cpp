// The layer export: the CSV (GBK) and XLS files of real layers in a
// project folder, read back by Python's csv module, python3-xlrd,
// LibreOffice and our own reader; refusals that leave an old file as it
// was.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include "layer_export_fixture.h"
#include "xls/basic_excel.h"

namespace view_test {
namespace {

std::vector<Gis_PointXYZ> Offsets(const std::vector<std::pair<double, double>>& offsets,
                                  double z = 5) {
  std::vector<Gis_PointXYZ> points;
  for (const auto& [dx, dy] : offsets) points.push_back({kEast + dx, kNorth + dy, z});
  return points;
}

LayerItem Layer(const wchar_t* name, int kind, std::vector<FieldDef> fields) {
  return workspace_test::Item(name, kind, std::move(fields));
}

TEST_F(LayerExportTest, APolygonLayersCsvHasTheHeaderAndARowPerVertex) {
  using workspace_test::Field;
  OpenExportProject({Layer(L"地块", 4, {Field(L"名称", L"字符型"), Field(L"备注", L"字符型")})});
  // A right triangle of legs 30 m and 40 m: 600 m², 120 m round.
  const uint32_t id = AddFeature(L"地块", Offsets({{0, 0}, {30, 0}, {30, 40}}), {L"东区", L"北侧"});
  ASSERT_EQ(Export(L"地块", "parcels.csv", true), CLayerExport::kExported);
  const std::string expected = Gbk(L"序号,x/经度,y/纬度,h/高程,名称,备注,面积/平方米,周长/米\n") +
                               std::to_string(id) +
                               Gbk(L",500100.000000000,3480000.000000000,5.000,东区,北侧,600.000,"
                                   L"120.000\n"
                                   L",500130.000000000,3480000.000000000,5.000,,,,\n"
                                   L",500130.000000000,3480040.000000000,5.000,,,,\n"
                                   L",500100.000000000,3480000.000000000,5.000,,,,\n");
  EXPECT_EQ(FileBytes(ProjectFolder() / "parcels.csv"), expected);
}

// Per layer kind, the rows both formats give, read by Python's csv module
// and python3-xlrd: points without measure columns, a line of n vertices
// on n rows, a 2500 m line in kilometres.
TEST_F(LayerExportTest, EveryKindTakesARowPerVertexInBothFormats) {
  using workspace_test::Field;
  OpenExportProject(
      {Layer(L"点", 1, {Field(L"备注", L"字符型")}), Layer(L"线", 3, {Field(L"备注", L"字符型")})});
  const uint32_t point = AddFeature(L"点", Offsets({{0, 0}}), {L"p"});
  const uint32_t line = AddFeature(L"线", Offsets({{0, 0}, {1500, 0}, {1500, 1000}}), {L"l"});
  const struct {
    const wchar_t* layer;
    bool km;
    Cells rows;
  } cases[] = {
      {L"点",
       false,
       {{U8(L"序号"), U8(L"x/经度"), U8(L"y/纬度"), U8(L"h/高程"), U8(L"备注")},
        {std::to_string(point), "500100.000000000", "3480000.000000000", "5.000", "p"}}},
      {L"线",
       true,
       {{U8(L"序号"), U8(L"x/经度"), U8(L"y/纬度"), U8(L"h/高程"), U8(L"备注"), U8(L"线长/千米")},
        {std::to_string(line), "500100.000000000", "3480000.000000000", "5.000", "l",
         "2.500000000"},
        {"", "501600.000000000", "3480000.000000000", "5.000", "", ""},
        {"", "501600.000000000", "3481000.000000000", "5.000", "", ""}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(U8(c.layer));
    ASSERT_EQ(Export(c.layer, "out.csv", true, c.km), CLayerExport::kExported);
    EXPECT_EQ(PeerCells("csv", ProjectFolder() / "out.csv"), c.rows);
    ASSERT_EQ(Export(c.layer, "out.xls", false, c.km), CLayerExport::kExported);
    Cells xls = PeerCells("xls", ProjectFolder() / "out.xls");
    ASSERT_FALSE(xls.empty());
    EXPECT_EQ(xls.front(), std::vector<std::string>{U8(L"图层数据")});
    xls.erase(xls.begin());
    EXPECT_EQ(xls, c.rows);
    fs::remove(ProjectFolder() / "out.csv");
    fs::remove(ProjectFolder() / "out.xls");
  }
}

TEST_F(LayerExportTest, DegreesMinutesSecondsOnlyWhereXAndYAreDegrees) {
  using workspace_test::Field;
  const struct {
    const wchar_t* system;
    Gis_PointXYZ at;
    std::string x, y;
  } cases[] = {
      {kGeographic, {117.5, -31.25, 8}, U8(L"117°30′0.000″E"), U8(L"31°15′0.000″S")},
      {nullptr, {kEast, kNorth, 8}, "500100.000000000", "3480000.000000000"},
  };
  for (const auto& c : cases) {
    OpenExportProject({Layer(L"点", 1, {Field(L"备注", L"字符型")})}, c.system);
    AddFeature(L"点", {c.at}, {L"p"});
    ASSERT_EQ(Export(L"点", "dms.csv", true, false, false, true), CLayerExport::kExported);
    const Cells rows = PeerCells("csv", ProjectFolder() / "dms.csv");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1][1], c.x);
    EXPECT_EQ(rows[1][2], c.y);
    EXPECT_EQ(rows[1][3], "8.000");
    Workspace().CloseProject();
    fs::remove_all(ProjectFolder());
  }
}

// Cells holding a comma, a quote or a line break stay one cell for every
// reader; a feature without vertices keeps its row; LibreOffice, our
// reader and python3-xlrd agree on the workbook.
TEST_F(LayerExportTest, AwkwardValuesStayOneCellForEveryReader) {
  using workspace_test::Field;
  OpenExportProject({Layer(L"线", 3, {Field(L"名称", L"字符型"), Field(L"备注", L"字符型")})});
  const uint32_t first = AddFeature(L"线", Offsets({{0, 0}, {30, 40}}), {L"a,b", L"say \"hi\""});
  const uint32_t bare = AddFeature(L"线", {}, {L"无点", L"x"});
  const uint32_t second = AddFeature(L"线", Offsets({{0, 0}, {0, 10}}), {L"行一\n行二", L""});
  const Cells expected{
      {U8(L"序号"), U8(L"x/经度"), U8(L"y/纬度"), U8(L"h/高程"), U8(L"名称"), U8(L"备注"),
       U8(L"线长/米")},
      {std::to_string(first), "500100.000000000", "3480000.000000000", "5.000", "a,b", "say \"hi\"",
       "50.000"},
      {"", "500130.000000000", "3480040.000000000", "5.000", "", "", ""},
      // Without vertices the feature keeps its own row.
      {std::to_string(bare), "", "", "", U8(L"无点"), "x", "0.000"},
      {std::to_string(second), "500100.000000000", "3480000.000000000", "5.000", U8(L"行一\n行二"),
       "", "10.000"},
      {"", "500100.000000000", "3480010.000000000", "5.000", "", "", ""},
  };
  ASSERT_EQ(Export(L"线", "awkward.csv", true), CLayerExport::kExported);
  ASSERT_EQ(Export(L"线", "awkward.xls", false), CLayerExport::kExported);
  const fs::path csv = ProjectFolder() / "awkward.csv", xls = ProjectFolder() / "awkward.xls";
  EXPECT_EQ(PeerCells("csv", csv), expected);
  Cells xlrd = PeerCells("xls", xls);
  xlrd.erase(xlrd.begin());
  EXPECT_EQ(xlrd, expected);

  YExcel::BasicExcel ours;
  ASSERT_TRUE(ours.Load(xls.string()));
  ASSERT_EQ(ours.GetTotalWorkSheets(), 1u);
  const YExcel::BasicExcelWorksheet* sheet = ours.GetWorksheet(0);
  Cells read;
  for (std::size_t r = 0; r < sheet->GetTotalRows(); ++r) {
    std::vector<std::string>& row = read.emplace_back();
    for (std::size_t c = 0; c < sheet->GetTotalCols(); ++c) {
      const YExcel::BasicExcelCell* cell = sheet->Cell(r, c);
      row.push_back(cell ? Geo_ToUTF8(cell->GetWString()) : "");
    }
  }
  EXPECT_EQ(read, expected);

  if (!fs::exists("/usr/bin/soffice")) GTEST_SKIP() << "LibreOffice (soffice) is not installed";
  ombrix_test::TempFolder profile;
  // From a CSV LibreOffice takes numbers as numbers: the texts are
  // compared.
  const auto texts = [](const Cells& rows) {
    Cells kept;
    for (const auto& row : rows) kept.push_back({row.at(0), row.at(4), row.at(5)});
    return kept;
  };
  EXPECT_EQ(texts(PeerCells("office", csv, profile.path())), texts(expected));
  EXPECT_EQ(PeerCells("office", xls, profile.path()), expected);
}

// More rows than a sheet holds: no workbook, and an old file stays as it
// was; the CSV has no such limit.
TEST_F(LayerExportTest, AWorkbookBeyondASheetsRowsIsRefused) {
  using workspace_test::Field;
  OpenExportProject({Layer(L"长线", 3, {Field(L"备注", L"字符型")})});
  std::vector<Gis_PointXYZ> longLine;
  for (int i = 0; i < 70000; ++i) longLine.push_back({kEast + i, kNorth + (i % 2), 0});
  AddFeature(L"长线", longLine, {L"l"});
  const fs::path target = ProjectFolder() / "big.xls";
  std::ofstream(target) << "old";
  QueueMessageBoxAnswer(IDYES);
  EXPECT_EQ(Export(L"长线", "big.xls", false), CLayerExport::kExportFailed);
  EXPECT_EQ(FileBytes(target), "old");
  EXPECT_FALSE(fs::exists(fs::path(folder.path()) / "TempExcel.xls"));
  ASSERT_EQ(Export(L"长线", "big.csv", true), CLayerExport::kExported);
  EXPECT_EQ(PeerCells("csv", ProjectFolder() / "big.csv").size(), 70001u);
}

// A sheet's 256 columns: a point layer of 252 fields fills them (the id,
// x, y, h and its values), one of 253 needs one more and is refused like
// a layer of too many rows. The engine keeps a layer's column names in a
// 2000-byte record, so 253 fields is near the widest layer it can make.
TEST_F(LayerExportTest, AWorkbookBeyondASheetsColumnsIsRefused) {
  struct Case {
    int fields;
    bool exported;
  };
  const Case cases[] = {{252, true}, {253, false}};
  std::vector<LayerItem> layers;
  for (const Case& c : cases) {
    std::vector<FieldDef> fields;
    for (int i = 0; i < c.fields; ++i) {
      const wchar_t name[] = {wchar_t(L'a' + i / 10), wchar_t(L'0' + i % 10), 0};
      fields.push_back(workspace_test::Field(name, L"字符型"));
    }
    layers.push_back(Layer(c.fields == 252 ? L"宽" : L"更宽", 1, fields));
  }
  OpenExportProject(layers);
  for (const Case& c : cases) {
    const wchar_t* layer = c.fields == 252 ? L"宽" : L"更宽";
    AddFeature(layer, Offsets({{0, 0}}), {L"first", L"second"});
    const std::string file = std::to_string(c.fields) + ".xls";
    const fs::path target = ProjectFolder() / file;
    std::ofstream(target) << "old";
    QueueMessageBoxAnswer(IDYES);
    const int outcome = Export(layer, file, false);
    EXPECT_FALSE(fs::exists(fs::path(folder.path()) / "TempExcel.xls")) << c.fields;
    if (!c.exported) {
      EXPECT_EQ(outcome, CLayerExport::kExportFailed);
      EXPECT_EQ(FileBytes(target), "old");
      EXPECT_EQ(Export(layer, "fresh.xls", false), CLayerExport::kExportFailed);
      EXPECT_FALSE(fs::exists(ProjectFolder() / "fresh.xls"));
      ASSERT_EQ(Export(layer, "wide.csv", true), CLayerExport::kExported);
      EXPECT_EQ(PeerCells("csv", ProjectFolder() / "wide.csv")[0].size(), 4u + c.fields);
      continue;
    }
    ASSERT_EQ(outcome, CLayerExport::kExported) << c.fields;
    const Cells cells = PeerCells("xls", target);  // the sheet names first
    ASSERT_EQ(cells.size(), 3u);
    EXPECT_EQ(cells[1].size(), 256u);
    EXPECT_EQ(cells[1].back(), "z1");
    EXPECT_EQ(cells[2][4], "first");
  }
}

TEST_F(LayerExportTest, AnExistingFileIsReplacedOnlyWhenTheUserAgrees) {
  using workspace_test::Field;
  OpenExportProject({Layer(L"点", 1, {Field(L"备注", L"字符型")})});
  AddFeature(L"点", Offsets({{0, 0}}), {L"first"});
  for (const bool csv : {true, false}) {
    const std::string file = csv ? "twice.csv" : "twice.xls";
    ASSERT_EQ(Export(L"点", file, csv), CLayerExport::kExported);
    EXPECT_TRUE(ShownMessageBoxes().empty());
    const std::string old = FileBytes(ProjectFolder() / file);
    AddFeature(L"点", Offsets({{5, 5}}), {L"second"});
    QueueMessageBoxAnswer(IDNO);
    EXPECT_EQ(Export(L"点", file, csv), CLayerExport::kExportDeclined);
    ASSERT_EQ(ShownMessageBoxes().size(), 1u);
    EXPECT_EQ(ShownMessageBoxes()[0].text, L"当前工程目录下已经存在一个同名的文件，是否覆盖？");
    EXPECT_EQ(FileBytes(ProjectFolder() / file), old);
    QueueMessageBoxAnswer(IDYES);
    EXPECT_EQ(Export(L"点", file, csv), CLayerExport::kExported);
    EXPECT_NE(FileBytes(ProjectFolder() / file), old);
    ClearMessageBoxScript();
  }
}

}  // namespace
}  // namespace view_test
