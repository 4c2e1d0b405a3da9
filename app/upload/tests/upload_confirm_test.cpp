// A record edited again under the same data id after its first edit went
// out: the confirmation of the first leaves the second, which goes out and
// is confirmed in its turn. Against the data-server simulator.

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
    int workMode;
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
    OpenProject(c.workMode);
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
    EXPECT_FALSE(sender.ConfirmRecord(dataId));
    EXPECT_EQ(Sql(rows), "1");
    EXPECT_EQ(sender.Pending().count(dataId), 1u);
    link.setLog(true);
    sender.OnLoggedIn();
    ASSERT_TRUE(PumpUntil([&] { return Received(c.type).size() == 2; }));
    // The simulator read the second edit's text ("第二次") in it.
    EXPECT_NE(Received(c.type).back().find(R"(\u7b2c\u4e8c\u6b21)"), std::string::npos);
    // Its own confirmation ends it.
    EXPECT_TRUE(sender.ConfirmRecord(dataId));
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

}  // namespace
}  // namespace backup_test
