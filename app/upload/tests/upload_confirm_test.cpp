// A record edited again under the same data id after its first edit went
// out: the confirmation of the first leaves the second, which goes out and
// is confirmed in its turn; a record within the sender's reach only once
// its row stands. Against the data-server simulator.

#include <sqlite3.h>

#include <cstring>
#include <functional>

#include "geo_datetime.h"
#include "geo_utf8.h"
#include "upload_fixture.h"

namespace backup_test {
namespace {

class UploadConfirm : public UploadTest {};

TEST_F(UploadConfirm, AConfirmationEndsOnlyTheEditThatWentOut) {
  // A fix time the local zone does not move, so that both edits of the
  // collected feature fall in one second.
  const std::uint32_t fixTime = 1700000000u + static_cast<std::uint32_t>(Geo_LocalTimeOffset());
  Feature line;
  const struct {
    const char* kind;
    int taskType;
    int type;
    const char* table;
    std::function<void(const wchar_t* text)> handIn;
  } cases[] = {
      {"defect edited again", 2, 30, "BACKUP_INSPECT",
       [&](const wchar_t* text) {
         Comm_Defect record = Defect(L"杆塔", 5, 12, 2);
         Geo_FillGbkField(record.faultInfo, sizeof record.faultInfo, text);
         sender.QueueInspectRecord(record, {});
       }},
      {"feature modified twice in one second", 1, 13, "BACKUP_GATHER",
       [&](const wchar_t* text) {
         if (!line) line = StoreLine({{0, 0, 0}, {1, 1, 0}});
         ASSERT_EQ(line->SetValueText(0, Gbk(text).c_str()), 1);
         ASSERT_EQ(line->Store(), 1);
         ASSERT_TRUE(sender.QueueGatherFeature(line, 2, 0, fixTime));
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    OpenProject(c.taskType);
    StartServer();
    GoOnline();
    c.handIn(L"第一次");
    ASSERT_TRUE(PumpUntil([&] { return Received(c.type).size() == 1; }));
    // Logged out, the second edit waits in its queue.
    link.setLog(false);
    c.handIn(L"第二次");
    const std::string rows = std::string("select count(*) from ") + c.table;
    EXPECT_EQ(Sql(rows), "1");
    const Geo_string dataId =
        Geo_FromUTF8(Sql(std::string("select dataid from ") + c.table + " limit 1"));
    // The server's confirmation of the first edit.
    EXPECT_FALSE(ConfirmOnLink(dataId));
    EXPECT_EQ(Sql(rows), "1");
    EXPECT_EQ(sender.Pending().count(dataId), 1u);
    link.setLog(true);
    sender.OnLoggedIn();
    ASSERT_TRUE(PumpUntil([&] { return Received(c.type).size() == 2; }));
    // The simulator read the second edit's text ("第二次") in it.
    EXPECT_NE(Received(c.type).back().find(R"(\u7b2c\u4e8c\u6b21)"), std::string::npos);
    // Its own confirmation ends it.
    EXPECT_TRUE(ConfirmOnLink(dataId));
    EXPECT_EQ(Sql(rows), "0");
    EXPECT_TRUE(sender.Pending().empty());
    line = Feature();
    sender.Stop();
    server.reset();
    link.disCon();
    fs::remove_all(projects / "P1");
    Reopen();
  }
}

// Run at the start of each statement of the connections opened while it
// is set, with the statement's text.
std::function<void(const char*)> g_atStatement;

int OnStatement(unsigned, void*, void* statement, void*) {
  if (g_atStatement) g_atStatement(sqlite3_sql(static_cast<sqlite3_stmt*>(statement)));
  return 0;
}
int WatchStatements(sqlite3* db, char**, const sqlite3_api_routines*) {
  sqlite3_trace_v2(db, SQLITE_TRACE_STMT, OnStatement, nullptr);
  return SQLITE_OK;
}

// The sender takes a record as soon as it is queued: queued before its row
// was written, it could reach the server while a kill still found the
// edit's note and no row, and the next opening would send it again. Here
// the sender starts once the row's write begins, and the server must not
// have the record by then.
TEST_F(UploadConfirm, ARecordReachesTheServerOnlyOnceItsRowIsWritten) {
  const struct {
    const char* kind;
    int taskType;
    int type;
    const char* rowWrite;
    std::function<void()> handIn;
  } cases[] = {
      {"collected feature", 1, 13, "insert into BACKUP_GATHER values",
       [&] {
         ASSERT_TRUE(sender.QueueGatherFeature(StoreLine({{0, 0, 0}, {1, 1, 0}}), 0, 0, 0));
       }},
      {"defect", 2, 30, "insert into BACKUP_INSPECT values",
       [&] { sender.QueueInspectRecord(Defect(L"杆塔", 5, 12, 0), {}); }},
  };
  sqlite3_auto_extension(reinterpret_cast<void (*)()>(WatchStatements));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    OpenProject(c.taskType);
    StartServer();
    std::size_t receivedAtRowWrite = 0;
    g_atStatement = [&](const char* sql) {
      if (std::strncmp(sql, c.rowWrite, std::strlen(c.rowWrite)) != 0) return;
      const bool queued = sender.GatherQueue().size() + sender.InspectQueue().size() > 0;
      if (queued) {
        GoOnline();
        EXPECT_TRUE(AwaitServer(*server, [&] { return Received(c.type).size() == 1; }));
      }
      receivedAtRowWrite = Received(c.type).size();
    };
    c.handIn();
    g_atStatement = nullptr;
    EXPECT_EQ(receivedAtRowWrite, 0u);
    if (!sender.IsStarted()) GoOnline();
    EXPECT_TRUE(AwaitServer(*server, [&] { return Received(c.type).size() == 1; }));
    sender.Stop();
    server.reset();
    link.disCon();
    fs::remove_all(projects / "P1");
    Reopen();
  }
  sqlite3_reset_auto_extension();
}

}  // namespace
}  // namespace backup_test
