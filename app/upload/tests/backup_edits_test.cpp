// The backup's copy as a record of the crew's edits: what the crew did
// while the backup refused writes reaches the backup as done, in its
// order, whatever each edit replaced and whatever the server confirmed
// meanwhile, under whatever path the backup was reached; a damaged backup
// keeps its identity for its copies; a rescue survives a kill; rows whose
// backup refuses them are listed, queued and told of as they are kept.

#include <sys/stat.h>

#include <csignal>

#include "answer_in_child.h"
#include "backup_copy_fixture.h"
#include "settings/global_data.h"
#include "ui/list_ctrl_cl.h"
#include "upload/backup_data_ids.h"

namespace backup_test::copy_test {
namespace {

class BackupEdits : public BackupCopyTest {
 protected:
  // P1 reached under `projectsPath` (a link to the projects folder, as a
  // card under another mount point), open in the workspace and in `queue`.
  void OpenUnder(const fs::path& projectsPath, CDataBackupSender& queue) {
    sender.Stop();
    queue.Stop();
    manager.reset();
    map = NewObject<ITF_Map>(L"Gis_GeoMap", L"ITF_Map");
    manager = std::make_unique<CWorkspaceMgr>(map, 0, PathText(projectsPath), 0,
                                              PathText(mapFolder), PathText(projectsPath));
    ASSERT_TRUE(Open(L"P1"));
    queue.Open(manager.get());
  }
  // The data ids the unsent-data list shows.
  std::set<std::string> UnsentIds() {
    CListCtrlCl list;
    sender.SetupUnsentList(list);
    sender.FillUnsentList(list);
    std::set<std::string> ids;
    for (int row = 0; row < list.GetItemCount(); ++row)
      ids.insert(Geo_ToUTF8(
          Geo_string(list.GetItemText(row, CDataBackupSender::kUnsentDataIdColumn).c_str())));
    return ids;
  }
  // Every file of the copies' folder, and P1, gone, for the next case.
  void Clean() {
    sender.Stop();
    CardFaults_Clear();
    fs::remove_all(ProjectFolder());
    fs::remove_all(Copy().parent_path());
    ClearMessageBoxScript();
    Reopen();
  }
};

// An edit made while the backup refused writes, of a record that waits in
// the backup, confirmed before the copy joins: what it replaced stays
// replaced. A deletion of a feature whose addition waits, a second change
// of a feature, a change of a defect whose addition waits; with the backup
// read-only, failing, or read-only with its journal.
TEST_F(BackupEdits, AnEditConfirmedInTheCopyTakesWhatItReplacedWithIt) {
  enum class Refusal { kReadOnly, kFailing, kWithItsJournal };
  enum class Edit { kDeletion, kSecondChange, kDefectChange };
  for (const Refusal refusal : {Refusal::kReadOnly, Refusal::kFailing, Refusal::kWithItsJournal}) {
    for (const Edit edit : {Edit::kDeletion, Edit::kSecondChange, Edit::kDefectChange}) {
      SCOPED_TRACE(std::to_string(int(refusal)) + " " + std::to_string(int(edit)));
      OpenProject(edit == Edit::kDefectChange ? 2 : 1);
      Feature feature;
      if (edit == Edit::kDefectChange) {
        sender.QueueInspectRecord(Defect(L"杆塔", 5, 12, 0), {});
      } else {
        feature = StoreLine({kFrom, kTo});
        ASSERT_TRUE(sender.QueueGatherFeature(feature, 0, 0, 1000));
        if (edit == Edit::kSecondChange) {
          // Its addition confirmed, its first change waits.
          ASSERT_TRUE(sender.DeleteRecord(Geo_FromUTF8(Sql("select dataid from BACKUP_GATHER"))));
          ASSERT_TRUE(sender.QueueGatherFeature(feature, 2, 0, 1100));
        }
      }
      switch (refusal) {
        case Refusal::kReadOnly:
          CardFaults_SetReadOnly(BackupFile().c_str());
          break;
        case Refusal::kFailing:
          CardFaults_SetFailing(BackupFile().c_str());
          break;
        case Refusal::kWithItsJournal:
          CardFaults_SetReadOnly(BackupFile().c_str());
          CardFaults_SetReadOnly((BackupFile().string() + "-journal").c_str());
          break;
      }
      Geo_string confirmed;
      if (edit == Edit::kDefectChange) {
        Comm_Defect changed = Defect(L"杆塔", 5, 12, 2);
        Geo_FillGbkField(changed.faultInfo, sizeof changed.faultInfo, L"断股*#*严重");
        sender.QueueInspectRecord(changed, {});
        confirmed = DefectDataId(L"杆塔", 12, 2);
      } else if (edit == Edit::kDeletion) {
        ASSERT_TRUE(DeleteFeature(feature->GetId()));
        ASSERT_TRUE(sender.QueueGatherFeature(feature, 1, 0, 1200));
        confirmed = Geo_FromUTF8(SqlOn(Copy(), "select dataid from BACKUP_GATHER where distype=1"));
      } else {
        ASSERT_TRUE(sender.QueueGatherFeature(feature, 2, 0, 1200));
        confirmed = Geo_FromUTF8(SqlOn(Copy(), "select dataid from BACKUP_GATHER"));
      }
      confirmed = confirmed.toWString().substr(0, confirmed.toWString().find(L'\n')).c_str();
      // The server confirms the edit while the backup still refuses.
      ASSERT_TRUE(sender.DeleteRecord(confirmed));
      CardFaults_Clear();
      sender.OnTimer(1);
      EXPECT_FALSE(fs::exists(Copy()));
      if (edit == Edit::kDefectChange) {
        EXPECT_EQ(Sql("select dataid,faultinfo from BACKUP_INSPECT"), "杆塔_12_0.insp|断股*#*严重");
      } else {
        EXPECT_EQ(Sql("select count(*) from BACKUP_GATHER"), "0");
        EXPECT_EQ(Sql("select count(*) from BACKUP_GATHER_DATA"), "0");
      }
      EXPECT_EQ(UnsentIds().size(), edit == Edit::kDefectChange ? 1u : 0u);
      Clean();
    }
  }
}

// The backup fails under the program reached under one path, and is
// read-only at the next opening under another: the copy made under the
// first goes on taking the crew's edits there, so that it never undoes,
// joining late, an edit the backup took after it (the deletion of the
// feature it added).
TEST_F(BackupEdits, AnOlderCopyNeverUndoesANewerEdit) {
  OpenProject(1);
  const fs::path other = fs::path(Geo_PathToNative(Geo_GetProgramFolder())) / "card";
  fs::create_directory_symlink(projects, other);
  OpenUnder(other, sender);
  CardFaults_SetFailing(BackupFile().c_str());
  const Feature feature = StoreLine({kFrom, kTo});
  ASSERT_TRUE(sender.QueueGatherFeature(feature, 0, 0, 1000));
  sender.Stop();
  CardFaults_SetReadOnly(BackupFile().c_str());
  OpenUnder(projects, sender);
  ASSERT_TRUE(DeleteFeature(feature->GetId()));
  ASSERT_TRUE(sender.QueueGatherFeature(feature, 1, 0, 2000));
  CardFaults_Clear();
  sender.OnTimer(1);
  EXPECT_EQ(Sql("select distype from BACKUP_GATHER"), "1");
  // Under the first path again: nothing waits to be joined.
  OpenUnder(other, sender);
  EXPECT_EQ(Sql("select distype from BACKUP_GATHER"), "1");
  EXPECT_TRUE(BackupCopyFiles().empty());
  EXPECT_FALSE(Told(L"工程P1（"));
}

// The first page of the open backup damaged under the program: the rows
// saved since go into a copy that names the backup's identity, which the
// backup's successor keeps though it cannot read it, so the copy joins it.
TEST_F(BackupEdits, ABackupDamagedInItsFirstPageKeepsItsIdentityForItsCopy) {
  OpenProject(1);
  SaveLines(1, 1000);
  ASSERT_TRUE(CardFaults_DamagePage(BackupFile().c_str(), 1));
  EXPECT_TRUE(sender.QueueGatherFeature(StoreLine({kFrom, kTo}), 0, 0, 2000));
  const std::set<std::string> inCopy = Lines(SqlOn(Copy(), "select dataid from BACKUP_GATHER"));
  ASSERT_EQ(inCopy.size(), 1u);
  sender.Stop();
  ClearMessageBoxScript();
  sender.Open(manager.get());
  EXPECT_TRUE(Told(L"备份数据库已损坏"));
  EXPECT_FALSE(Told(L"工程P1（"));
  EXPECT_FALSE(fs::exists(Copy().string() + kSetAsideSuffix));
  EXPECT_FALSE(fs::exists(Copy()));
  EXPECT_EQ(Lines(Sql("select dataid from BACKUP_GATHER")), inCopy);
  EXPECT_EQ(PendingIds(), inCopy);
}

// A damaged backup that cannot be moved aside (its file read-only): the
// rows saved meanwhile go into a copy that names it, which joins the
// successor the next opening makes once the file can be moved.
TEST_F(BackupEdits, ADamagedBackupThatCannotBeMovedLeavesItsRowsToItsCopy) {
  OpenProject(1);
  SaveLines(1, 1000);
  sender.Stop();
  DamageTable(BackupFile(), "BACKUP_GATHER_EDIT");
  CardFaults_SetReadOnly(BackupFile().c_str());
  ClearMessageBoxScript();
  sender.Open(manager.get());
  EXPECT_TRUE(Told(CDataBackupSender::kBackupDamagedNotMoved));
  EXPECT_TRUE(sender.QueueGatherFeature(StoreLine({kFrom, kTo}), 0, 0, 2000));
  const std::set<std::string> inCopy = Lines(SqlOn(Copy(), "select dataid from BACKUP_GATHER"));
  ASSERT_EQ(inCopy.size(), 1u);
  sender.Stop();
  CardFaults_Clear();
  ClearMessageBoxScript();
  sender.Open(manager.get());
  EXPECT_TRUE(Told(L"备份数据库已损坏，已另存为"));
  EXPECT_FALSE(Told(L"工程"));
  EXPECT_FALSE(fs::exists(Copy()));
  std::set<std::string> rows = Lines(Sql("select dataid from BACKUP_GATHER"));
  for (const std::string& id : inCopy) EXPECT_EQ(rows.count(id), 1u) << id;
  EXPECT_EQ(rows.size(), 2u);
}

// The power fails right after the first rename of a rescue (the damaged
// file moved aside, its successor not yet in its place), the second (in
// place, the user not yet told) or while the user is being told, of a
// damaged backup or of a damaged copy: the next opening puts the successor
// in place and tells how many records it read, and they are pending.
TEST_F(BackupEdits, ARescueSurvivesAKillAtEachStep) {
  for (const bool copy : {false, true}) {
    for (const unsigned renames : {1u, 2u, 0u}) {  // 0: at the message
      SCOPED_TRACE(std::string(copy ? "copy" : "backup") + " " + std::to_string(renames));
      OpenProject(1);
      std::set<std::string> rows = SaveLines(2, 1000);
      if (copy) {
        SaveLinesIntoTheCopyAndEnd(1, 2000);
        CardFaults_SetReadOnly(BackupFile().c_str());
        rows = Lines(SqlOn(Copy(), "select dataid from BACKUP_GATHER"));
        DamageTable(Copy(), "BACKUP_GATHER_EDIT");
      } else {
        sender.Stop();
        DamageTable(BackupFile(), "BACKUP_GATHER_EDIT");
      }
      const fs::path damaged = copy ? Copy() : BackupFile();
      const std::optional<int> answer = ombrix_test::AnswerInChild([&] {
        if (renames == 0)
          Geo_SetMessageBoxHook([](const wchar_t*, const wchar_t*, unsigned) -> int {
            std::raise(SIGKILL);
            return IDOK;
          });
        else
          CardFaults_KillAfterRename(damaged.parent_path().c_str(), renames);
        sender.Open(manager.get());
        return 0;
      });
      EXPECT_FALSE(answer) << "the rescue made fewer renames than the power failure waited for";
      // The successor beside the damaged file's new name, or in its place.
      EXPECT_NE(fs::exists(damaged), fs::exists(damaged.string() + ".rescue"));
      ClearMessageBoxScript();
      sender.Open(manager.get());
      Geo_string text;
      text.format(copy ? CDataBackupSender::kCopyDamagedTaken
                       : L"备份数据库已损坏，已另存为%ls，并新建备份数据库；从中读出的%d条记录将"
                         L"重新发送。",
                  PathText(damaged.string() + ".damaged").c_str(), int(rows.size()));
      EXPECT_TRUE(Told(text.c_str()));
      EXPECT_EQ(PendingIds(), rows);
      EXPECT_FALSE(fs::exists(damaged.string() + ".rescue"));
      Clean();
    }
  }
}

// The backup fails (EIO) or turns read-only under the program while rows
// wait in it: the copy made then holds them as they were last committed,
// so the unsent-data list shows every record, and each can be queued
// again while the card refuses.
TEST_F(BackupEdits, RowsWaitingWhenTheBackupFailsAreListedAndQueuedFromItsCopy) {
  for (const bool failing : {true, false}) {
    SCOPED_TRACE(failing ? "failing" : "read-only");
    OpenProject(1);
    const std::set<std::string> waiting = SaveLines(2, 1000);
    if (failing)
      CardFaults_SetFailing(BackupFile().c_str());
    else
      CardFaults_SetReadOnly(BackupFile().c_str());
    EXPECT_TRUE(sender.QueueGatherFeature(StoreLine({kFrom, kTo}), 0, 0, 2000));
    ASSERT_TRUE(fs::exists(Copy()));
    const std::set<std::string> listed = UnsentIds();
    EXPECT_EQ(listed.size(), 3u);
    Drain(sender.GatherQueue());
    for (const std::string& id : waiting) {
      EXPECT_EQ(listed.count(id), 1u) << id;
      EXPECT_TRUE(sender.Requeue(Geo_FromUTF8(id))) << id;
    }
    EXPECT_EQ(sender.GatherQueue().size(), waiting.size());
    Clean();
  }
}

// A copy whose identity reads 0 or nothing (damaged, or made by hand)
// cannot be told taken: its rows join its backup, never deleted unread.
TEST_F(BackupEdits, ACopyWhoseIdentityCannotBeReadIsNeverDeletedUnread) {
  for (const char* identity : {"0", "null"}) {
    SCOPED_TRACE(identity);
    OpenProject(1);
    SaveLines(1, 1000);
    SaveLinesIntoTheCopyAndEnd(2, 2000);
    const std::set<std::string> inCopy = Lines(SqlOn(Copy(), "select dataid from BACKUP_GATHER"));
    SqlOn(Copy(), std::string("update COPY_OF_BACKUP set identity=") + identity);
    sender.Open(manager.get());
    const std::set<std::string> rows = Lines(Sql("select dataid from BACKUP_GATHER"));
    for (const std::string& id : inCopy) EXPECT_EQ(rows.count(id), 1u) << id;
    Clean();
  }
}

// A copy taken that its folder keeps (read-only), while the program
// folder's list of copies taken cannot be written either: the data root
// remembers it, so no start tells of its rows once its backup is gone.
TEST_F(BackupEdits, ACopyTakenIsRememberedWhereTheListCanBeWritten) {
  CGlobalData::GetInstance()->SetDataRoot(PathText(projects.parent_path()), 0);
  OpenProject(1);
  SaveLines(1, 1000);
  SaveLinesIntoTheCopyAndEnd(2, 2000);
  const fs::path list = fs::path(Geo_PathToNative(Geo_GetProgramFolder())) / "BackupCopiesTaken";
  CardFaults_SetReadOnly(Copy().parent_path().c_str());
  CardFaults_SetReadOnly(list.c_str());
  sender.Open(manager.get());
  for (const std::string& id : Lines(Sql("select dataid from BACKUP_GATHER")))
    ASSERT_TRUE(sender.DeleteRecord(Geo_FromUTF8(id)));
  sender.Stop();
  ASSERT_TRUE(fs::exists(Copy()));
  EXPECT_FALSE(fs::exists(list));
  // The task downloaded again: its backup goes.
  fs::remove(BackupFile());
  ClearMessageBoxScript();
  LookAfterBackupCopies(PathText(projects));
  EXPECT_TRUE(ShownMessageBoxes().empty());
  EXPECT_FALSE(BackupCopyWaits(Backup()));
}

// A pipe where the program folder's list of copies taken should be holds
// no opening: it is no list.
TEST_F(BackupEdits, APipeWhereTheListOfCopiesTakenShouldBeHoldsNoOpening) {
  OpenProject(1);
  SaveLines(1, 1000);
  SaveLinesIntoTheCopyAndEnd(1, 2000);
  const fs::path list = fs::path(Geo_PathToNative(Geo_GetProgramFolder())) / "BackupCopiesTaken";
  ASSERT_EQ(mkfifo(list.c_str(), 0600), 0);
  const std::optional<int> rows = ombrix_test::AnswerInChild([&] {
    CDataBackupSender queue;
    queue.Open(manager.get());
    return int(queue.Pending().size());
  });
  EXPECT_EQ(rows, 2);
}

// The card reached under another mount path, the old one gone: a copy made
// under the old one joins its backup at the opening under the new one, and
// the start says nothing of a project moved away.
TEST_F(BackupEdits, ACopyMadeUnderAMountPathGoneJoinsWithoutAWord) {
  OpenProject(1);
  const fs::path mount = fs::path(Geo_PathToNative(Geo_GetProgramFolder())) / "mnt";
  fs::create_directory_symlink(projects, mount);
  OpenUnder(mount, sender);
  SaveLines(1, 1000);
  CardFaults_SetReadOnly(BackupFile().c_str());
  ASSERT_TRUE(sender.QueueGatherFeature(StoreLine({kFrom, kTo}), 0, 0, 2000));
  sender.Stop();
  CardFaults_Clear();
  fs::remove(mount);
  ClearMessageBoxScript();
  CDataBackupSender started;  // a program started again
  OpenUnder(projects, started);
  EXPECT_TRUE(ShownMessageBoxes().empty());
  EXPECT_EQ(started.Pending().size(), 2u);
  EXPECT_TRUE(BackupCopyFiles().empty());
  started.Stop();
}

// A damaged copy is told of at the start wherever its project is, with
// the records that can be read of it: damaged in its first page (its
// project named by its file), or in its records' page.
TEST_F(BackupEdits, ADamagedCopyIsToldOfAtTheStartWhateverItsDamage) {
  for (const bool firstPage : {true, false}) {
    SCOPED_TRACE(firstPage ? "first page" : "records' page");
    OpenProject(1);
    SaveLines(1, 1000);
    SaveLinesIntoTheCopyAndEnd(3, 2000);
    if (firstPage)
      ASSERT_TRUE(CardFaults_DamagePage(Copy().c_str(), 1));
    else
      DamageTable(Copy(), "BACKUP_GATHER");
    const fs::path moved = ProjectFolder().string() + "-moved";
    fs::rename(ProjectFolder(), moved);
    ClearMessageBoxScript();
    LookAfterBackupCopies(PathText(projects));
    Geo_string text;
    text.format(kDamagedCopyLeftBehind, PathText(Copy()).c_str(), L"P1", 0);
    ASSERT_EQ(ShownMessageBoxes().size(), 1u);
    EXPECT_EQ(ShownMessageBoxes()[0].text, text.c_str());
    EXPECT_TRUE(fs::exists(Copy()));
    fs::rename(moved, ProjectFolder());
    Clean();
  }
}

// The crew reads where a row the backup refused went: into the copy,
// which outlives the program, or into memory alone, lost if the program
// dies, with how many wait there.
TEST_F(BackupEdits, TheCrewReadsWhetherARowWentIntoTheCopyOrWaitsInMemory) {
  OpenProject(1);
  CardFaults_SetReadOnly(BackupFile().c_str());
  const auto save = [&] {
    ClearMessageBoxScript();
    sender.QueueGatherFeature(StoreLine({kFrom, kTo}), 0, 0, 1000);
    return ShownMessageBoxes().empty() ? std::wstring() : ShownMessageBoxes()[0].text;
  };
  EXPECT_EQ(save(), CDataBackupSender::kRowInCopy);
  CardFaults_SetReadOnly(Copy().parent_path().c_str());
  for (int waiting = 1; waiting <= 2; ++waiting) {
    Geo_string text;
    text.format(CDataBackupSender::kRowInMemory, waiting);
    EXPECT_EQ(save(), text.c_str());
  }
  EXPECT_EQ(sender.RecordsOnlyInMemory(), 2);
  // Listed all the same, and queued again from memory.
  const std::set<std::string> listed = UnsentIds();
  EXPECT_EQ(listed.size(), 3u);
  Drain(sender.GatherQueue());
  for (const std::string& id : listed) EXPECT_TRUE(sender.Requeue(Geo_FromUTF8(id))) << id;
}

}  // namespace
}  // namespace backup_test::copy_test
