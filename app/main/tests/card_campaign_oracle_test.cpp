// The card campaign's oracle on journals and server logs small enough to
// read: what it finds, and what it lets pass.

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "card_campaign_oracle.h"

namespace program_test {
namespace {

// A whole record of P1's feature `id` as the server logs it.
std::string Record(int id, int operation, int time, const std::string& remark) {
  // The text is joined without escaping, so a remark must hold no quote or backslash, or the line
  // stops being valid JSON. The journal names the same record as id:operation:time: Record(5, 2,
  // 200, "e2") is the arrival of row 5:2:200. In the cases below operation 0 goes with an
  // addition, 1 with a deletion and 2 with an edit.
  return R"({"conn":1,"dir":"in","type":13,"errors":[],"projectName":"P1","geoId":)" +
         std::to_string(id) + R"(,"disType":)" + std::to_string(operation) + R"(,"gpsTime":")" +
         std::to_string(time) + R"(","attributes":"备注*#*字符型*#*)" + remark + R"(*#*"})";
}
// The end of connection 1, the one Record writes in. The cases put it between two arrivals of one
// record: with a cut noted at 1 log line, the arrival at index 0 came before the cut, the close
// and the second arrival after it.
const std::string kClose = R"({"conn":1,"event":"close"})";

// A case needs no files, server or child process: its journal, log and held rows go to Judge as
// they stand. The table sets the members by place, so moving one means changing every row.
struct OracleCase {
  const char* what;
  // Lines in the form the campaign writes them. In "cut exit 1 P1 5:0:100 held 5:0:100" the 1 is
  // the number of log lines at that moment, the rows before "held" were still pending, and those
  // after it stood in the backup or its copies. A "-" in place of a row means the edit queued no
  // new record.
  std::vector<std::string> journal;
  // In order of arrival; the places count, since cuts and damages in the journal refer to the log
  // by its number of lines.
  std::vector<std::string> log;
  // The rows left in each backup or copy, by file. A file with an empty set gives no finding, as
  // P2.bak shows beside P1.bak.
  std::map<std::string, std::set<std::string>> heldAtEnd;
  std::vector<std::string> findings;  // the start of each finding, in order
};

// Several cases stand beside one that differs by a single detail, and the pair marks the border of
// a rule. A damage that held 7:0:50 leaves the second 5:0:100 doubled, while one that held 5:0:100
// excuses it. In the exit's count, 5:0:100 and 6:0:110 are pending and the files hold 6:0:110, so
// one record lived in memory alone and a message telling of 2 is untrue.
const OracleCase kCases[] = {
    {"the last form is the last word",
     {"run 0", "saved P1 5 s1 5:0:100", "saved P1 5 e2 5:2:200"},
     {Record(5, 0, 100, "s1"), Record(5, 2, 200, "e2")},
     {},
     {}},
    {"an older form arriving after the last is a wrong last word",
     {"run 0", "saved P1 5 s1 5:0:100", "saved P1 5 e2 5:2:200"},
     {Record(5, 2, 200, "e2"), Record(5, 0, 100, "s1")},
     {},
     {"last word wrong, untold: P1 feature 5 remark e2"}},
    {"a deletion that never arrived is lost",
     {"run 0", "saved P1 5 s1 5:0:100", "deleted P1 5 5:1:200"},
     {Record(5, 0, 100, "s1")},
     {},
     {"last word wrong, untold: P1 feature 5 deletion"}},
    {"a record again after a cut whose pending list named it",
     {"run 0", "saved P1 5 s1 5:0:100", "cut exit 1 P1 5:0:100 held 5:0:100"},
     {Record(5, 0, 100, "s1"), kClose, Record(5, 0, 100, "s1")},
     {},
     {}},
    {"a record again after a damage that held other rows",
     {"run 0", "saved P1 5 s1 5:0:100", "damage P1 3 1 7:0:50"},
     {Record(5, 0, 100, "s1"), kClose, Record(5, 0, 100, "s1")},
     {},
     {"doubled: P1 5:0:100 s1"}},
    {"a record again after a damage that held its row",
     {"run 0", "saved P1 5 s1 5:0:100", "damage P1 3 1 5:0:100"},
     {Record(5, 0, 100, "s1"), kClose, Record(5, 0, 100, "s1")},
     {},
     {}},
    {"a record again after a dead battery left its row in the backup",
     {"run 0", "saved P1 5 s1 5:0:100", "cut power 1 P1 from 0 held 5:0:100"},
     {Record(5, 0, 100, "s1"), kClose, Record(5, 0, 100, "s1")},
     {},
     {}},
    {"a record again after a cut that found the note of its addition",
     {"run 0", "saved P1 5 s1 5:0:100", "cut kill 1 P1 held note4:0:100", "run 1"},
     {Record(5, 0, 100, "s1"), kClose, Record(5, 0, 100, "s1")},
     {},
     {}},
    {"a record again after a cut that found the note of another feature's change",
     {"run 0", "saved P1 5 s1 5:2:100", "cut kill 1 P1 held note4:2:100", "run 1"},
     {Record(5, 2, 100, "s1"), kClose, Record(5, 2, 100, "s1")},
     {},
     {"doubled: P1 5:2:100 s1"}},
    {"records a note may keep may be counted as living in memory alone",
     {"run 0", "saved P1 1 s1 1:0:100", "saved P1 2 s2 2:0:100",
      "cut exit 1 P1 1:0:100 2:0:100 held note0:0:100",
      "told 2条数据尚未备份，退出将丢失这些数据；可腾出存储空间或解除只读后再退出。是否仍要退出？"},
     {Record(1, 0, 100, "s1"), Record(2, 0, 100, "s2")},
     {},
     {}},
    {"an edit within the second of its record may leave the row of that name older",
     {"run 0", "saved P1 4 e1 4:2:100", "saved P1 4 e2 -", "saved P1 5 s3 5:0:100",
      "cut exit 1 P1 4:2:100 5:0:100 held 4:2:100",
      "told 2条数据尚未备份，退出将丢失这些数据；可腾出存储空间或解除只读后再退出。是否仍要退出？"},
     {Record(4, 2, 100, "e2"), Record(5, 0, 100, "s3")},
     {},
     {}},
    {"a change a dead battery cut of a feature never seen kept asks no form",
     {"run 0", "editing P1 1 e1", "cut power 1 P1 from 0 held"},
     {},
     {},
     {}},
    {"records left unsent, rows left in a backup",
     {"run 0", "saved P1 5 s1 5:0:100", "unsent P1 1"},
     {Record(5, 0, 100, "s1")},
     {{"P1.bak", {"5:0:100"}}, {"P2.bak", {}}},
     {"unsent at the end: P1", "held at the end: P1.bak"}},
    {"the exit's count is of the records in memory alone",
     {"run 0", "saved P1 5 s1 5:0:100", "saved P1 6 s2 6:0:110",
      "cut exit 0 P1 5:0:100 6:0:110 held 6:0:110", "told 2条数据尚未备份，退出将丢失这些数据"},
     {Record(6, 0, 110, "s2")},
     {},
     {"count untrue: asked of 2 records not backed up, 1 to 1 lived in memory alone"}},
    {"a record again after a cut that found its confirmed row still in the backup",
     {"run 0", "saved P1 5 s1 5:0:100", "cut open 1 P1 held 5:0:100"},
     {Record(5, 0, 100, "s1"), kClose, Record(5, 0, 100, "s1")},
     {},
     {}},
    {"an edit the battery died in may be the last word, or the form before it",
     {"run 0", "saved P1 5 s1 5:0:100", "editing P1 5 e2", "cut power 1 P1 from 0 held"},
     {Record(5, 0, 100, "s1"), Record(5, 2, 200, "e2")},
     {},
     {}},
    {"a damaged copy's count covers the rows it held beyond those read",
     {"run 0", "saved P1 5 s1 5:0:100", "copy P1-0a.bak 5:0:100 6:0:90",
      "told 备份数据库的副本/card/BackupCopies/P1-0a.bak已损坏（工程P1），可读出的1条未发送数据将在"
      "该工程打开时重新发送，其余记录无法读出。"},
     {},
     {},
     {}},
    {"a damaged copy cannot give more records than it held",
     {"run 0", "copy P1-0a.bak 5:0:100",
      "told 备份数据库的副本/card/BackupCopies/P1-0a.bak已损坏（工程P1），可读出的3条未发送数据将在"
      "该工程打开时重新发送，其余记录无法读出。"},
     {},
     {},
     {"count untrue: the damaged copy /card/BackupCopies/P1-0a.bak gave 3 records, it held 1"}},
    {"a kill excuses a record told unbacked that lived in memory alone",
     {"run 0", "saved P1 5 s1 5:0:100", "told 该数据暂未备份，将自动补存。",
      "cut kill 0 P1 5:0:100 held"},
     {},
     {},
     {}},
    {"a deletion that reached the server, its row lost with memory, leaves its addition stale",
     {"run 0", "saved P1 5 s1 5:0:100", "deleted P1 5 5:1:200",
      "told 该数据暂未备份，仅存于内存（共1条），关机或程序中止将丢失；可写后将自动补存。",
      "cut kill 0 P1 5:1:200 held 5:0:100", "unsent P1 1"},
     {Record(5, 0, 100, "s1"), Record(5, 1, 200, "s1")},
     {{"P1.bak", {"5:0:100"}}},
     {}},
    {"a record again after a kill in a run whose rows lived in memory alone",
     {"run 0", "saved P1 5 s1 5:0:100",
      "told 该数据暂未备份，仅存于内存（共1条），关机或程序中止将丢失；可写后将自动补存。",
      "cut kill 1 P1 held", "run 1"},
     {Record(5, 0, 100, "s1"), kClose, Record(5, 0, 100, "s1")},
     {},
     {}},
    {"a record again after a kill in a run whose rows all reached the backup",
     {"run 0", "saved P1 5 s1 5:0:100", "cut kill 1 P1 held", "run 1"},
     {Record(5, 0, 100, "s1"), kClose, Record(5, 0, 100, "s1")},
     {},
     {"doubled: P1 5:0:100 s1"}},
    {"rows a person put back by hand that can never be sent stay",
     {"run 0", "saved P1 5 s1 5:0:100", "deleted P1 5 5:1:200",
      "hand P1 restore 2 5:1:200 back 5:0:100", "unsent P1 1"},
     {Record(5, 0, 100, "s1"), Record(5, 1, 200, "s1")},
     {{"P1.bak", {"5:0:100"}}},
     {}},
    {"a kill excuses no record whose row the copy held",
     {"run 0", "saved P1 5 s1 5:0:100", "told 该数据暂未备份，将自动补存。",
      "cut kill 0 P1 5:0:100 held 5:0:100"},
     {},
     {},
     {"lost, untold: P1 feature 5 remark s1"}},
};

TEST(CardCampaignOracle, FindsWhatTheJournalAndTheLogShow) {
  for (const OracleCase& c : kCases) {
    // Lasts for one turn of the loop, so a failure below names its own case.
    SCOPED_TRACE(c.what);
    const std::vector<std::string> findings = Judge(ReadJournal(c.journal), c.log, c.heldAtEnd);
    // An assertion, because the loop below indexes both lists by the same k and could run past the
    // shorter one. It leaves the test at once, so the cases after a wrong count are not run.
    ASSERT_EQ(findings.size(), c.findings.size()) << (findings.empty() ? "" : findings[0]);
    // rfind from position 0 can match only at the start, so an expected text may be shorter than
    // the finding. A mismatch here lets the remaining findings and cases go on.
    for (std::size_t k = 0; k < findings.size(); ++k)
      EXPECT_EQ(findings[k].rfind(c.findings[k], 0), 0u) << findings[k];
  }
}

}  // namespace
}  // namespace program_test
