// The sender thread and its frames against the data-server simulator: the
// frames byte for byte those of the generator written from the protocol
// (request_frames.py), read back by the real codec library and by the
// simulator, the geometry by shapely; a large record streamed beside the
// timer's frames; a photo cut short while its record streams; a record
// cut off by a logout, put back in front of its queue only while it
// still waits.

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <atomic>

#include "codec_decode.h"
#include "comm_geometry_records.h"
#include "comm_idata.h"
#include "geo_datetime.h"
#include "peer_program.h"
#include "request_generator.h"
#include "test_frames.h"
#include "upload/server_frames.h"
#include "upload_fixture.h"
#include "wait_until.h"

namespace backup_test {
namespace {

constexpr std::uint16_t kServer = 1000;

QString Q(const std::string& utf8) { return QString::fromStdString(utf8); }

QJsonArray PathList(const std::vector<fs::path>& paths) {
  QJsonArray list;
  for (const fs::path& path : paths) list.append(Q(path.string()));
  return list;
}

// The generator's frame of each input, in order.
std::vector<std::vector<std::uint8_t>> Generated(const std::vector<QJsonObject>& inputs) {
  std::string lines;
  for (QJsonObject input : inputs) {
    input["seq"] = 0;
    input["idFrom"] = UploadTest::kTerminal;
    input["idTo"] = kServer;
    lines += QJsonDocument(input).toJson(QJsonDocument::Compact).toStdString() + "\n";
  }
  return RunRequestGenerator(lines);
}

// The frame's last `count` bytes before its checksum and brace.
std::vector<std::uint8_t> TailBlock(const std::vector<std::uint8_t>& frame, std::size_t count) {
  return {frame.end() - 2 - static_cast<std::ptrdiff_t>(count), frame.end() - 2};
}

// What shapely answers, one line each, to whether each WKB (hex) is the
// polygon of its ring.
std::string ShapelyEquals(const QJsonArray& pairs) {
  const std::string script =
      "import json, sys\n"
      "from shapely import wkb\n"
      "from shapely.geometry import Polygon\n"
      "for hexed, ring in json.load(sys.stdin):\n"
      "    print(wkb.loads(bytes.fromhex(hexed)).equals(Polygon(ring)))\n";
  const ombrix_test::ProgramRun run = ombrix_test::RunProgram(
      {"/usr/bin/python3", "-c", script}, QJsonDocument(pairs).toJson().toStdString());
  EXPECT_EQ(run.status, 0) << run.errors;
  return run.output;
}

bool Contains(const std::string& text, const std::string& piece) {
  return text.find(piece) != std::string::npos;
}

const wchar_t* const kArea = L"地块";

class UploadFrames : public UploadTest {};

TEST_F(UploadFrames, CollectedFeaturesGoOutAsTheGeneratorWritesThemAndEveryReaderTakesThem) {
  OpenProject(
      1, {Item(kArea, 4,
               {Field(L"名称", L"字符型"), Field(L"备注", L"字符型"), Field(L"照片", L"字符型")})});
  const fs::path photo = WritePhoto("地块照片.jpg", 3000);
  const fs::path empty = WritePhoto("empty.jpg", 0);
  const struct {
    const char* name;
    std::vector<const wchar_t*> values;  // 名称, 备注, 照片
    std::vector<fs::path> photos;
  } cases[] = {
      {"an area with one photo", {L"一号地块", L"东侧", L"地块照片.jpg"}, {photo}},
      {"no photo values", {L"二号地块", L"", L""}, {}},
      // No record: the length counts what is sent.
      {"a photo of 0 bytes", {L"三号地块", L"", L"empty.jpg"}, {empty}},
  };
  std::vector<QJsonObject> inputs;
  QJsonArray shapes;
  std::uint32_t n = 0;
  for (const auto& c : cases) {
    ++n;
    const double x = 1000.0 * n, y = 2000.0 * n;
    const std::vector<Gis_PointXYZ> ring = {
        {x, y, 0}, {x + 100.5, y, 0}, {x + 100.5, y + 50.25, 0}, {x, y, 0}};
    const Feature feature = StoreArea(kArea, ring, c.values);
    const std::uint32_t fixTime = 1700000000 + n;
    ASSERT_TRUE(sender.QueueGatherFeature(feature, 0, 70 + n, fixTime)) << c.name;
    QJsonArray points;
    for (const Gis_PointXYZ& p : ring) points.append(QJsonArray{p.x, p.y});
    QJsonArray attributes;
    const wchar_t* names[] = {L"名称", L"备注", L"照片"};
    for (int i = 0; i < 3; ++i)
      attributes.append(QJsonArray{QString::fromWCharArray(names[i]), QString("字符型"),
                                   QString::fromWCharArray(c.values[i])});
    inputs.push_back(
        {{"type", 13},
         {"fields", QJsonObject{{"layerName", QString::fromWCharArray(kArea)},
                                {"projectName", "P1"},
                                {"geoId", static_cast<qint64>(feature->GetId())},
                                {"ledgerId", static_cast<qint64>(70 + n)},
                                {"gpsTime", static_cast<qint64>(std::uint32_t(
                                                fixTime - std::uint32_t(Geo_LocalTimeOffset())))},
                                {"disType", 0}}},
         {"rings", QJsonArray() << QJsonValue(points)},
         {"attributes", attributes},
         {"photos", PathList(c.photos)}});
    shapes.append(QJsonArray{QString(), points});
  }
  StartServer();
  GoOnline();
  ASSERT_TRUE(AwaitServer(*server, [&] { return Received(13).size() == std::size(cases); }));
  const std::vector<std::vector<std::uint8_t>> expected = Generated(inputs);
  ASSERT_EQ(expected.size(), std::size(cases));
  const std::vector<std::string> logged = Received(13);
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].name);
    const std::vector<std::uint8_t> frame = FrameFile(1, static_cast<int>(i) + 1);
    EXPECT_EQ(ombrix_test::HexOf(frame), ombrix_test::HexOf(expected[i]));
    const std::optional<Comm_GeoMetry> record = DecodeWithCodec<Comm_GeoMetry>(13, frame);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->pictures, TailBlock(frame, record->pictureLength));
    EXPECT_EQ(record->geometry.size(), record->geometryLength);
    EXPECT_EQ(record->attributes.back(), 0);
    EXPECT_EQ(record->pictureLength == 0, cases[i].photos.empty() || i == 2);
    EXPECT_EQ(ombrix_test::JsonField(logged[i], "errors"), "[]");
    EXPECT_FALSE(Contains(logged[i], "\"error\"")) << logged[i];
    shapes[static_cast<int>(i)] = QJsonArray{Q(ombrix_test::HexOf(record->geometry)),
                                             shapes[static_cast<int>(i)].toArray()[1]};
  }
  EXPECT_TRUE(Contains(logged[0], "\"photos\":[{\"name\":\"\\u5730\\u5757\\u7167\\u7247.jpg\""))
      << logged[0];
  EXPECT_TRUE(Contains(logged[2], "\"photos\":[]")) << logged[2];
  EXPECT_EQ(FileBytes(PhotoDir() / "地块照片.jpg"), FileBytes(photo));
  EXPECT_EQ(ShapelyEquals(shapes), "True\nTrue\nTrue\n");
}

TEST_F(UploadFrames, DefectsCarryTheirReadablePhotosOnlyAndArrivalReportsComeBackConfirmed) {
  OpenProject(2);
  const fs::path photo = WritePhoto("defect.jpg", 2000);
  const fs::path empty = WritePhoto("empty.jpg", 0);
  const fs::path folderNamedLikeAPhoto = ProjectFolder() / "folder.jpg";
  fs::create_directory(folderNamedLikeAPhoto);
  const fs::path missing = ProjectFolder() / "missing.jpg";
  const struct {
    const char* name;
    std::vector<fs::path> photos;
  } cases[] = {
      {"no photo", {}},
      {"missing, unreadable and empty photos beside one",
       {missing, folderNamedLikeAPhoto, empty, photo}},
      {"only photos that give nothing", {missing, folderNamedLikeAPhoto, empty}},
  };
  std::vector<QJsonObject> inputs;
  std::uint32_t n = 0;
  for (const auto& c : cases) {
    ++n;
    std::vector<Geo_string> paths;
    for (const fs::path& path : c.photos) paths.push_back(Geo_string(path.wstring().c_str()));
    sender.QueueInspectRecord(Defect(L"杆塔", 10 + n, 20 + n, 1), paths);
    inputs.push_back({{"type", 30},
                      {"fields", QJsonObject{{"geoId", static_cast<int>(10 + n)},
                                             {"senderId", 258},
                                             {"faultId", static_cast<int>(20 + n)},
                                             {"layerName", "杆塔"},
                                             {"projectName", "P1"},
                                             {"faultInfo", "断股*#*一般"},
                                             {"inspecter", "张三"},
                                             {"disType", 1}}},
                      {"photos", PathList(c.photos)}});
  }
  sender.QueueInPlace(InPlace(L"杆塔", 5));
  StartServer();
  GoOnline();
  ASSERT_TRUE(AwaitServer(*server, [&] { return Received(30).size() == std::size(cases); }));
  // The report waits in the link's buffer for the timer's send step; the
  // server logs its confirmation after the report.
  const auto confirmed = [&] {
    for (const std::string& line : server->logLines())
      if (ombrix_test::JsonField(line, "dir") == "out" &&
          ombrix_test::JsonField(line, "type") == "34")
        return true;
    return false;
  };
  ASSERT_TRUE(PumpUntil(confirmed));
  const std::vector<std::vector<std::uint8_t>> expected = Generated(inputs);
  ASSERT_EQ(expected.size(), std::size(cases));
  const std::vector<std::string> logged = Received(30);
  std::vector<std::vector<std::uint8_t>> frames;
  for (int i = 1; frames.size() < std::size(cases); ++i) {
    std::vector<std::uint8_t> frame = FrameFile(1, i);
    ASSERT_FALSE(frame.empty());
    if (frame[6] == 30) frames.push_back(frame);
  }
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].name);
    EXPECT_EQ(ombrix_test::HexOf(frames[i]), ombrix_test::HexOf(expected[i]));
    const std::optional<Comm_Defect> record = DecodeWithCodec<Comm_Defect>(30, frames[i]);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->data, TailBlock(frames[i], record->dataLength));
    EXPECT_EQ(record->dataLength == 0, i != 1);
    EXPECT_FALSE(Contains(logged[i], "\"error\"")) << logged[i];
  }
  EXPECT_EQ(FileBytes(PhotoDir() / "defect.jpg"), FileBytes(photo));
}

// A position report as the interface thread's builders append one.
std::vector<std::uint8_t> AppendedFrame(CMapComm& link, std::uint32_t n) {
  return makeFrame(
      11, Body().u32(n).u32(116000000).u32(39000000).raw(std::vector<std::uint8_t>(73)).bytes,
      link.get_sendSeq(), link.getID(), kServer);
}

TEST_F(UploadFrames, AFiveMegabyteRecordStreamsWholeBesideKeepAlivesAndAppendedFrames) {
  OpenProject(1);
  const fs::path photo = WritePhoto("big.jpg", 5u << 20);
  const Feature feature = StoreLine({{0, 0, 0}, {10, 10, 0}}, {L"大", L"1", L"big.jpg"});
  ASSERT_TRUE(sender.QueueGatherFeature(feature, 0, 0, 0));
  // The server holds the record up in its middle until some frames were
  // appended behind it.
  ASSERT_NO_FATAL_FAILURE(GoOnlineToAStallingServer(1000));
  std::uint32_t appended = 0;
  // The interface thread's part while the record streams: keep-alives,
  // frames appended to the send buffer, the receive and send steps.
  while (Received(13).empty()) {
    if (appended == 10) std::ofstream{StallReleased()};
    ASSERT_TRUE(QueueServerBytes(link, AppendedFrame(link, ++appended)));
    if (appended % 5 == 0) link.exKeepLiveX();
    link.exRecvX();
    link.exSendX();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    ASSERT_LT(appended, 100000u);
  }
  ASSERT_TRUE(PumpUntil([&] { return Received(11).size() == appended; }));
  std::uint32_t next = 0;
  for (const std::string& line : server->logLines()) {
    EXPECT_TRUE(ombrix_test::JsonField(line, "garbage").empty()) << line;
    EXPECT_NE(ombrix_test::JsonField(line, "event"), "incomplete") << line;
    if (ombrix_test::JsonField(line, "dir") != "in") continue;
    EXPECT_EQ(ombrix_test::JsonField(line, "errors"), "[]") << line;
    // The appended frames in their order, none cut by the record.
    constexpr std::size_t kBodyHex = 2 * 13;
    if (ombrix_test::JsonField(line, "type") == "11") {
      EXPECT_EQ(ombrix_test::JsonField(line, "hex").substr(kBodyHex, 8),
                ombrix_test::HexOf(Body().u32(++next).bytes))
          << line;
    }
  }
  EXPECT_EQ(next, appended);
  EXPECT_EQ(FileBytes(PhotoDir() / "big.jpg"), FileBytes(photo));
}

TEST_F(UploadFrames, APhotoCutShortWhileItsRecordStreamsLeavesNoWholeFrameAndTheRecordComesAgain) {
  OpenProject(1);
  // The first photo outgrows what the sockets hold, so the sender is still
  // streaming it while the server waits; the second is cut meanwhile.
  const fs::path first = WritePhoto("first.jpg", 8u << 20);
  const fs::path second = WritePhoto("second.jpg", 100000);
  const Feature feature =
      StoreLine({{0, 0, 0}, {10, 10, 0}}, {L"", L"1", L"first.jpg", L"second.jpg"});
  ASSERT_TRUE(sender.QueueGatherFeature(feature, 0, 0, 0));
  ASSERT_NO_FATAL_FAILURE(GoOnlineToAStallingServer(1000));
  fs::resize_file(second, 10);
  std::ofstream{StallReleased()};
  ASSERT_TRUE(PumpUntil([&] { return LoggedEvent("close"); }));
  std::string incomplete;
  for (const std::string& line : server->logLines())
    if (ombrix_test::JsonField(line, "event") == "incomplete") incomplete = line;
  EXPECT_EQ(ombrix_test::JsonField(incomplete, "type"), "13") << incomplete;
  EXPECT_TRUE(Received(13).empty());
  EXPECT_EQ(Sql("select count(*) from BACKUP_GATHER"), "1");
  // Back online, the record comes from its row again, whole.
  GoOnline();
  ASSERT_EQ(sender.Pending().size(), 1u);
  ASSERT_TRUE(sender.Requeue(sender.Pending().begin()->first));
  ASSERT_TRUE(AwaitServer(*server, [&] { return Received(13).size() == 1; }));
  EXPECT_EQ(ombrix_test::JsonField(Received(13)[0], "errors"), "[]");
  EXPECT_FALSE(Contains(Received(13)[0], "\"error\""));
  EXPECT_EQ(FileBytes(PhotoDir() / "first.jpg"), FileBytes(first));
  EXPECT_EQ(FileBytes(PhotoDir() / "second.jpg"), FileBytes(second));
}

// Logged out while a record streams: the record goes back in front of what
// was queued behind it and both go out at the next login, without waiting
// for the re-queue timer.
TEST_F(UploadFrames, ARecordCutOffByALogoutGoesOutFirstAtTheNextLogin) {
  OpenProject(1);
  const fs::path photo = WritePhoto("big.jpg", 8u << 20);
  ASSERT_TRUE(sender.QueueGatherFeature(
      StoreLine({{0, 0, 0}, {10, 10, 0}}, {L"", L"1", L"big.jpg"}), 0, 0, 0));
  ASSERT_NO_FATAL_FAILURE(GoOnlineToAStallingServer(1000));
  ASSERT_TRUE(
      sender.QueueGatherFeature(StoreLine({{20, 20, 0}, {30, 30, 0}}, {L"", L"2"}), 0, 0, 0));
  link.setLog(false);
  link.disCon();
  ASSERT_TRUE(ombrix_test::WaitUntil([&] { return sender.GatherQueue().size() == 2; },
                                     std::chrono::seconds(30)));
  std::ofstream{StallReleased()};

  GoOnline();
  sender.OnLoggedIn();
  ASSERT_TRUE(AwaitServer(*server, [&] { return Received(13).size() == 2; }));
  for (const std::string& line : Received(13))
    EXPECT_EQ(ombrix_test::JsonField(line, "errors"), "[]") << line;
  EXPECT_EQ(FileBytes(PhotoDir() / "big.jpg"), FileBytes(photo));
}

// What becomes of the record the sender thread streams, on the
// interface thread, before a logout cuts it off.
enum class Meanwhile { kConfirmed, kTakenOutByTheCrew, kAnotherProjectOpened, kEditedAgain };

class ARecordThatLeftItsQueueWhileStreamed : public UploadFrames,
                                             public testing::WithParamInterface<Meanwhile> {};

// It is not put back: the next login sends the record queued after it
// (after the newer form of a record edited again), and the streamed form
// never goes out again.
TEST_P(ARecordThatLeftItsQueueWhileStreamed, IsNotPutBackWhenTheLinkDrops) {
  OpenProject(1);
  WritePhoto("big.jpg", 8u << 20);
  const Feature feature = StoreLine({{0, 0, 0}, {10, 10, 0}}, {L"", L"1", L"big.jpg"});
  ASSERT_TRUE(sender.QueueGatherFeature(feature, 0, 0, 0));
  ASSERT_EQ(sender.Pending().size(), 1u);
  const Geo_string streamed = sender.Pending().begin()->first;
  ASSERT_NO_FATAL_FAILURE(GoOnlineToAStallingServer(1000));
  switch (GetParam()) {
    case Meanwhile::kConfirmed:
      ASSERT_TRUE(ConfirmOnLink(streamed));
      break;
    case Meanwhile::kTakenOutByTheCrew:
      ASSERT_TRUE(sender.DeleteRecord(streamed));
      break;
    case Meanwhile::kAnotherProjectOpened:
      ASSERT_TRUE(Create(L"P2", {LineLayer()}));
      sender.Open(manager.get());
      break;
    case Meanwhile::kEditedAgain:
      ASSERT_EQ(feature->SetValueText(2, ""), 1);
      ASSERT_EQ(feature->Store(), 1);
      ASSERT_TRUE(sender.QueueGatherFeature(feature, 0, 0, 0));
      ASSERT_EQ(sender.Pending().size(), 1u) << "the same record";
      break;
  }
  link.setLog(false);
  link.disCon();
  // The thread lets go of the link once the record broke off.
  ASSERT_TRUE(ombrix_test::WaitUntil([&] { return !link.isSendSta(); }, std::chrono::seconds(30)));
  ASSERT_TRUE(
      sender.QueueGatherFeature(StoreLine({{20, 20, 0}, {30, 30, 0}}, {L"", L"2"}), 0, 0, 0));
  std::ofstream{StallReleased()};

  GoOnline();
  sender.OnLoggedIn();
  const std::size_t sent = GetParam() == Meanwhile::kEditedAgain ? 2 : 1;
  ASSERT_TRUE(AwaitServer(*server, [&] { return Received(13).size() >= sent; }));
  const std::vector<std::string> received = Received(13);
  ASSERT_EQ(received.size(), sent);
  for (const std::string& line : received) EXPECT_FALSE(Contains(line, "big.jpg")) << line;
}

INSTANTIATE_TEST_SUITE_P(Meanwhile, ARecordThatLeftItsQueueWhileStreamed,
                         testing::Values(Meanwhile::kConfirmed, Meanwhile::kTakenOutByTheCrew,
                                         Meanwhile::kAnotherProjectOpened, Meanwhile::kEditedAgain),
                         [](const testing::TestParamInfo<Meanwhile>& info) -> std::string {
                           switch (info.param) {
                             case Meanwhile::kConfirmed:
                               return "Confirmed";
                             case Meanwhile::kTakenOutByTheCrew:
                               return "TakenOutByTheCrew";
                             case Meanwhile::kAnotherProjectOpened:
                               return "AnotherProjectOpened";
                             case Meanwhile::kEditedAgain:
                               return "EditedAgain";
                           }
                           return "";
                         });

}  // namespace
}  // namespace backup_test
