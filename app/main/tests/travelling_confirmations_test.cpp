// The server's confirmations of uploaded records while projects change and
// connections end, against the data-server simulator, through the frame:
// a confirmation ends only the record it confirms, of the project it was
// sent for, and a record of a connection that ended waits for no
// confirmation of it.

#include <fstream>

#include "geo_utf8.h"
#include "upload/server_requests.h"
#include "upload_project.h"

namespace program_test {
namespace {

bool LoggedEvent(const DataServer& server, const std::string& event) {
  for (const std::string& line : server.logLines())
    if (ombrix_test::JsonField(line, "event") == event) return true;
  return false;
}

// Opens project `name`, made before, in the frame's workspace and upload
// queue again.
void ReopenLineProject(CMainFrame& frame, const wchar_t* name) {
  CWorkspaceMgr* workspace = frame.GetView()->GetWorkspaceMgr();
  std::vector<Geo_string> errors;
  ASSERT_TRUE(workspace->OpenProject(name, errors));
  frame.GetUploadQueue().Open(workspace);
}

class TravellingConfirmations : public ServerTest {
 protected:
  // The link's receive and send steps, without the frame's server tick,
  // until `done` holds: the re-queue timer, which that tick counts, sends
  // nothing again meanwhile.
  template <class Condition>
  static bool PumpLinkUntil(CMainFrame& frame, Condition done) {
    return Eventually([&] {
      frame.GetServerLink().exRecvX();
      frame.GetServerLink().exSendX();
      return done();
    });
  }
};

// The simulator holds the first project's record unread until the second
// project holds a record of the same data id: the confirmation ends the
// first project's row, in its backup, and the second's stays.
TEST_F(TravellingConfirmations, OneThatCameAfterAnotherProjectOpenedEndsItsOwnProjectsRecordAlone) {
  const std::filesystem::path go = Path("go");
  DataServer server({}, {},
                    R"({"stall":{"type":13,"bytes":100,"until_file":")" + go.string() + "\"}}");
  CMainFrame& frame = StartNetwork(server);
  const std::filesystem::path first = OpenLineProject(frame, L"P1");
  ASSERT_FALSE(first.empty());
  WriteUploadPhoto(first, "p1.jpg", 2000);
  ASSERT_NE(QueueUploadFeature(frame, "p1.jpg", 0), 0u);
  CMapComm& link = frame.GetServerLink();
  ASSERT_TRUE(link.connSvr(L"127.0.0.1", server.port(), false));
  link.setLog(true);
  frame.GetUploadQueue().OnLoggedIn();
  ASSERT_TRUE(server.waitLog([&](const auto&) { return LoggedEvent(server, "stall"); }));

  // Logged out, the second project's record waits in its queue.
  link.setLog(false);
  const std::filesystem::path second = OpenLineProject(frame, L"P2");
  ASSERT_FALSE(second.empty());
  WriteUploadPhoto(second, "p2.jpg", 2000);
  ASSERT_NE(QueueUploadFeature(frame, "p2.jpg", 0), 0u);
  const std::string dataId = BackupSql(first, "select dataid from BACKUP_GATHER");
  ASSERT_EQ(BackupSql(second, "select dataid from BACKUP_GATHER"), dataId);
  const LoginDlgDouble login;
  std::ofstream{go};
  // The answer to a refused login follows the confirmation on the
  // connection, which the refusal closes before the second project's
  // record could go out.
  constexpr std::uint16_t kLoginType = 1;
  SendLoginData(&link, kCommServerId, kLoginType, LoginRecord(L"elsewhere", L"field-pass"));
  ASSERT_TRUE(PumpUntil(frame, [&] { return !login.texts.empty(); }));
  EXPECT_EQ(BackupSql(first, "select count(*) from BACKUP_GATHER"), "0");
  EXPECT_EQ(BackupSql(second, "select count(*) from BACKUP_GATHER"), "1");
  EXPECT_EQ(frame.GetUploadQueue().Pending().count(Geo_FromUTF8(dataId)), 1u);
  // Opened again, the first project has nothing to send.
  ReopenLineProject(frame, L"P1");
  EXPECT_TRUE(frame.GetUploadQueue().Pending().empty());
}

// What happened between a connection that the simulator closed amid a
// record's frame (gone out whole) and the record's going out again on the
// next connection; the confirmation that comes there ends it.
enum class Meanwhile { kProjectClosedAndOpenedAgain, kRecordEditedAgain };

TEST_F(TravellingConfirmations, OneOfTheNextConnectionEndsARecordSentOnAConnectionThatEnded) {
  constexpr std::uint32_t kFixTime = 1700000000;
  const struct {
    const char* what;
    Meanwhile meanwhile;
  } cases[] = {{"project closed and opened again", Meanwhile::kProjectClosedAndOpenedAgain},
               {"record edited again", Meanwhile::kRecordEditedAgain}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const DataServer server({}, {}, R"({"cut":{"type":13,"bytes":100}})");
    CMainFrame& frame = StartNetwork(server);
    const std::filesystem::path backup = OpenLineProject(frame, L"P1");
    ASSERT_FALSE(backup.empty());
    const korvath_map::Gis_ObjPtr<korvath_map::ITF_VectorFeature> feature =
        NewUploadLine(*frame.GetView()->GetWorkspaceMgr(), 0);
    ASSERT_TRUE(feature);
    ASSERT_EQ(feature->Store(), 1);
    CDataBackupSender& queue = frame.GetUploadQueue();
    ASSERT_TRUE(queue.QueueGatherFeature(feature, kOperationModify, 0, kFixTime));
    ASSERT_TRUE(LogInToServer(frame, server.port()));
    ASSERT_TRUE(PumpLinkUntil(frame, [&] { return LoggedEvent(server, "cut"); }));
    ASSERT_TRUE(PumpLinkUntil(frame, [&] { return !frame.GetServerLink().isLog(); }));

    switch (c.meanwhile) {
      case Meanwhile::kProjectClosedAndOpenedAgain:
        ASSERT_FALSE(OpenLineProject(frame, L"P2").empty());
        ReopenLineProject(frame, L"P1");
        break;
      case Meanwhile::kRecordEditedAgain:
        ASSERT_TRUE(queue.QueueGatherFeature(feature, kOperationModify, 0, kFixTime));
        break;
    }
    ASSERT_TRUE(LogInToServer(frame, server.port()));
    ASSERT_TRUE(PumpLinkUntil(frame, [&] { return frame.GetServerLink().isLog(); }));
    // The row read at the opening goes once its retry interval is up.
    if (c.meanwhile == Meanwhile::kProjectClosedAndOpenedAgain)
      for (int tick = 0; tick < 2; ++tick) queue.OnTimer(RetryInterval(0));
    EXPECT_TRUE(PumpLinkUntil(frame, [&] { return AllGatherRecordsConfirmed(frame, backup); }));
    // Whole on the next connection once: its confirmation was not taken
    // for an earlier copy's, which would have left it to be sent again.
    EXPECT_EQ(FramesOfType(server, 13).size(), 1u);
    Stop();
    std::filesystem::remove_all(backup.parent_path());
    std::filesystem::remove_all(backup.parent_path().parent_path() / "P2");
  }
}

}  // namespace
}  // namespace program_test
