// The backup's copy in the program folder over a real project: its rows
// join the backup it was made of, once, whatever became of the backup
// meanwhile; copies of other backups are set aside with a word; damaged
// backups and copies give what can be read of them, and the user reads
// how many records that was. The card's stand-in (card_faults.h) keeps a
// copy that was taken from being deleted, as a read-only folder does.

#include "backup_copy_fixture.h"

namespace backup_test::copy_test {

// Rows the backup took after its copy was made (from another program
// folder, or under another mount path of its card) stay, rows it let go
// meanwhile do not come back, and the copy's own rows join them.
TEST(BackupCopyJoin, RowsTheBackupTookAfterTheCopyWasMadeStay) {
  const ombrix_test::TempFolder temp;
  const Geo_string backupPath = Geo_PathFromNative(temp.join("P1.bak"));
  const Geo_string copyPath = Geo_PathFromNative(temp.join("copy.bak"));
  const auto row = [](std::uint32_t feature) {
    return GatherRow{L"线路_" + Geo_string(std::to_wstring(feature).c_str()) + L"_0_100",
                     kLayer,
                     feature,
                     0,
                     0,
                     100,
                     L""};
  };
  CBackupDb backup(backupPath, kCollectionTask);
  backup.Make({backup_edit::StoreGather{row(1)}});
  // A note of a layer the copy stored nothing of, which ends no note there.
  backup.Make({backup_edit::NoteGatherEdit{{{L"", L"道路", 9, 0, 2, 100, L""}}}});
  ASSERT_TRUE(MakeBackupCopy(&backup, backupPath, 0, copyPath));
  {
    CBackupDb copy(copyPath, kCollectionTask);
    copy.Make({backup_edit::StoreGather{row(3)}});
  }
  backup.Make({backup_edit::StoreGather{row(2)}});
  backup.Make({backup_edit::DeleteRows{kBackupGatherTable, row(1).dataId}});
  backup.TakeCopies({copyPath});
  EXPECT_EQ(SqlOn(temp.join("P1.bak"), "select geoid from BACKUP_GATHER order by geoid"), "2\n3\n");
  // The note the copy holds as the backup held it is not doubled.
  EXPECT_EQ(SqlOn(temp.join("P1.bak"), "select count(*) from BACKUP_GATHER_EDIT"), "1\n");
  // Taken once: taken again it changes nothing.
  backup.Make({backup_edit::DeleteRows{kBackupGatherTable, row(3).dataId}});
  backup.TakeCopies({copyPath});
  EXPECT_EQ(SqlOn(temp.join("P1.bak"), "select geoid from BACKUP_GATHER"), "2\n");
}

// A damaged copy of the whole backup whose record of edits is lost (here:
// none, as copies of the rounds before kept), rescued and joined, gives its
// rows as the edits they stand for: it doubles none of the backup's edit
// notes, and rows beyond row id 2^31 are read whole, each once.
TEST(BackupCopyJoin, ARescuedCopyGivesEachRowOnce) {
  const ombrix_test::TempFolder temp;
  const Geo_string backupPath = Geo_PathFromNative(temp.join("P1.bak"));
  const Geo_string copyPath = Geo_PathFromNative(temp.join("copy.bak"));
  const Geo_string rescuedPath = Geo_PathFromNative(temp.join("rescued.bak"));
  {
    CBackupDb backup(backupPath, kCollectionTask);
    backup.Make({backup_edit::NoteGatherEdit{{{L"", kLayer, 7, 0, 2, 100, L""}}}});
    ASSERT_TRUE(MakeBackupCopy(&backup, backupPath, 0, copyPath));
  }
  SqlOn(temp.join("copy.bak"),
        "insert into BACKUP_GATHER(rowid,dataid,layername,geoid,distype) values"
        "(2147483647,'a','l','1','0'),(2147483648,'b','l','2','0'),(4294967297,'c','l','3','0');"
        "drop table COPY_EDITS");
  const TakenRows taken = TakeRowsOfDamagedCopy(copyPath, backupPath, rescuedPath, kCollectionTask);
  EXPECT_EQ(taken.records, 3);
  EXPECT_TRUE(taken.whole);
  CBackupDb backup(backupPath, kCollectionTask);
  backup.TakeCopies({rescuedPath});
  EXPECT_EQ(SqlOn(temp.join("P1.bak"), "select dataid from BACKUP_GATHER order by dataid"),
            "a\nb\nc\n");
  EXPECT_EQ(SqlOn(temp.join("P1.bak"), "select count(*) from BACKUP_GATHER_EDIT"), "1\n");
}

// A copy taken that could not be deleted (its folder read-only) is taken
// by no later backup at its path: not by the backup of a task downloaded
// again, of a project made anew, nor by one made after the backup was
// deleted by hand; it keeps no project, and nobody is told rows wait.
TEST_F(BackupCopyTest, ACopyTakenThatCouldNotBeDeletedIsNeverTakenAgain) {
  OpenProject(1);
  SaveLines(1, 1000);
  SaveLinesIntoTheCopyAndEnd(3, 2000);
  CardFaults_SetReadOnly(Copy().parent_path().c_str());
  ClearMessageBoxScript();
  sender.Open(manager.get());
  ASSERT_EQ(Lines(Sql("select dataid from BACKUP_GATHER")).size(), 4u);
  for (const std::string& id : Lines(Sql("select dataid from BACKUP_GATHER")))
    ASSERT_TRUE(sender.DeleteRecord(Geo_FromUTF8(id)));
  sender.Stop();
  ASSERT_TRUE(fs::exists(Copy()));
  // The backup goes: deleted by hand, or with its folder, by a download.
  fs::remove(BackupFile());
  EXPECT_FALSE(BackupCopyWaits(Backup()));

  sender.Open(manager.get());
  EXPECT_EQ(Sql("select count(*) from BACKUP_GATHER"), "0");
  EXPECT_TRUE(sender.Pending().empty());
  EXPECT_TRUE(ShownMessageBoxes().empty());
  sender.Stop();
  // The folder writable again, the copy goes at the next start.
  CardFaults_Clear();
  LookAfterBackupCopies(L"");
  EXPECT_FALSE(fs::exists(Copy()));
}

// A copy whose backup is another file now is never taken: set aside, the
// user told of its project, its rows and where they are, and the backup
// keeps its own rows. Here the backup was deleted by hand before its copy
// went back; and a copy renamed to another project's copy name.
TEST_F(BackupCopyTest, ACopyOfAnotherBackupIsSetAsideWithAWord) {
  for (const bool renamed : {false, true}) {
    SCOPED_TRACE(renamed);
    OpenProject(1);
    SaveLines(1, 1000);
    SaveLinesIntoTheCopyAndEnd(2, 2000);
    fs::path copy = Copy();
    if (renamed) {
      ASSERT_TRUE(Create(L"P2", {LineLayer()}));
      const Geo_string other = PathText(projects / "P2" / "P2.bak");
      fs::rename(copy, Geo_PathToNative(BackupCopyPath(other)));
      copy = Geo_PathToNative(BackupCopyPath(other));
    } else {
      fs::remove(BackupFile());
    }
    ClearMessageBoxScript();
    sender.Open(manager.get());
    EXPECT_EQ(Sql("select count(*) from BACKUP_GATHER"), renamed ? "1" : "0");
    if (renamed) {
      EXPECT_EQ(SqlOn(projects / "P2" / "P2.bak", "select count(*) from BACKUP_GATHER"), "0\n");
    }
    EXPECT_FALSE(fs::exists(copy));
    const fs::path aside = copy.string() + ".aside";
    EXPECT_TRUE(fs::exists(aside));
    // Its own rows, and those it holds as the backup held them, if any.
    const int rows = std::stoi(SqlOn(aside, "select count(*) from BACKUP_GATHER"));
    EXPECT_GE(rows, 2);
    Geo_string text;
    text.format(kCopyOfAnotherBackup, L"P1", PathText(ProjectFolder()).c_str(), rows,
                PathText(aside).c_str());
    ASSERT_EQ(ShownMessageBoxes().size(), 1u);
    EXPECT_EQ(ShownMessageBoxes()[0].text, text.c_str());
    sender.Stop();
    fs::remove_all(ProjectFolder());
    fs::remove_all(projects / "P2");
    fs::remove_all(copy.parent_path());
    ClearMessageBoxScript();
    Reopen();
  }
}

// A write the backup fails as damaged goes into the copy: the user is told
// the row is not in the backup yet, nothing waits in memory alone, and the
// next opening sets the damaged backup aside and gives its successor the
// rows that can be read of it and the copy's.
TEST_F(BackupCopyTest, ARowTheDamagedBackupFailsGoesIntoTheCopy) {
  OpenProject(1);
  const std::set<std::string> saved = SaveLines(1, 1000);
  DamageTable(BackupFile(), "BACKUP_GATHER");
  ClearMessageBoxScript();
  EXPECT_TRUE(sender.QueueGatherFeature(StoreLine({kFrom, kTo}), 0, 0, 2000));
  EXPECT_TRUE(Told(CDataBackupSender::kRowInCopy));
  EXPECT_EQ(sender.RecordsOnlyInMemory(), 0);
  const std::set<std::string> inCopy = Lines(SqlOn(Copy(), "select dataid from BACKUP_GATHER"));
  ASSERT_EQ(inCopy.size(), 1u);
  sender.Stop();

  ClearMessageBoxScript();
  sender.Open(manager.get());
  EXPECT_TRUE(fs::exists(BackupFile().string() + ".damaged"));
  EXPECT_TRUE(Told(L"备份数据库已损坏"));
  EXPECT_EQ(Lines(Sql("select dataid from BACKUP_GATHER")), inCopy);
  EXPECT_EQ(PendingIds(), inCopy);
  EXPECT_FALSE(fs::exists(Copy()));
}

// A copy made while the backup was reached under another path (its card
// under another mount point, the program folder by a link) bears another
// name: it joins the backup it was made of all the same, found by the
// backup's identity, so that what it let go is not sent again.
TEST_F(BackupCopyTest, ACopyMadeUnderAnotherPathJoinsItsBackup) {
  OpenProject(1);
  const std::set<std::string> saved = SaveLines(2, 1000);
  sender.Stop();
  const Geo_string other = L"/media/card/VMapData/Project/P1/P1.bak";
  const std::string confirmed = *saved.begin();
  const std::string added = Geo_ToUTF8(kLayer) + "_9_0_900";
  {
    CBackupDb backup(Backup(), kCollectionTask);
    ASSERT_TRUE(MakeBackupCopy(&backup, other, 0, BackupCopyPath(other)));
    CBackupDb copy(BackupCopyPath(other), kCollectionTask);
    copy.Make({backup_edit::DeleteRows{kBackupGatherTable, Geo_FromUTF8(confirmed)}});
    copy.Make({backup_edit::StoreGather{{Geo_FromUTF8(added), kLayer, 9, 0, 0, 900, L""}}});
  }
  sender.Open(manager.get());
  std::set<std::string> expected = saved;
  expected.erase(confirmed);
  expected.insert(added);
  EXPECT_EQ(Lines(Sql("select dataid from BACKUP_GATHER")), expected);
  EXPECT_EQ(PendingIds(), expected);
  EXPECT_FALSE(fs::exists(Geo_PathToNative(BackupCopyPath(other))));
}

// A damaged backup whose card takes no rows now (full) stays where it is,
// its rows not lost to a successor that could take none of them: the next
// opening on a card with room sets it aside and takes them, and the user
// reads how many.
TEST_F(BackupCopyTest, ADamagedBackupOnAFullCardKeepsItsRowsForTheNextOpening) {
  OpenProject(1);
  const std::set<std::string> saved = SaveLines(2, 1000);
  sender.Stop();
  DamageTable(BackupFile(), "BACKUP_GATHER_EDIT");
  CardFaults_SetFreeSpace(ProjectFolder().c_str(), 0);
  ClearMessageBoxScript();
  sender.Open(manager.get());
  EXPECT_FALSE(fs::exists(BackupFile().string() + ".damaged"));
  EXPECT_FALSE(Told(L"备份数据库已损坏"));
  sender.Stop();
  CardFaults_Clear();

  ClearMessageBoxScript();
  sender.Open(manager.get());
  Geo_string text;
  text.format(L"备份数据库已损坏，已另存为%ls，并新建备份数据库；从中读出的%d条记录将重新发送。",
              PathText(BackupFile().string() + ".damaged").c_str(), 2);
  ASSERT_EQ(ShownMessageBoxes().size(), 1u);
  EXPECT_EQ(ShownMessageBoxes()[0].text, text.c_str());
  EXPECT_EQ(PendingIds(), saved);
}

// A backup deleted under the program (by hand, or its folder replaced)
// takes no more rows into a file nobody reads again: a backup made anew at
// its path takes them.
TEST_F(BackupCopyTest, ABackupDeletedUnderTheProgramIsMadeAnew) {
  OpenProject(1);
  SaveLines(1, 1000);
  fs::remove(BackupFile());
  ASSERT_TRUE(sender.QueueGatherFeature(StoreLine({kFrom, kTo}), 0, 0, 2000));
  const std::set<std::string> rows = Lines(Sql("select dataid from BACKUP_GATHER"));
  EXPECT_EQ(rows.size(), 1u);
  sender.Stop();
  sender.Open(manager.get());
  EXPECT_EQ(PendingIds(), rows);
}

// Damaged copies: when what went from a copy cannot be read, the backup's
// records are sent again, and the count says so; a copy damaged only in a
// table that held nothing lost no record.
TEST_F(BackupCopyTest, ADamagedCopysCountSaysWhatIsSentAgain) {
  const struct {
    const char* table;
    const wchar_t* told;
    int count;
  } cases[] = {
      {"COPY_EDITS", CDataBackupSender::kCopyDamagedTaken, 3},
      {"BACKUP_GATHER_EDIT", CDataBackupSender::kCopyDamagedTaken, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.table);
    OpenProject(1);
    const std::set<std::string> saved = SaveLines(3, 1000);
    sender.Stop();
    {
      CBackupDb backup(Backup(), kCollectionTask);
      ASSERT_TRUE(MakeBackupCopy(&backup, Backup(), 0, BackupCopyPath(Backup())));
      CBackupDb copy(BackupCopyPath(Backup()), kCollectionTask);
      // Confirmed while the copy stood in for the backup.
      for (const std::string& id : saved)
        copy.Make({backup_edit::DeleteRows{kBackupGatherTable, Geo_FromUTF8(id)}});
    }
    DamageTable(Copy(), c.table);
    ClearMessageBoxScript();
    sender.Open(manager.get());
    Geo_string text;
    text.format(c.told, PathText(Copy().string() + ".damaged").c_str(), c.count);
    ASSERT_EQ(ShownMessageBoxes().size(), 1u);
    EXPECT_EQ(ShownMessageBoxes()[0].text, text.c_str());
    EXPECT_EQ(PendingIds().size(), std::size_t(c.count));
    sender.Stop();
    fs::remove_all(ProjectFolder());
    fs::remove_all(Copy().parent_path());
    ClearMessageBoxScript();
    Reopen();
  }
}

// A damaged copy whose project moved away is told of at the start, as an
// intact one is, with the records that can still be read of it.
TEST_F(BackupCopyTest, ADamagedCopyLeftBehindIsToldOf) {
  OpenProject(1);
  SaveLines(1, 1000);
  SaveLinesIntoTheCopyAndEnd(2, 2000);
  const int records = std::stoi(SqlOn(Copy(), "select count(*) from BACKUP_GATHER"));
  DamageTable(Copy(), "BACKUP_GATHER_EDIT");
  const fs::path moved = ProjectFolder().string() + "-moved";
  fs::rename(ProjectFolder(), moved);
  ClearMessageBoxScript();
  LookAfterBackupCopies(L"");
  Geo_string text;
  text.format(kDamagedCopyLeftBehind, PathText(Copy()).c_str(), L"P1", records);
  ASSERT_EQ(ShownMessageBoxes().size(), 1u);
  EXPECT_EQ(ShownMessageBoxes()[0].text, text.c_str());
  fs::rename(moved, ProjectFolder());
}

}  // namespace backup_test::copy_test
