// Messages from the server routed by the main frame: the routing table,
// acknowledgements, configuration, submitted and approved tasks, all sent
// as frames by the data-server simulator.

#include <chrono>
#include <iterator>
#include <set>

#include "comm_defect_records.h"
#include "comm_msghead.h"
#include "frame_backup.h"
#include "geo_gbk_field.h"
#include "meters/meter_store.h"
#include "peer_program.h"
#include "server_fixture.h"
#include "ui/message_box.h"

namespace program_test {
namespace {

class ServerMessages : public ServerTest {};

std::vector<std::uint8_t> InPlace(const std::string& layer, std::uint32_t geoId,
                                  std::uint32_t state) {
  return makeFrame(34,
                   Body().text("project", 128).text(layer, 128).u32(geoId).u32(0).u32(state).bytes);
}

std::vector<std::uint8_t> TaskAnswer(std::uint16_t type, const std::string& name,
                                     std::uint32_t result) {
  return makeFrame(type, Body().text(name, 128).u32(result).bytes);
}

// Unsent readings in the meter store, with the ids 1 to `count`.
void StoreReadings(int count) {
  for (int n = 1; n <= count; ++n) {
    Comm_Meter meter;
    Geo_FillGbkField(meter.gid, sizeof meter.gid, L"G" + Geo_string(n));
    meter.myear = 2014;
    meter.mmonth = 1;
    MeterStore store;
    ASSERT_TRUE(store.SaveReading(meter));
    ASSERT_EQ(meter.id, n);
  }
}

TEST_F(ServerMessages, UpdateAnswersTrueExactlyForTheKnownTypesAndNeedsTheirRecords) {
  const std::set<int32_t> known = {1,   2,   4,   5,   6,   7,   8,   10,  11,  12,  13,  18,  19,
                                   20,  21,  22,  34,  36,  42,  43,  100, 101, 102, 103, 104, 105,
                                   110, 115, 116, 117, 120, 121, 122, 127, 130, 131, 132};
  CMainFrame& frame = Start();
  const CLoginState before = frame.GetLoginState();
  ClearMessageBoxScript();
  for (int32_t type = 0; type <= 65535; ++type)
    ASSERT_EQ(frame.update(0, type, nullptr, 1000, 0), known.count(type) == 1) << type;
  // No record: nothing happened.
  EXPECT_TRUE(ShownMessageBoxes().empty());
  EXPECT_FALSE(frame.GetProcessMsg()->isVisible());
  EXPECT_EQ(frame.GetReportInterval(), 5u);
  EXPECT_EQ(frame.GetLoginState().IsActive(), before.IsActive());
  EXPECT_EQ(frame.GetView()->GetOnlineIcon(), 639u);
  // The loss notice is handled whatever its type.
  EXPECT_TRUE(frame.update(0xFFFFFFFFu, 0, nullptr, 0, 0));
  EXPECT_TRUE(frame.update(0xFFFFFFFFu, 999, nullptr, 0, 0));
}

// An inspection record as the defect tab hands it in.
Comm_Defect DefectRecord(const wchar_t* layer, std::uint32_t defectId, std::uint16_t operation) {
  Comm_Defect record;
  Geo_FillGbkField(record.layerName, sizeof record.layerName, layer);
  record.faultId = defectId;
  record.disType = operation;
  return record;
}

// The acknowledgements of records sent on the connection, scripted once
// the simulator has them all (its own acknowledgements, of a result the
// program leaves alone, end nothing).
TEST_F(ServerMessages, AcknowledgementsDeleteOrMarkOnlyWhatTheServerStored) {
  const struct {
    Comm_Defect record;  // sent before the acknowledgement
    std::vector<std::uint8_t> ack;
    const char* dataId;  // the record's backup row
    bool confirmed;
  } cases[] = {
      {DefectRecord(L"stem", 1, 2), Confirm(30, 30, "stem", 1, 2, 3), "stem_1_2.insp", true},
      {DefectRecord(L"keep", 1, 2), Confirm(30, 31, "keep", 1, 2, 3), "keep_1_2.insp", false},
      {DefectRecord(L"杆塔", 7, 8), Confirm(30, 32, Gbk(L"杆塔"), 7, 8, 9), "杆塔_7_8.insp", true},
      // The operation code is signed.
      {DefectRecord(L"stem", 4, 0xFFFF), Confirm(30, 30, "stem", 4, 0xFFFF, 5), "stem_4_-1.insp",
       true},
      // Repair records are stored under the inspection form of the id.
      {DefectRecord(L"repair", 1, 2), Confirm(31, 30, "repair", 1, 2, 3), "repair_1_2.insp", true},
      // Not an acknowledgement of an upload.
      {DefectRecord(L"other", 1, 2), Confirm(12, 30, "other", 1, 2, 3), "other_1_2.insp", false},
  };
  constexpr std::uint16_t kSendStatusRequest = 41;
  std::vector<std::string> script = {R"({"wait_type":41})"};
  for (const auto& c : cases) script.push_back(SendStep(c.ack));
  // A record of the backup never sent on the connection: its
  // acknowledgement ends nothing.
  script.push_back(SendStep(Confirm(13, 30, "stem", 1, 2, 3)));
  // Meter readings: marked in the meter store, read below.
  script.push_back(SendStep(Confirm(35, 30, "", 1, 0, 0)));
  script.push_back(SendStep(Confirm(35, 31, "", 2, 0, 0)));
  script.push_back(SendStep(Confirm(35, 32, "", 3, 0, 0)));
  script.push_back(SendStep(InPlace("text", 5, 2)));
  script.push_back(SendStep(InPlace("text", 6, 1)));
  // The last frame marks the end: the frames arrive in order.
  script.push_back(SendStep(Config(7)));
  DataServer server(script, {}, R"({"upload_result":31})");
  CMainFrame& frame = StartOnline(server);
  const auto backup = OpenBackupProject(frame, L"Task-A", 2);
  ASSERT_FALSE(backup.empty());
  BackupSql(backup, "insert into BACKUP_INSPECT(dataid) values('stem_1_2_3')");
  BackupSql(backup, "insert into BACKUP_INPLACE values('text_5.inplace','text','5',0)");
  BackupSql(backup, "insert into BACKUP_INPLACE values('text_6.inplace','text','6',0)");
  // The rows become pending as they are when a project opens.
  frame.GetUploadQueue().Open(frame.GetView()->GetWorkspaceMgr());
  std::string remaining = "stem_1_2_3";
  for (const auto& c : cases) {
    frame.GetUploadQueue().QueueInspectRecord(c.record, {});
    if (!c.confirmed) remaining += std::string("\n") + c.dataId;
  }
  ASSERT_TRUE(server.waitLog(
      [&](const auto&) { return FramesOfType(server, 30).size() == std::size(cases); },
      std::chrono::seconds(30)));
  StoreReadings(4);
  std::vector<std::uint8_t> request = makeFrame(kSendStatusRequest, {}, 1, 0x0102, kCommServerId);
  ASSERT_TRUE(frame.GetServerLink().appendSendBuf(request.data(), int32_t(request.size())));
  ASSERT_TRUE(PumpUntil(frame, [&] { return frame.GetReportInterval() == 7; }));
  EXPECT_EQ(BackupSql(backup, "select dataid from BACKUP_INSPECT"), remaining);
  EXPECT_EQ(BackupSql(backup, "select dataid, bsendok from BACKUP_INPLACE"),
            "text_5.inplace|1\ntext_6.inplace|0");
  std::set<std::string> pending;
  for (const auto& [dataId, entry] : frame.GetUploadQueue().Pending())
    pending.insert(Geo_ToUTF8(dataId));
  EXPECT_EQ(pending, (std::set<std::string>{"stem_1_2_3", "keep_1_2.insp", "other_1_2.insp",
                                            "text_6.inplace"}));
  // Only what the server stored is sent; an unacknowledged reading stays
  // unsent.
  const ombrix_test::ProgramRun rows = ombrix_test::RunProgram(
      {"sqlite3", Path("meter_db.dat").string(), "select id,snd from MeterInfo"});
  EXPECT_EQ(rows.output, "1|1\n2|0\n3|1\n4|0\n") << rows.errors;
}

TEST_F(ServerMessages, SubmittedAndApprovedTasksShowTheirNotices) {
  const struct {
    const char* name;
    std::vector<std::uint8_t> frame;
    const wchar_t* notice;  // null: none
  } cases[] = {
      {"submission accepted", TaskAnswer(10, "", 26), L"任务提交成功！"},
      {"submission not accepted", TaskAnswer(10, "", 25), nullptr},
      {"the open project in other letters", TaskAnswer(110, "TASK-a", 0), L"当前任务审核通过!"},
      {"another project", TaskAnswer(110, "Task-B", 0), nullptr},
      {"no name", TaskAnswer(110, "", 0), nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DataServer server({SendStep(c.frame), SendStep(Config(7))});
    CMainFrame& frame = StartOnline(server);
    ASSERT_TRUE(CreateProject(frame, L"Task-A"));
    ASSERT_TRUE(PumpUntil(frame, [&] { return frame.GetReportInterval() == 7; }));
    CDlgProcessMsg* notice = frame.GetProcessMsg();
    EXPECT_EQ(notice->isVisible(), c.notice != nullptr);
    if (c.notice) {
      EXPECT_EQ(notice->GetText(), c.notice);
      EXPECT_EQ(notice->GetDuration(), 15000u);
    }
    Stop();
  }
}

}  // namespace
}  // namespace program_test
