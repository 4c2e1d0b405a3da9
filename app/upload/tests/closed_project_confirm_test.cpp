// The server's confirmation of a record whose project was closed while it
// travelled, when that project's backup only read: its rows waited in the
// backup's copy, and the backup takes nothing before the copy joined it.
// The confirmation waits for the project's next opening, which ends the
// record (in the copy, or in the backup once the copy joined it), so that
// it is not sent again. The card's stand-in (card_faults.h) keeps the
// backup read-only.

#include "card_faults.h"
#include "geo_path.h"
#include "stores/backup_copy_file.h"
#include "upload_fixture.h"

namespace backup_test {
namespace {

class ClosedProjectConfirm : public UploadTest {
 public:
  void TearDown() override {
    CardFaults_Clear();
    UploadTest::TearDown();
  }
  fs::path Copy() const { return Geo_PathToNative(BackupCopyPath(PathText(BackupFile()))); }
  static std::string Rows(const fs::path& database) {
    return RunProgram({"sqlite3", database.string(), "select count(*) from BACKUP_GATHER"}).output;
  }
};

TEST_F(ClosedProjectConfirm, OfABackupOnItsCopyEndsTheRecordAtTheProjectsNextOpening) {
  const struct {
    const char* card;
    bool writableAtReopening;
  } cases[] = {{"read-only still", false}, {"writable again", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.card);
    OpenProject(1);
    CardFaults_SetReadOnly(BackupFile().c_str());
    ASSERT_TRUE(sender.QueueGatherFeature(StoreLine({{0, 0, 0}, {1, 1, 0}}), 0, 0, 0));
    ASSERT_EQ(Rows(Copy()), "1\n");
    ASSERT_EQ(sender.Pending().size(), 1u);
    const Geo_string dataId = sender.Pending().begin()->first;
    ASSERT_NO_FATAL_FAILURE(GoOnlineToAStallingServer(100));
    ASSERT_TRUE(Create(L"P2", {LineLayer()}));
    sender.Open(manager.get());
    if (c.writableAtReopening) CardFaults_Clear();

    EXPECT_FALSE(ConfirmOnLink(dataId));
    EXPECT_EQ(Rows(Copy()), "1\n");
    ASSERT_TRUE(Open(L"P1"));
    sender.Open(manager.get());
    EXPECT_TRUE(sender.Pending().empty());
    if (c.writableAtReopening) {
      EXPECT_FALSE(fs::exists(Copy()));
      EXPECT_EQ(Rows(BackupFile()), "0\n");
    } else {
      EXPECT_EQ(Rows(Copy()), "0\n");
    }

    std::ofstream{StallReleased()};
    sender.Stop();
    server.reset();
    link.disCon();
    CardFaults_Clear();
    fs::remove_all(projects / "P1");
    fs::remove_all(projects / "P2");
    fs::remove(Copy());
    Reopen();
  }
}

}  // namespace
}  // namespace backup_test
