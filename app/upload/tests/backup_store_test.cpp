// The upload queue over a real project: the backup database as the sqlite3
// tool reads it, the data ids, the retry intervals, the confirmations and
// the records loaded again.

#include <sys/stat.h>

#include <fstream>
#include <functional>
#include <random>
#include <set>
#include <sstream>

#include "answer_in_child.h"
#include "backup_fixture.h"
#include "card_faults.h"
#include "comm_session_records.h"
#include "geo_path.h"
#include "geo_utf8.h"
#include "hex_text.h"
#include "stores/backup_copy_file.h"
#include "temp_folder.h"
#include "ui/message_box.h"
#include "upload/backup_copy.h"
#include "upload/backup_data_ids.h"
#include "upload/upload_operation.h"
#include "upload/upload_records.h"

namespace backup_test {
namespace {

std::string FileText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::set<std::string> Lines(const std::string& text) {
  std::set<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.insert(line);
  return lines;
}

const Gis_PointXYZ kFrom{500000, 3000000, 0}, kTo{500100.5, 3000200.25, 0};

TEST(RetryInterval, TenSecondsForEveryFullTenThousandBytesNeverUnderAMinute) {
  const struct {
    std::uint64_t bytes;
    std::uint32_t seconds;
  } cases[] = {{0, 60}, {69999, 60}, {70000, 70}, {79999, 70}, {1000000, 1000}};
  for (const auto& c : cases) EXPECT_EQ(RetryInterval(c.bytes), c.seconds) << c.bytes;
}

class BackupStore : public BackupTest {
 protected:
  // P1 of collection work open, three lines stored and queued, the queue
  // stopped again.
  void StoreThreeLines() {
    OpenProject(1);
    for (std::uint32_t i = 0; i < 3; ++i)
      ASSERT_TRUE(sender.QueueGatherFeature(StoreLine({kFrom, kTo}, {L"备注"}), 0, 0, 1000 + i));
    sender.Stop();
  }
  // What adds 200 records to BACKUP_GATHER, on more pages than the first.
  static constexpr const char* kTwoHundredRecords =
      "with recursive n(i) as (select 1 union all select i + 1 from n where i < 200) "
      "insert into BACKUP_GATHER select '线路_'||(100+i)||'_0_2000', '线路', 100+i, '0', '0', "
      "'2000', '' from n";
};

TEST_F(BackupStore, EachTaskTypeMakesItsTablesWithTheirStatements) {
  const std::string gather =
      "CREATE TABLE BACKUP_GATHER(dataid TEXT,layername TEXT, geoid TEXT,ledgerid TEXT, distype "
      "TEXT, gpstime TEXT,picturenames TEXT);";
  const std::string kept =
      "CREATE TABLE BACKUP_GATHER_DATA(dataid TEXT,minx REAL,maxy REAL,maxx REAL,miny REAL,wkb "
      "TEXT,attributes TEXT);";
  const std::string notes =
      "CREATE TABLE BACKUP_GATHER_EDIT(layername TEXT,geoid TEXT,ledgerid TEXT,distype "
      "TEXT,gpstime TEXT,picturenames TEXT,minx REAL,maxy REAL,maxx REAL,miny REAL,wkb "
      "TEXT,attributes TEXT);";
  const std::string defect =
      "(dataid TEXT,layername TEXT, geoid TEXT,faultid TEXT, distype TEXT, faultinfo "
      "TEXT,picturenames TEXT,senderid TEXT,inspecter TEXT);";
  const std::string inPlace =
      "CREATE TABLE BACKUP_INPLACE(dataid TEXT,layername TEXT, geoid TEXT,bsendok INT);";
  const std::string identity = "CREATE TABLE BACKUP_IDENTITY(identity INTEGER);";
  const struct {
    int taskType;
    std::set<std::string> schema;
    const char* table;
  } cases[] = {
      {1, {gather, kept, notes, identity}, "BACKUP_GATHER"},
      {2,
       {"CREATE TABLE BACKUP_INSPECT" + defect, inPlace, "CREATE TABLE BACKUP_FAULT_EDIT" + defect,
        identity},
       "BACKUP_INSPECT"},
      {3,
       {"CREATE TABLE BACKUP_REPAIR" + defect, "CREATE TABLE BACKUP_FAULT_EDIT" + defect, identity},
       "BACKUP_REPAIR"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.taskType);
    sender.Stop();
    fs::remove_all(projects / "P1");
    Reopen();
    OpenProject(c.taskType);
    EXPECT_EQ(Lines(Sql(".schema")), c.schema);
    EXPECT_EQ(sender.GetTaskType(), c.taskType);
    EXPECT_STREQ(sender.GetTable(), c.table);
  }
}

// Meter readings go out as they are made: a meter project's backup keeps
// no table, and nothing of the project opened before stays the queue's.
TEST_F(BackupStore, AMeterProjectKeepsNothingInItsBackup) {
  OpenProject(2);
  sender.QueueInPlace(InPlace(L"杆塔", 7));
  sender.Stop();
  fs::remove_all(projects / "P1");
  Reopen();
  OpenProject(4);
  EXPECT_EQ(Sql(".schema"), "");
  EXPECT_EQ(sender.GetTable(), nullptr);
  EXPECT_TRUE(sender.Pending().empty());
  EXPECT_FALSE(sender.DeleteRecord(L"杆塔_7_0.insp"));
}

TEST_F(BackupStore, ACollectedFeatureIsQueuedStoredAndPendingUnderItsDataId) {
  // The local zone comes off the fix time, modulo 2^32.
  const struct {
    const char* offset;  // null: the handheld's 8 hours
    std::uint32_t fixTime;
    std::uint32_t time;
  } cases[] = {{nullptr, 100, 4294938596u}, {"0", 100, 100}, {"-3600", 100, 3700}};
  OpenProject(1);
  const Feature feature = StoreLine({kFrom, kTo}, {L"新建", L"7"});
  std::int16_t operation = -1;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fixTime);
    if (c.offset) setenv("OMBRIX_UTC_OFFSET", c.offset, 1);
    EXPECT_TRUE(sender.QueueGatherFeature(feature, operation, 7, c.fixTime));
    unsetenv("OMBRIX_UTC_OFFSET");
    const Geo_string dataId = L"线路_1_" + Geo_string(int{operation}) + L"_" + Geo_string(c.time);
    EXPECT_EQ(Sql("select * from BACKUP_GATHER where gpstime='" + std::to_string(c.time) + "'"),
              Utf8(dataId) + "|线路|1|7|" + std::to_string(operation) + "|" +
                  std::to_string(c.time) + "|");
    const std::vector<GatherSendItem> queued = Drain(sender.GatherQueue());
    ASSERT_EQ(queued.size(), 1u);
    const GatherRecord& record = queued[0].record;
    EXPECT_EQ(record.time, c.time);
    EXPECT_EQ(record.operation, operation);
    EXPECT_EQ(std::string(record.layerName), Gbk(kLayer));
    EXPECT_EQ(std::string(record.projectName), "P1");
    EXPECT_EQ(record.featureId, 1u);
    EXPECT_EQ(record.ledgerId, 7u);
    EXPECT_EQ(
        record.attributes,
        Gbk(L"备注*#*字符型*#*新建*#*编号*#*整型*#*7*#*照片1*#*字符型*#**#*照片2*#*字符型*#**#*"
            L"照片3*#*字符型*#**#*照片4*#*字符型*#**#*照片5*#*字符型*#*") +
            std::string(1, '\0'));
    EXPECT_EQ(record.attributeSize, record.attributes.size());
    EXPECT_EQ(record.geometrySize, record.geometry.size());
    EXPECT_EQ(record.envelope.left, kFrom.x);
    EXPECT_EQ(record.envelope.top, kTo.y);
    EXPECT_EQ(PendingOf(dataId).interval, 60u);
    // Each stored modification replaces the one before; the deletion row
    // goes as well.
    operation = 2;
  }
  EXPECT_EQ(Sql("select count(*) from BACKUP_GATHER"), "1");
  EXPECT_EQ(Sql("select count(*) from BACKUP_GATHER_DATA"), "0");
}

TEST_F(BackupStore, DefectAndArrivalRecordsGetTheirDataIdsAndIntervals) {
  OpenProject(2);
  Comm_Defect defect = Defect(L"杆塔", 5, 12, 2);
  // 1342 + 30000 + 38658 = 70000 bytes.
  defect.dataLength = 30000;
  defect.data.assign(38658, 0x55);
  sender.QueueInspectRecord(defect, {Geo_JoinPath(PathText(ProjectFolder()), L"缺陷.jpg")});
  sender.QueueInPlace(InPlace(L"杆塔", 5));
  EXPECT_EQ(Sql("select * from BACKUP_INSPECT"),
            "杆塔_12_2.insp|杆塔|5|12|2|断股*#*一般|缺陷.jpg|258|张三");
  EXPECT_EQ(Sql("select * from BACKUP_INPLACE"), "杆塔_5.inplace|杆塔|5|0");
  EXPECT_EQ(PendingOf(L"杆塔_12_2.insp").interval, 70u);
  EXPECT_EQ(PendingOf(L"杆塔_5.inplace").interval, 60u);
  EXPECT_EQ(sender.InspectQueue().size(), 1u);
  EXPECT_EQ(sender.InPlaceQueue().size(), 1u);
  EXPECT_EQ(sender.RepairQueue().size(), 0u);
}

// A defect changed before the server confirmed its addition: the addition
// sent again after the change must not bring the older text back.
TEST_F(BackupStore, AChangeGivesItsTextAndPhotoToTheUnconfirmedAddition) {
  OpenProject(2);
  sender.QueueInspectRecord(Defect(L"杆塔", 5, 12, 0), {});
  sender.QueueInspectRecord(Defect(L"杆塔", 5, 13, 0), {});
  Comm_Defect changed = Defect(L"杆塔", 5, 12, 2);
  Geo_FillGbkField(changed.faultInfo, sizeof changed.faultInfo, L"断股*#*严重");
  sender.QueueInspectRecord(changed, {Geo_JoinPath(PathText(ProjectFolder()), L"新.jpg")});
  EXPECT_EQ(Sql("select dataid, faultinfo, picturenames from BACKUP_INSPECT order by dataid"),
            "杆塔_12_0.insp|断股*#*严重|新.jpg\n"
            "杆塔_12_2.insp|断股*#*严重|新.jpg\n"
            "杆塔_13_0.insp|断股*#*一般|");
}

TEST_F(BackupStore, ConfirmationsDeleteTheRecordOrMarkTheArrivalSent) {
  OpenProject(2);
  sender.QueueInspectRecord(Defect(L"杆塔", 5, 12, 0), {});
  sender.QueueInPlace(InPlace(L"杆塔", 5));
  sender.QueueInPlace(InPlace(L"杆塔", 9));
  Drain(sender.InspectQueue());
  Drain(sender.InPlaceQueue());
  // The id as the main frame rebuilds it from the server's acknowledgement.
  Comm_MsgConfirm ack;
  ack.ackType = 30;
  ack.result = 32;
  Geo_FillGbkField(ack.layerName, sizeof ack.layerName, L"杆塔");
  ack.keyNumber1 = 12;
  ack.keyNumber2 = 0;
  const Geo_string dataId = DefectDataId(L"杆塔", ack.keyNumber1, std::int16_t(ack.keyNumber2));
  EXPECT_TRUE(sender.DeleteRecord(L"杆塔_99_0.insp"));
  EXPECT_EQ(Sql("select count(*) from BACKUP_INSPECT"), "1");
  EXPECT_EQ(sender.Pending().size(), 3u);
  EXPECT_TRUE(sender.DeleteRecord(dataId));
  EXPECT_EQ(Sql("select count(*) from BACKUP_INSPECT"), "0");
  EXPECT_EQ(sender.Pending().count(dataId), 0u);
  EXPECT_FALSE(sender.DeleteRecord(L""));

  EXPECT_TRUE(sender.MarkInPlaceSent(L"杆塔_5.inplace"));
  EXPECT_EQ(Sql("select dataid, bsendok from BACKUP_INPLACE"),
            "杆塔_5.inplace|1\n杆塔_9.inplace|0");
  EXPECT_EQ(sender.Pending().count(L"杆塔_5.inplace"), 0u);
  EXPECT_TRUE(sender.HasInPlaceReport(L"杆塔", 5));
  EXPECT_FALSE(sender.HasInPlaceReport(L"杆塔", 6));
  EXPECT_FALSE(sender.HasInPlaceReport(L"线路", 5));
  std::vector<std::uint32_t> ids = {1};
  EXPECT_TRUE(sender.GetLayerGeoIds(L"杆塔", ids));
  EXPECT_EQ(ids, (std::vector<std::uint32_t>{1, 5, 9}));
  // A confirmed report is not sent again; the other one is.
  EXPECT_FALSE(sender.Requeue(L"杆塔_5.inplace"));
  EXPECT_TRUE(sender.Requeue(L"杆塔_9.inplace"));
  const std::vector<Comm_Defect_InPlace> again = Drain(sender.InPlaceQueue());
  ASSERT_EQ(again.size(), 1u);
  EXPECT_EQ(std::string(again[0].layerName), Gbk(L"杆塔"));
  EXPECT_EQ(std::string(again[0].projectName), "P1");
  EXPECT_EQ(again[0].geoId, 9u);
  EXPECT_EQ(again[0].reserved, 0u);
  EXPECT_EQ(again[0].state, 1u);
}

TEST_F(BackupStore, RepairRecordsHaveTheirOwnTableAndQueue) {
  OpenProject(3);
  sender.QueueInspectRecord(Defect(L"杆塔", 5, 12, 1), {});
  EXPECT_EQ(sender.RepairQueue().size(), 1u);
  EXPECT_EQ(sender.InspectQueue().size(), 0u);
  EXPECT_EQ(Sql("select * from BACKUP_REPAIR"), "杆塔_12_1.insp|杆塔|5|12|1|断股*#*一般||258|张三");
  Drain(sender.RepairQueue());
  EXPECT_TRUE(sender.Requeue(L"杆塔_12_1.insp"));
  const std::vector<DefectSendItem> again = Drain(sender.RepairQueue());
  ASSERT_EQ(again.size(), 1u);
  const Comm_Defect& record = again[0].record;
  EXPECT_EQ(record.geoId, 5u);
  EXPECT_EQ(record.faultId, 12u);
  EXPECT_EQ(record.senderId, 258u);
  EXPECT_EQ(record.disType, 1u);
  EXPECT_EQ(std::string(record.faultInfo), Gbk(L"断股*#*一般"));
  EXPECT_EQ(std::string(record.inspecter), Gbk(L"张三"));
  EXPECT_EQ(std::string(record.projectName), "P1");
  // A type-31 acknowledgement rebuilds the same id.
  EXPECT_TRUE(sender.DeleteRecord(DefectDataId(L"杆塔", 12, 1)));
  EXPECT_EQ(Sql("select count(*) from BACKUP_REPAIR"), "0");
  EXPECT_TRUE(sender.Pending().empty());
}

TEST_F(BackupStore, AFeatureEditedTwiceKeepsItsAddRowAndTheLastModification) {
  OpenProject(1);
  const Feature feature = StoreLine({kFrom, kTo});
  const std::int16_t kAdd = 0, kModify = 2;
  setenv("OMBRIX_UTC_OFFSET", "0", 1);
  EXPECT_TRUE(sender.QueueGatherFeature(feature, kAdd, 0, 10));
  EXPECT_TRUE(sender.QueueGatherFeature(feature, kModify, 0, 20));
  EXPECT_TRUE(sender.QueueGatherFeature(feature, kModify, 0, 30));
  unsetenv("OMBRIX_UTC_OFFSET");
  EXPECT_EQ(Sql("select dataid from BACKUP_GATHER"), "线路_1_0_10\n线路_1_2_30");
  EXPECT_EQ(sender.GatherQueue().size(), 3u);
  Drain(sender.GatherQueue());
  // The first modification's entry finds no row and queues nothing.
  EXPECT_EQ(sender.Pending().size(), 3u);
  EXPECT_FALSE(sender.Requeue(L"线路_1_2_20"));
  EXPECT_EQ(sender.Pending().count(L"线路_1_2_20"), 1u);
  EXPECT_TRUE(sender.Requeue(L"线路_1_2_30"));
  EXPECT_EQ(sender.GatherQueue().size(), 1u);
}

// The addition of a feature deleted before the server confirmed it could
// never be read again: after a restart it would stay pending for ever.
TEST_F(BackupStore, AFeatureDeletedBeforeItsAdditionWasConfirmedLeavesOnlyItsDeletion) {
  OpenProject(1);
  const Feature feature = StoreLine({kFrom, kTo});
  const std::uint32_t id = feature->GetId();
  setenv("OMBRIX_UTC_OFFSET", "0", 1);
  EXPECT_TRUE(sender.QueueGatherFeature(feature, 0, 0, 10));
  EXPECT_TRUE(sender.QueueGatherFeature(feature, 2, 0, 20));
  ASSERT_TRUE(DeleteFeature(id));
  EXPECT_TRUE(sender.QueueGatherFeature(feature, 1, 0, 30));
  unsetenv("OMBRIX_UTC_OFFSET");
  EXPECT_EQ(Sql("select dataid from BACKUP_GATHER"), "线路_1_1_30");
  sender.Open(manager.get());
  ASSERT_EQ(sender.Pending().size(), 1u);
  EXPECT_TRUE(sender.Requeue(L"线路_1_1_30"));
}

TEST_F(BackupStore, AfterReopeningEveryRowIsPendingWithAMinuteAndNothingIsQueued) {
  OpenProject(2);
  Comm_Defect big = Defect(L"杆塔", 5, 12, 0);
  big.dataLength = 500000;
  sender.QueueInspectRecord(big, {});
  sender.QueueInPlace(InPlace(L"杆塔", 5));
  sender.QueueInPlace(InPlace(L"杆塔", 6));
  sender.MarkInPlaceSent(L"杆塔_6.inplace");
  EXPECT_EQ(PendingOf(L"杆塔_12_0.insp").interval, 500u);
  sender.Open(manager.get());
  EXPECT_EQ(sender.Pending().size(), 2u);
  for (const Geo_string id : {L"杆塔_12_0.insp", L"杆塔_5.inplace"}) {
    EXPECT_EQ(PendingOf(id).interval, 60u) << Utf8(id);
    EXPECT_EQ(PendingOf(id).elapsed, 0u) << Utf8(id);
  }
  EXPECT_EQ(sender.InspectQueue().size(), 0u);
  EXPECT_EQ(sender.InPlaceQueue().size(), 0u);
}

TEST_F(BackupStore, ADeletedFeatureIsSentAgainAsItWasQueued) {
  OpenProject(1);
  const Feature feature = StoreLine({kFrom, kTo, {500300, 3000100, 0}}, {L"拆除", L"3"});
  const std::uint32_t id = feature->GetId();
  ASSERT_TRUE(sender.QueueGatherFeature(feature, 1, 4, 50000));
  const GatherSendItem first = Drain(sender.GatherQueue()).at(0);
  ASSERT_TRUE(DeleteFeature(id));
  const Geo_string dataId = GatherDataId(kLayer, id, 1, first.record.time);
  ASSERT_TRUE(sender.Requeue(dataId));
  const GatherSendItem again = Drain(sender.GatherQueue()).at(0);
  EXPECT_EQ(again.record.geometry, first.record.geometry);
  EXPECT_EQ(again.record.attributes, first.record.attributes);
  EXPECT_EQ(again.record.envelope.left, first.record.envelope.left);
  EXPECT_EQ(again.record.envelope.top, first.record.envelope.top);
  EXPECT_EQ(again.record.envelope.right, first.record.envelope.right);
  EXPECT_EQ(again.record.envelope.bottom, first.record.envelope.bottom);
  EXPECT_EQ(again.record.ledgerId, 4u);
  EXPECT_EQ(again.record.operation, 1);
  // The WKB is the line the feature had.
  const ombrix_test::ProgramRun shapely = ombrix_test::RunProgram(
      {"/usr/bin/python3", "-c",
       "import sys\nfrom shapely import wkb, wkt\n"
       "g = wkb.loads(bytes.fromhex(sys.argv[1]))\n"
       "print(g.equals(wkt.loads('LINESTRING (500000 3000000, 500100.5 3000200.25, "
       "500300 3000100)')), g.wkt)",
       ombrix_test::HexOf(again.record.geometry)});
  EXPECT_EQ(shapely.status, 0) << shapely.errors;
  EXPECT_EQ(shapely.output.substr(0, 4), "True") << shapely.output;
  // A later edit of the same feature would re-read a feature that is gone.
  EXPECT_FALSE(sender.QueueGatherFeature(feature, 2, 4, 50001));
  // Confirmed, the kept copy goes with the row.
  EXPECT_TRUE(sender.DeleteRecord(dataId));
  EXPECT_EQ(Sql("select count(*) from BACKUP_GATHER_DATA"), "0");
}

TEST_F(BackupStore, OnlyBarePhotoNamesInTheProjectFolderTravelWithARecord) {
  OpenProject(1);
  std::ofstream(ProjectFolder() / "p1.jpg") << "0123456789";
  std::ofstream(ProjectFolder() / "p2.BMP") << "abc";
  const Feature feature = StoreLine(
      {kFrom, kTo}, {L"照片", L"1", L"p1.jpg", L"../x.jpg", L"/tmp/a.jpg", L"a/b.jpg", L"p2.BMP"});
  EXPECT_TRUE(sender.QueueGatherFeature(feature, 0, 0, 1000));
  const GatherSendItem item = Drain(sender.GatherQueue()).at(0);
  EXPECT_EQ(item.photoPaths, (std::vector<Geo_string>{PathText(ProjectFolder() / "p1.jpg"),
                                                      PathText(ProjectFolder() / "p2.BMP")}));
  // Each file's bytes, its name and 5.
  EXPECT_EQ(item.record.photoSize, (10u + 6 + 5) + (3u + 6 + 5));
  EXPECT_EQ(Sql("select picturenames from BACKUP_GATHER"), "p1.jpg,p2.BMP");
  // Names read back from the database pass the same test.
  Sql("update BACKUP_GATHER set picturenames='../x.jpg,p1.jpg,/tmp/a.jpg,missing.jpg'");
  const Geo_string dataId = Geo_FromUTF8(Sql("select dataid from BACKUP_GATHER"));
  ASSERT_TRUE(sender.Requeue(dataId));
  const GatherSendItem again = Drain(sender.GatherQueue()).at(0);
  EXPECT_EQ(again.photoPaths, (std::vector<Geo_string>{PathText(ProjectFolder() / "p1.jpg"),
                                                       PathText(ProjectFolder() / "missing.jpg")}));
  // A missing file sends no photo record.
  EXPECT_EQ(again.record.photoSize, 10u + 6 + 5);
}

// Where the copy of a backup that only reads is kept: in the program
// folder, one file for each backup path, found again for the same path.
TEST_F(BackupStore, ABackupsCopyLivesInTheProgramFolderUnderANameOfItsOwn) {
  const Geo_string card = L"/media/card/VMapData/Project/P1/P1.bak";
  const Geo_string memory = PathText(BackupFile());
  const fs::path copy = Geo_PathToNative(BackupCopyPath(memory));
  EXPECT_EQ(copy.parent_path(), folder / "BackupCopies");
  EXPECT_EQ(copy.filename().string().substr(0, 3), "P1-");
  EXPECT_EQ(copy.extension(), ".bak");
  EXPECT_EQ(BackupCopyPath(memory), BackupCopyPath(memory));
  EXPECT_NE(BackupCopyPath(card), BackupCopyPath(memory));
}

// A copy a run left of its backup while the backup only read holds rows
// the backup never saw (one more saved) and lets go of rows it held (one
// confirmed): the next opening joins them to the backup, they are pending,
// and the copy goes. A copy from before copies said what went from them
// cannot tell the confirmed row: it is sent again rather than lost.
TEST_F(BackupStore, ACopyLeftOfTheBackupGivesItsRowsBackAtTheNextOpening) {
  for (const bool saysWhatWent : {true, false}) {
    SCOPED_TRACE(saysWhatWent);
    OpenProject(1);
    ASSERT_TRUE(sender.QueueGatherFeature(StoreLine({kFrom, kTo}), 0, 0, 1000));
    ASSERT_TRUE(sender.QueueGatherFeature(StoreLine({kFrom, kTo}), 0, 0, 1001));
    const std::set<std::string> stored = Lines(Sql("select dataid from BACKUP_GATHER"));
    ASSERT_EQ(stored.size(), 2u);
    sender.Stop();
    const Geo_string backup = PathText(BackupFile());
    const fs::path copy = Geo_PathToNative(BackupCopyPath(backup));
    const std::string confirmed = *stored.begin();
    const std::string saved = std::string(Geo_ToUTF8(kLayer)) + "_9_0_900";
    if (saysWhatWent) {
      {
        CBackupDb db(backup, kCollectionTask);
        ASSERT_TRUE(MakeBackupCopy(&db, backup, 0, BackupCopyPath(backup)));
      }
      CBackupDb db(BackupCopyPath(backup), kCollectionTask);
      db.Make({backup_edit::DeleteRows{kBackupGatherTable, Geo_FromUTF8(confirmed)}});
      db.Make({backup_edit::StoreGather{{Geo_FromUTF8(saved), kLayer, 9, 0, 0, 900, L""}}});
    } else {
      fs::create_directories(copy.parent_path());
      fs::copy_file(BackupFile(), copy);
      ASSERT_EQ(RunProgram({"sqlite3", copy.string(),
                            "delete from BACKUP_GATHER where dataid='" + confirmed +
                                "'; insert into BACKUP_GATHER values('" + saved + "','" +
                                Geo_ToUTF8(kLayer) + "','9','0','0','900','')"})
                    .status,
                0);
    }

    sender.Open(manager.get());
    std::set<std::string> expected = {*stored.rbegin(), saved};
    if (!saysWhatWent) expected.insert(confirmed);
    EXPECT_EQ(Lines(Sql("select dataid from BACKUP_GATHER")), expected);
    EXPECT_FALSE(fs::exists(copy));
    std::set<std::string> pending;
    for (const auto& [dataId, entry] : sender.Pending()) pending.insert(Geo_ToUTF8(dataId));
    EXPECT_EQ(pending, expected);
    EXPECT_TRUE(ShownMessageBoxes().empty());
    sender.Stop();
    fs::remove_all(ProjectFolder());
    fs::remove_all(copy.parent_path());
    Reopen();
  }
}

// A copy the backup took is never taken again: it goes once it can, and
// until then it is passed over, never putting its rows in place of those
// the backup took since, nor bringing back those confirmed.
TEST_F(BackupStore, ACopyTheBackupTookIsNeverTakenAgain) {
  OpenProject(1);
  for (std::uint32_t i = 0; i < 2; ++i)
    ASSERT_TRUE(sender.QueueGatherFeature(StoreLine({kFrom, kTo}), 0, 0, 1000 + i));
  sender.Stop();
  const Geo_string backup = PathText(BackupFile());
  const fs::path copy = Geo_PathToNative(BackupCopyPath(backup));
  {
    CBackupDb db(backup, kCollectionTask);
    ASSERT_TRUE(MakeBackupCopy(&db, backup, 0, BackupCopyPath(backup)));
  }
  {
    CBackupDb db(BackupCopyPath(backup), kCollectionTask);
    db.Make({backup_edit::StoreGather{
        {GatherDataId(kLayer, 9, kOperationAdd, 900), kLayer, 9, 0, kOperationAdd, 900, L""}}});
  }
  const std::string left = FileText(copy);

  sender.Open(manager.get());
  EXPECT_FALSE(fs::exists(copy));
  std::set<std::string> rows = Lines(Sql("select dataid from BACKUP_GATHER"));
  ASSERT_EQ(rows.size(), 3u);
  const std::string confirmed = *rows.begin();
  ASSERT_TRUE(sender.DeleteRecord(Geo_FromUTF8(confirmed)));
  ASSERT_TRUE(sender.QueueGatherFeature(StoreLine({kFrom, kTo}), 0, 0, 1002));
  rows = Lines(Sql("select dataid from BACKUP_GATHER"));
  sender.Stop();
  // Left behind, as a folder that could not be written would have kept it.
  std::ofstream(copy, std::ios::binary) << left;

  sender.Open(manager.get());
  EXPECT_EQ(Lines(Sql("select dataid from BACKUP_GATHER")), rows);
  EXPECT_EQ(rows.count(confirmed), 0u);
  EXPECT_EQ(sender.Pending().size(), 3u);
  EXPECT_FALSE(fs::exists(copy));
  EXPECT_TRUE(ShownMessageBoxes().empty());
}

// A damaged copy is moved aside; what can still be read of it joins the
// backup's rows, none twice, and the user is told how many records that
// was, and when some could not be read.
TEST_F(BackupStore, WhatCanBeReadOfADamagedCopyJoinsTheBackup) {
  // The page where the copy's record of edits begins, overwritten.
  const auto overwriteEdits = [](std::string file, const fs::path& copy) {
    const int page =
        std::stoi(RunProgram({"sqlite3", copy.string(),
                              "select rootpage from sqlite_master where name='COPY_EDITS'"})
                      .output);
    file.replace(std::size_t(page - 1) * 4096, 4096, std::string(4096, '\x5a'));
    return file;
  };
  const auto overwriteLast = [](const std::string& file) {
    return file.substr(0, file.size() - 4096) + std::string(4096, '\x5a');
  };
  enum class Taken { kNone, kSome, kAll };  // of the records saved into it
  const struct {
    const char* kind;
    std::function<std::string(const std::string& sound, const fs::path& copy)> damage;
    Taken taken;
  } cases[] = {
      {"cut to its first bytes",
       [](const std::string&, const fs::path&) { return std::string("SQLite format 3"); },
       Taken::kNone},
      // Its record of edits whole, nothing is lost.
      {"last page overwritten",
       [&](const std::string& sound, const fs::path&) { return overwriteLast(sound); },
       Taken::kAll},
      // The rows it kept stand for the edits that cannot be read.
      {"its record of edits overwritten",
       [&](const std::string& sound, const fs::path& copy) { return overwriteEdits(sound, copy); },
       Taken::kAll},
      {"its record of edits and its last page overwritten",
       [&](const std::string& sound, const fs::path& copy) {
         return overwriteLast(overwriteEdits(sound, copy));
       },
       Taken::kSome},
  };
  constexpr int kCopied = 203;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    StoreThreeLines();
    const std::set<std::string> stored = Lines(Sql("select dataid from BACKUP_GATHER"));
    const Geo_string backup = PathText(BackupFile());
    const fs::path copy = Geo_PathToNative(BackupCopyPath(backup));
    {
      CBackupDb db(backup, kCollectionTask);
      ASSERT_TRUE(MakeBackupCopy(&db, backup, 0, BackupCopyPath(backup)));
    }
    // Records saved into the copy.
    {
      CBackupDb db(BackupCopyPath(backup), kCollectionTask);
      for (std::uint32_t id = 101; id <= 300; ++id)
        db.Make({backup_edit::StoreGather{{GatherDataId(kLayer, id, kOperationAdd, 2000), kLayer,
                                           id, 0, kOperationAdd, 2000, L""}}});
    }
    const std::string damaged = c.damage(FileText(copy), copy);
    std::ofstream(copy, std::ios::binary | std::ios::trunc) << damaged;
    ClearMessageBoxScript();
    sender.Open(manager.get());

    const fs::path aside = copy.string() + ".damaged";
    EXPECT_EQ(FileText(aside), damaged);
    EXPECT_FALSE(fs::exists(copy));
    const std::set<std::string> rows = Lines(Sql("select dataid from BACKUP_GATHER"));
    EXPECT_EQ(Sql("select count(*) from BACKUP_GATHER"), std::to_string(rows.size()));
    for (const std::string& id : stored) EXPECT_EQ(rows.count(id), 1u) << id;
    const std::size_t taken = rows.size() - stored.size();
    switch (c.taken) {
      case Taken::kNone:
        EXPECT_EQ(taken, 0u);
        break;
      case Taken::kSome:
        EXPECT_GT(taken, 0u);
        EXPECT_LT(taken, std::size_t{kCopied - 3});
        break;
      case Taken::kAll:
        EXPECT_EQ(taken, std::size_t{kCopied - 3});
        break;
    }
    EXPECT_EQ(sender.Pending().size(), rows.size());
    ASSERT_EQ(ShownMessageBoxes().size(), 1u);
    const std::wstring told = ShownMessageBoxes()[0].text;
    const std::wstring start = std::wstring(L"备份数据库的副本已损坏，已另存为") +
                               PathText(aside).c_str() + L"；从中读出的";
    EXPECT_EQ(told.substr(0, start.size()), start);
    const std::wstring end = c.taken == Taken::kAll
                                 ? L"条记录将重新发送。"
                                 : L"条记录将重新发送，其余记录无法读出，未能发送。";
    ASSERT_GT(told.size(), start.size() + end.size());
    EXPECT_EQ(told.substr(told.size() - end.size()), end);
    // The records read of it: those the backup held as well, and the rest.
    const int read = std::stoi(told.substr(start.size(), told.size() - start.size() - end.size()));
    EXPECT_GE(read, static_cast<int>(taken));
    EXPECT_LE(read, static_cast<int>(taken + stored.size()));
    // The backup serves again: what is handed in from now on goes there.
    EXPECT_TRUE(sender.QueueGatherFeature(StoreLine({kFrom, kTo}), 0, 0, 5000));
    EXPECT_EQ(Sql("select count(*) from BACKUP_GATHER"), std::to_string(rows.size() + 1));
    ClearMessageBoxScript();
    sender.Stop();
    fs::remove_all(ProjectFolder());
    fs::remove_all(copy.parent_path());
    Reopen();
  }
}

// A copy begun empty, its backup not to be read when it was made: its rows
// join the backup's, each in the place of the backup's rows of its data id
// and of those it replaced when it was stored, and what went from the copy
// meanwhile goes from the backup.
TEST(BackupCopy, ACopyBegunEmptyJoinsTheBackupsRows) {
  const std::string layer = Geo_ToUTF8(kLayer);
  const auto gather = [&](std::uint32_t feature, std::int16_t operation, std::uint32_t time,
                          const wchar_t* pictures = L"") {
    return GatherRow{Geo_FromUTF8(layer + "_" + std::to_string(feature) + "_" +
                                  std::to_string(operation) + "_" + std::to_string(time)),
                     kLayer,
                     feature,
                     0,
                     operation,
                     time,
                     pictures};
  };
  const auto defect = [&](std::int16_t operation, const wchar_t* text) {
    return DefectRow{Geo_FromUTF8(layer + "_5_" + std::to_string(operation) + ".insp"),
                     kLayer,
                     7,
                     5,
                     operation,
                     text,
                     L"",
                     258,
                     L"张三"};
  };
  const GatherShape shape{{1, 2, 3, 4}, {1, 2, 3}, "x"};
  const struct {
    const char* kind;
    TaskType taskType;
    std::function<void(CBackupDb&)> before, meanwhile;  // on the backup, then on the copy
    const char* query;
    std::string joined;  // the query's lines after the copy joined
  } cases[] = {
      {"a record of its own", kCollectionTask,
       [&](CBackupDb& db) { db.Make({backup_edit::StoreGather{gather(7, 0, 100)}}); },
       [&](CBackupDb& db) { db.Make({backup_edit::StoreGather{gather(8, 0, 200)}}); },
       "select geoid,distype from BACKUP_GATHER order by geoid", "7|0\n8|0\n"},
      {"a change of a feature whose change the backup holds", kCollectionTask,
       [&](CBackupDb& db) {
         db.Make({backup_edit::StoreGather{gather(7, 0, 100)}});
         db.Make({backup_edit::StoreGather{gather(7, 2, 150)}});
       },
       [&](CBackupDb& db) { db.Make({backup_edit::StoreGather{gather(7, 2, 200)}}); },
       "select distype,gpstime from BACKUP_GATHER order by rowid", "0|100\n2|200\n"},
      {"a deletion of a feature whose addition the backup holds", kCollectionTask,
       [&](CBackupDb& db) { db.Make({backup_edit::StoreGather{gather(7, 0, 100)}}); },
       [&](CBackupDb& db) {
         db.Make({backup_edit::StoreGather{gather(7, 1, 300), shape}});
       },
       "select distype,(select count(*) from BACKUP_GATHER_DATA) from BACKUP_GATHER", "1|1\n"},
      {"a record the backup holds, stored again", kCollectionTask,
       [&](CBackupDb& db) { db.Make({backup_edit::StoreGather{gather(7, 0, 100, L"a.jpg")}}); },
       [&](CBackupDb& db) { db.Make({backup_edit::StoreGather{gather(7, 0, 100, L"b.jpg")}}); },
       "select picturenames from BACKUP_GATHER", "b.jpg\n"},
      {"records confirmed meanwhile", kCollectionTask,
       [&](CBackupDb& db) {
         db.Make({backup_edit::StoreGather{gather(7, 1, 100), shape}});
         db.Make({backup_edit::StoreGather{gather(8, 0, 100)}});
       },
       [&](CBackupDb& db) {
         db.Make({backup_edit::DeleteRows{kBackupGatherTable, gather(7, 1, 100).dataId}});
         db.Make({backup_edit::StoreGather{gather(9, 0, 200)}});
         db.Make({backup_edit::DeleteRows{kBackupGatherTable, gather(9, 0, 200).dataId}});
       },
       "select geoid,(select count(*) from BACKUP_GATHER_DATA) from BACKUP_GATHER", "8|0\n"},
      {"edit notes ended meanwhile, one noted since", kCollectionTask,
       [&](CBackupDb& db) { db.Make({backup_edit::NoteGatherEdit{{gather(7, 2, 100)}}}); },
       [&](CBackupDb& db) {
         db.Make({backup_edit::EndEditNotes{kLayer}});
         db.Make({backup_edit::NoteGatherEdit{{gather(8, 2, 200)}}});
       },
       "select geoid from BACKUP_GATHER_EDIT", "8\n"},
      {"an arrival report confirmed meanwhile", kInspectionTask,
       [&](CBackupDb& db) {
         db.Make({backup_edit::InsertInPlace{L"a.inplace", kLayer, 7}});
       },
       [&](CBackupDb& db) { db.Make({backup_edit::MarkInPlaceSent{L"a.inplace"}}); },
       "select dataid,bsendok from BACKUP_INPLACE", "a.inplace|1\n"},
      {"a change of a defect whose addition the backup holds", kInspectionTask,
       [&](CBackupDb& db) {
         db.Make({backup_edit::StoreDefect{kBackupInspectTable, defect(0, L"断股")}});
       },
       [&](CBackupDb& db) {
         db.Make({backup_edit::StoreDefect{kBackupInspectTable, defect(2, L"断股已扩大")}});
       },
       "select distype,faultinfo from BACKUP_INSPECT order by rowid",
       "0|断股已扩大\n2|断股已扩大\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    const ombrix_test::TempFolder temp;
    const Geo_string backup = Geo_PathFromNative(temp.join("P1.bak"));
    const Geo_string copy = Geo_PathFromNative(temp.join("copy.bak"));
    {
      CBackupDb db(backup, c.taskType);
      c.before(db);
    }
    ASSERT_TRUE(MakeBackupCopy(nullptr, backup, 0, copy));
    {
      CBackupDb db(copy, c.taskType);
      c.meanwhile(db);
    }
    CBackupDb db(backup, c.taskType);
    db.TakeCopies({copy});
    EXPECT_EQ(RunProgram({"sqlite3", temp.join("P1.bak"), c.query}).output, c.joined);
  }
}

// Whatever the backup's error on a write (here its table gone), the row
// goes into the backup's copy, and the user is told it is not in the
// backup yet; the record goes from memory all the same.
TEST_F(BackupStore, ARowTheBackupFailsGoesIntoItsCopy) {
  OpenProject(1);
  const Feature feature = StoreLine({kFrom, kTo});
  Sql("drop table BACKUP_GATHER");
  EXPECT_TRUE(sender.QueueGatherFeature(feature, 0, 0, 1000));
  EXPECT_EQ(sender.GatherQueue().size(), 1u);
  ASSERT_EQ(ShownMessageBoxes().size(), 1u);
  EXPECT_EQ(ShownMessageBoxes()[0].text, CDataBackupSender::kRowInCopy);
  const std::string copy = Geo_PathToNative(BackupCopyPath(PathText(BackupFile())));
  const std::string dataId =
      RunProgram({"sqlite3", copy, "select dataid from BACKUP_GATHER"}).output;
  ASSERT_FALSE(dataId.empty());
  EXPECT_TRUE(sender.DeleteRecord(Geo_FromUTF8(dataId.substr(0, dataId.size() - 1))));
  EXPECT_EQ(RunProgram({"sqlite3", copy, "select count(*) from BACKUP_GATHER"}).output, "0\n");
}

TEST_F(BackupStore, AnEditTheLayerKeptWhileItsRecordWasNotStoredIsQueuedAtTheNextOpening) {
  setenv("OMBRIX_UTC_OFFSET", "0", 1);
  enum Row { kNone, kOld, kNew };
  const struct {
    const char* kind;
    std::int16_t operation;
    bool layerWritten;  // the program died after the layer's write, else before it
    Row queued;         // the feature whose record the next opening queues
  } cases[] = {
      {"addition kept", 0, true, kNew},
      {"addition never made", 0, false, kNone},
      // Sent again as the layer holds it, made or not.
      {"modification kept", 2, true, kOld},
      {"modification never made", 2, false, kOld},
      {"deletion kept", 1, true, kOld},
      {"deletion never made", 1, false, kNone},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    OpenProject(1);
    // A feature handed in and confirmed long ago.
    const Feature old = StoreLine({kFrom, kTo}, {L"旧"});
    const std::uint32_t oldId = old->GetId();
    ASSERT_TRUE(sender.QueueGatherFeature(old, 0, 0, 100));
    ASSERT_TRUE(sender.DeleteRecord(GatherDataId(kLayer, oldId, 0, 100)));
    Drain(sender.GatherQueue());
    // The edit noted; the layer written or not; no record stored.
    std::uint32_t newId = 0;
    sender.NoteGatherEdit(kLayer, c.operation == 0 ? Feature() : old, c.operation, 700);
    if (c.layerWritten && c.operation == 0) newId = StoreLine({kFrom, kTo}, {L"新"})->GetId();
    if (c.layerWritten && c.operation == 2) {
      ASSERT_EQ(old->SetValueText(0, Gbk(L"改").c_str()), 1);
      ASSERT_EQ(old->Store(), 1);
    }
    if (c.layerWritten && c.operation == 1) {
      ASSERT_TRUE(DeleteFeature(oldId));
    }
    // The next start.
    for (int opening = 0; opening < 2; ++opening) {
      sender.Open(manager.get());
      const std::uint32_t id = c.queued == kNew ? newId : oldId;
      EXPECT_EQ(
          Sql("select geoid||'|'||distype||'|'||gpstime from BACKUP_GATHER"),
          c.queued == kNone ? "" : std::to_string(id) + "|" + std::to_string(c.operation) + "|700");
      EXPECT_EQ(Sql("select count(*) from BACKUP_GATHER_EDIT"), "0");
    }
    // The record of the first opening, from the layer or the note.
    sender.Open(manager.get());
    if (c.queued != kNone) {
      const Geo_string dataId = Geo_FromUTF8(Sql("select dataid from BACKUP_GATHER"));
      ASSERT_TRUE(sender.Requeue(dataId));
      const GatherSendItem item = Drain(sender.GatherQueue()).at(0);
      EXPECT_FALSE(item.record.geometry.empty());
      const std::string value = Gbk(c.queued == kNew                     ? L"新"
                                    : c.operation == 2 && c.layerWritten ? L"改"
                                                                         : L"旧");
      EXPECT_NE(item.record.attributes.find(value), std::string::npos);
    }
    sender.Stop();
    fs::remove_all(ProjectFolder());
    Reopen();
  }
  unsetenv("OMBRIX_UTC_OFFSET");
}

// What can still be read of a damaged backup goes into the new one and is
// sent again; the user is told how many records that was, and when some
// could not be read.
TEST_F(BackupStore, ADamagedBackupIsSetAsideWithAWordAndANewOneTakesTheRecords) {
  std::mt19937 random(104);
  const auto noise = [&](std::size_t size) {
    std::string bytes(size, '\0');
    for (char& byte : bytes) byte = static_cast<char>(random());
    return bytes;
  };
  const struct {
    const char* kind;
    std::function<std::string(const std::string& sound)> damage;
    bool someRead;  // some records can still be read, not all
  } cases[] = {
      {"random bytes", [&](const std::string& sound) { return noise(sound.size()); }, false},
      {"cut after 4 KB", [](const std::string& sound) { return sound.substr(0, 4096); }, false},
      {"last page overwritten",
       [&](const std::string& sound) { return sound.substr(0, sound.size() - 4096) + noise(4096); },
       true},
  };
  constexpr int kRecords = 203;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    // Records on more pages than the first, the newest on the last page.
    StoreThreeLines();
    Sql(kTwoHundredRecords);
    ASSERT_EQ(Sql("select count(*) from BACKUP_GATHER"), std::to_string(kRecords));
    const std::string sound = FileText(BackupFile());
    ASSERT_GT(sound.size(), 8192u);
    const std::string damaged = c.damage(sound);
    std::ofstream(BackupFile(), std::ios::binary | std::ios::trunc) << damaged;
    ClearMessageBoxScript();
    sender.Open(manager.get());
    const fs::path aside = ProjectFolder() / "P1.bak.damaged";
    EXPECT_EQ(FileText(aside), damaged);
    const std::size_t taken = sender.Pending().size();
    if (c.someRead) {
      EXPECT_GT(taken, 0u);
      EXPECT_LT(taken, std::size_t{kRecords});
    } else {
      EXPECT_EQ(taken, 0u);
    }
    EXPECT_EQ(Sql("select count(*) from BACKUP_GATHER"), std::to_string(taken));
    ASSERT_EQ(ShownMessageBoxes().size(), 1u);
    EXPECT_EQ(ShownMessageBoxes()[0].text,
              std::wstring(L"备份数据库已损坏，已另存为") + PathText(aside).c_str() +
                  L"，并新建备份数据库；从中读出的" + std::to_wstring(taken) +
                  L"条记录将重新发送，其余记录无法读出，未能发送。");
    // The new backup keeps what is handed in from now on.
    EXPECT_TRUE(sender.QueueGatherFeature(StoreLine({kFrom, kTo}), 0, 0, 5000));
    EXPECT_EQ(Sql("select count(*) from BACKUP_GATHER"), std::to_string(taken + 1));
    ClearMessageBoxScript();
    sender.Stop();
    fs::remove_all(ProjectFolder());
    Reopen();
  }
}

// A program killed inside a commit of the backup leaves its rollback
// journal beside it. Opened for writing, SQLite rolls the commit back: the
// backup is sound, and every record it held before stays.
TEST_F(BackupStore, AJournalLeftByACommitCutShortIsRolledBackNotSetAside) {
  OpenProject(1);
  for (std::uint32_t i = 0; i < 3; ++i)
    ASSERT_TRUE(sender.QueueGatherFeature(StoreLine({kFrom, kTo}), 0, 0, 1000 + i));
  sender.Stop();
  // A writer that dies inside its transaction once pages of it reached
  // the file: its cache of one page spills them, the journal synced first.
  const ombrix_test::ProgramRun writer =
      RunProgram({"/usr/bin/python3", "-c",
                  "import os, sqlite3, sys\n"
                  "db = sqlite3.connect(sys.argv[1], isolation_level=None)\n"
                  "db.execute('pragma cache_size = 1')\n"
                  "db.execute('begin immediate')\n"
                  "db.execute('delete from BACKUP_GATHER')\n"
                  "for i in range(300): db.execute('insert into BACKUP_GATHER(dataid) values(?)', "
                  "('x' * 200,))\n"
                  "os._exit(0)\n",
                  BackupFile().string()});
  ASSERT_EQ(writer.status, 0) << writer.errors;
  const fs::path journal = BackupFile().string() + "-journal";
  ASSERT_TRUE(fs::exists(journal));
  ClearMessageBoxScript();
  sender.Open(manager.get());
  EXPECT_TRUE(ShownMessageBoxes().empty());
  EXPECT_FALSE(fs::exists(ProjectFolder() / "P1.bak.damaged"));
  EXPECT_FALSE(fs::exists(journal));
  EXPECT_EQ(sender.Pending().size(), 3u);
  EXPECT_EQ(Sql("select count(*) from BACKUP_GATHER"), "3");
}

// A pipe where the backup or its copy should be is neither, and is told
// without waiting on it: with a pipe for the backup a record's row goes
// into a copy, with a pipe for the copy into the backup, or into a copy in
// the pipe's place while the backup only reads. The opening runs in a
// child, so that one that waits fails the test instead of hanging it.
TEST_F(BackupStore, APipeWhereTheBackupOrItsCopyShouldBeIsNeither) {
  OpenProject(1);
  // Stored here: each child's layer is the layer as this process left it.
  const Feature line = StoreLine({kFrom, kTo});
  const Geo_string backup = PathText(BackupFile());
  const fs::path copy = Geo_PathToNative(BackupCopyPath(backup));
  fs::create_directories(copy.parent_path());
  const struct {
    const char* name;
    fs::path pipe;
    bool backupReadOnly;
    int rowsInBackup, rowsInCopy;
  } cases[] = {
      {"a pipe for the backup", BackupFile(), false, 0, 1},
      {"a pipe for the copy", copy, false, 1, 0},
      {"a pipe for the copy of a backup that only reads", copy, true, 0, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(BackupFile());
    fs::remove(copy);
    // A backup without rows, where no pipe takes its place.
    if (c.pipe != BackupFile()) CBackupDb(backup, kCollectionTask);
    ASSERT_EQ(mkfifo(c.pipe.c_str(), 0600), 0);
    // The rows each holds, as rows in the backup * 10 + rows in the copy.
    const std::optional<int> rows = ombrix_test::AnswerInChild([&] {
      if (c.backupReadOnly) CardFaults_SetReadOnly(BackupFile().c_str());
      sender.Open(manager.get());
      if (!sender.QueueGatherFeature(line, 0, 0, 1000)) return -1;
      const std::optional<UnsentBackupRows> inBackup = ReadUnsentBackupRows(backup);
      const std::optional<UnsentBackupRows> inCopy = ReadUnsentBackupRows(BackupCopyPath(backup));
      return inBackup && inCopy ? inBackup->records * 10 + inCopy->records : -2;
    });
    EXPECT_EQ(rows, c.rowsInBackup * 10 + c.rowsInCopy);
  }
}

}  // namespace
}  // namespace backup_test
