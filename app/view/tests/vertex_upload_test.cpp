// What a finished vertex edit hands the upload queue in the network
// working mode: the record kept in the project's backup database, the
// frame the data-server simulator receives (its WKB read by shapely), and
// the ledger links kept or released; stores and deletions the layer
// refuses (a trigger made with the sqlite3 tool) hand over nothing.

#include <cstdio>

#include "data_server.h"
#include "geo_utf8.h"
#include "map_comm.h"
#include "resources/resource_ids.h"
#include "vertex_edit_fixture.h"

namespace view_test {
namespace {

constexpr std::uint16_t kTerminalId = 0x0102;

const std::vector<QPoint> kSquare = {{200, 200}, {280, 200}, {280, 280}, {200, 280}};

std::string Number(double value) {
  char text[40];
  std::snprintf(text, sizeof text, "%.17g", value);
  return text;
}

// A multi-line of the parts, or a multi-polygon of one polygon whose rings
// they are.
std::string Wkt(const wchar_t* layer, const Parts& parts) {
  const bool area = std::wstring(layer) == kAreaLayer;
  std::string text = area ? "MULTIPOLYGON ((" : "MULTILINESTRING (";
  for (size_t p = 0; p < parts.size(); ++p) {
    std::vector<Gis_PointXYZ> part = parts[p];
    if (area) part.push_back(part.front());
    text += p ? ", (" : "(";
    for (size_t i = 0; i < part.size(); ++i)
      text += (i ? ", " : "") + Number(part[i].x) + " " + Number(part[i].y);
    text += ")";
  }
  return text + (area ? "))" : ")");
}

// Shapely's reading of `wkbHex`: "1" when it equals `wkt` (a single line
// or polygon read as a multi-geometry of one), then its length and area.
std::string ReadWkb(const std::string& wkbHex, const std::string& wkt) {
  const ombrix_test::ProgramRun run = ombrix_test::RunProgram(
      {"/usr/bin/python3", "-c",
       "import sys\n"
       "from shapely import wkb, wkt\n"
       "from shapely.geometry import LineString, MultiLineString, MultiPolygon, Polygon\n"
       "g = wkb.loads(bytes.fromhex(sys.argv[1]))\n"
       "if isinstance(g, LineString): g = MultiLineString([g])\n"
       "if isinstance(g, Polygon): g = MultiPolygon([g])\n"
       "e = wkt.loads(sys.argv[2])\n"
       "print(int(g.equals_exact(e, 1e-6)), '%.6f %.6f' % (g.length, g.area))\n",
       wkbHex, wkt});
  EXPECT_EQ(run.status, 0) << run.errors;
  return run.output;
}

class VertexUpload : public VertexEditTest {
 protected:
  void StartNetwork(const wchar_t* edit) {
    ASSERT_TRUE(CGlobalData::GetInstance()->WriteVersionMode(1));
    CGlobalData::DestroyInstance();
    StartEditing(edit);
    ASSERT_TRUE(fs::exists(BackupFile()));
  }
  // The link logged in at the simulator; its frames of type 13 once
  // `count` arrived.
  std::vector<std::string> UploadedTo(const DataServer& server, size_t count) {
    CMapComm& link = frame->GetServerLink();
    EXPECT_TRUE(link.connSvr(L"127.0.0.1", server.port(), false));
    link.setLog(true);
    link.setIdFrom(kTerminalId);
    std::vector<std::string> frames;
    program_test::Eventually([&] {
      FireTimerForTest(frame->GetSafeHwnd(), CMainFrame::kTimerServer);
      frames.clear();
      for (const std::string& line : server.framesIn())
        if (ombrix_test::JsonField(line, "type") == "13") frames.push_back(line);
      return frames.size() >= count;
    });
    return frames;
  }
  void Ledger(const std::string& sql) { Sql(LedgerFile(), sql); }
  std::string Links(const char* table) {
    return Sql(LedgerFile(), std::string("select rowid || ':' || \"使用者\" from \"") + table +
                                 "\" order by rowid;");
  }
  // A trigger in the layer's own database refusing `what` on its features.
  void Refuse(const wchar_t* layer, const char* what) {
    Sql(ProjectFolder() / (Geo_ToUTF8(Geo_string(layer)) + ".db"),
        std::string("create trigger refuse_") + what + " before " + what +
            " on prop begin select raise(abort, 'no'); end;");
  }
};

// One vertex moved and finished: the new geometry with its measures in
// the layer, one modify record with the feature's ledger row, the WKB at
// the server, and the ledger link kept.
TEST_F(VertexUpload, AFinishedMoveIsStoredMeasuredAndSentAsAModificationKeepingItsLedgerRow) {
  DataServer server;
  StartNetwork(kAreaLayer);
  const uint32_t id = AddShape(kAreaLayer, {Part(kSquare)});
  const std::string idText = std::to_string(id);
  Ledger(
      "create table \"面\"(\"使用者\" text, \"名称\" text);"
      "insert into \"面\" values('7,125', '甲'), ('" +
      idText + "', '乙');");
  view->OnCommand(kVertexCommands[4]);
  Tap({280, 200});
  Drag({280, 200}, {320, 170});
  view->OnCommand(ID_VERTEX_FINISH);

  const Parts expected = {Part({{200, 200}, {320, 170}, {280, 280}, {200, 280}})};
  EXPECT_TRUE(SameParts(Stored(kAreaLayer, id), expected));
  EXPECT_EQ(Queued(), idText + "|2|2\n");
  EXPECT_EQ(Links("面"), "1:7,125\n2:" + idText + "\n");

  const std::vector<std::string> frames = UploadedTo(server, 1);
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_EQ(ombrix_test::JsonField(frames[0], "disType"), "2");
  EXPECT_EQ(ombrix_test::JsonField(frames[0], "ledgerId"), "2");
  EXPECT_EQ(ombrix_test::JsonField(frames[0], "geoId"), idText);
  const std::string read =
      ReadWkb(ombrix_test::JsonField(frames[0], "wkb"), Wkt(kAreaLayer, expected));
  double length = 0, area = 0;
  int equal = 0;
  ASSERT_EQ(std::sscanf(read.c_str(), "%d %lf %lf", &equal, &length, &area), 3) << read;
  EXPECT_EQ(equal, 1) << read;
  const auto feature = Feature(kAreaLayer, id);
  EXPECT_NEAR(std::stod(workspace_test::FieldText(feature.get(), 0)), area, 1e-5);
  EXPECT_NEAR(std::stod(workspace_test::FieldText(feature.get(), 1)), length, 1e-5);
}

// Two lines under one tap deleted by sub-mode 2, each its own deletion
// record with the ledger row it freed; the records reach the server after
// the features are gone. A layer without a ledger table gives row 0.
TEST_F(VertexUpload, DeletedFeaturesAreSentAfterTheyAreGoneAndFreeTheirLedgerRows) {
  DataServer server;
  StartNetwork(kLineLayer);
  const Parts first = {Part({{238, 200}, {238, 300}})};
  const Parts second = {Part({{242, 200}, {242, 300}})};
  const uint32_t a = AddShape(kLineLayer, first);
  const uint32_t b = AddShape(kLineLayer, second);
  const std::string aText = std::to_string(a), bText = std::to_string(b);
  Ledger(
      "create table \"线\"(\"使用者\" text);"
      "insert into \"线\" values('" +
      bText + "'), ('9," + aText + ",125');");
  view->OnCommand(kVertexCommands[1]);
  Tap({240, 250});
  view->OnCommand(ID_VERTEX_FINISH);
  EXPECT_FALSE(Feature(kLineLayer, a));
  EXPECT_FALSE(Feature(kLineLayer, b));
  EXPECT_EQ(Queued(), aText + "|2|1\n" + bText + "|1|1\n");
  EXPECT_EQ(Links("线"), "1:\n2:9,125\n");

  ASSERT_TRUE(Workspace().SetEditLayerByName(kAreaLayer));
  const uint32_t c = AddShape(kAreaLayer, {Part(kSquare)});
  Tap({240, 200});
  view->OnCommand(ID_VERTEX_FINISH);
  EXPECT_FALSE(Feature(kAreaLayer, c));
  EXPECT_EQ(Queued(), aText + "|2|1\n" + bText + "|1|1\n" + std::to_string(c) + "|0|1\n");

  const std::vector<std::string> frames = UploadedTo(server, 3);
  ASSERT_EQ(frames.size(), 3u);
  // Ids count per layer: a record is known by its id and its geometry.
  const struct {
    std::string id;
    std::string wkt;
  } sent[] = {{aText, Wkt(kLineLayer, first)},
              {bText, Wkt(kLineLayer, second)},
              {std::to_string(c), Wkt(kAreaLayer, {Part(kSquare)})}};
  for (const auto& record : sent) {
    SCOPED_TRACE(record.id);
    EXPECT_EQ(std::count_if(frames.begin(), frames.end(),
                            [&](const std::string& line) {
                              return ombrix_test::JsonField(line, "geoId") == record.id &&
                                     ombrix_test::JsonField(line, "disType") == "1" &&
                                     ReadWkb(ombrix_test::JsonField(line, "wkb"), record.wkt)[0] ==
                                         '1';
                            }),
              1);
  }
}

TEST_F(VertexUpload, ReleasingALedgerLinkTakesOutOnlyTheWholeId) {
  const struct {
    const char* what;
    const char* users;  // 使用者 of the one row; null: no table
    uint32_t id;
    bool ledger;  // the database exists
    int64_t row;
    const char* left;
  } cases[] = {
      {"first of three", "12,5,125", 12, true, 1, "5,125"},
      {"inside a longer number only", "125", 5, true, 0, "125"},
      {"the last piece", "5,12", 12, true, 1, "5"},
      {"the only piece", "12", 12, true, 1, ""},
      {"blanks left by the rest", "5 ,12", 12, true, 1, "5"},
      {"a comma left in front", ",12,5", 12, true, 1, "5"},
      {"blanks inside a piece", " 12,5", 12, true, 0, " 12,5"},
      {"no table", nullptr, 12, true, 0, nullptr},
      {"no ledger", nullptr, 12, false, 0, nullptr},
  };
  StartEditing(kLineLayer);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(LedgerFile());
    if (c.ledger) Ledger("create table \"面\"(\"使用者\" text);");
    if (c.users)
      Ledger(std::string("create table \"线\"(\"使用者\" text); insert into \"线\" values('") +
             c.users + "');");
    EXPECT_EQ(view->ReleaseLedgerUse(Geo_string(LedgerFile().wstring().c_str()), kLineLayer, c.id),
              c.row);
    if (c.users) {
      EXPECT_EQ(Links("线"), std::string("1:") + c.left + "\n");
    }
    EXPECT_EQ(fs::exists(LedgerFile()), c.ledger);
  }
}

// A store or a deletion the layer refuses changes and sends nothing.
TEST_F(VertexUpload, WhatTheLayerRefusesIsNeitherQueuedNorUnlinked) {
  StartNetwork(kAreaLayer);
  const uint32_t id = AddShape(kAreaLayer, {Part(kSquare)});
  const std::string idText = std::to_string(id);
  Ledger("create table \"面\"(\"使用者\" text); insert into \"面\" values('" + idText + "');");
  Refuse(kAreaLayer, "update");
  view->OnCommand(kVertexCommands[4]);
  Tap({280, 200});
  Drag({280, 200}, {320, 170});
  view->OnCommand(ID_VERTEX_FINISH);
  EXPECT_EQ(Messages(), std::vector<std::wstring>{L"保存失败！"});
  EXPECT_TRUE(SameParts(Stored(kAreaLayer, id), {Part(kSquare)}));
  EXPECT_TRUE(view->GetVertexEditor().storedParts.empty());

  Refuse(kAreaLayer, "delete");
  view->OnCommand(kVertexCommands[1]);
  Tap({240, 200});
  view->OnCommand(ID_VERTEX_FINISH);
  EXPECT_TRUE(Feature(kAreaLayer, id));
  EXPECT_EQ(Queued(), "");
  EXPECT_EQ(Links("面"), "1:" + idText + "\n");
}

}  // namespace
}  // namespace view_test
