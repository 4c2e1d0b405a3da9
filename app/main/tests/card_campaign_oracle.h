#pragma once
// The card campaign's oracle (card_campaign_test.cpp): what the campaign's
// journal says happened, and what the server's log must then hold.
//
// The journal lists, in order, what the children saved (the features each
// layer holds after each edit: id and remark, or deleted, and the record
// then queued), the messages the crew read, the cuts (an exit, a kill, a
// dead battery, another project opened, the link dropped) with the records
// then still unconfirmed and the rows the backup and its copy held, the
// card and file events with the rows the file held, the rows each copy
// held after each run, and how many records each project had not sent when
// the crew last looked. The server's log lists what arrived. Then:
// - each feature's last word, the last record of its id to arrive in the
//   server's order, is the crew's last form of it (its remark, or its
//   deletion), unless the crew was told that form was not kept, with a
//   count that covers it: the damaged backup's message ("...读出的N条...")
//   or a damaged copy's, for the rows the file held beyond those N; the
//   exit's (or another project's opening's) question ("N条数据尚未备份")
//   for N records of that run; the record's own "暂未备份" at its save in
//   a run a kill ended, when at the kill neither the backup nor its copy
//   held its row; the word of a copy set aside ("...副本中N条...") for N
//   records of its project; or a person deleted or replaced the backup
//   that held its row, or put back a hand copy that held an older one;
// - a record (the same id, operation, time and remark) reaches the server
//   once. Again only when a cut in the connection it came on found it still
//   unconfirmed (its pending list names it: the kill, the exit, the opening
//   of another project or the dropped link took its acknowledgement) or
//   its row still in the backup or the copy (neither took the end of a
//   confirmed row), or the note of its edit, which the program died in
//   and which each opening makes the record of again; or a dead battery
//   ended the run it came in, or a kill did so in a run whose rows the
//   crew was told lived in memory alone
//   (their confirmations lived there too), or when a file that was damaged
//   or put back by hand held its row;
// - at the end the crew's unsent list of each project is empty and no
//   backup or copy holds a record's row, but for rows that can never be
//   sent, which the crew knows of: those whose later edit the crew was told
//   lived in memory alone and was lost, or that a person put back by hand;
// - every count the crew read is true, as far as the journal knows what
//   the files and the memory held (ReadJournal says against what).

#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace program_test {

// A record the server took whole.
struct Arrival {
  std::string project;
  std::uint32_t id;
  std::string operation;
  std::string time;
  std::string remark;
  std::size_t line;  // in the server's log
  // As the backup's rows are named: id:operation:time.
  std::string Record() const;
  std::string Key() const;
};
std::vector<Arrival> Arrivals(const std::vector<std::string>& log);

// What the journal says happened, read in its order.
struct Journal {
  struct Saved {
    std::string remark;  // empty: deleted
    std::size_t run = 0;
    std::string step;           // the step that made this form
    std::string record;         // the record it queued (id:operation:time), empty: none
    bool toldUnbacked = false;  // "暂未备份" at that step
    // A change the battery died in: its form may or may not have been
    // kept (an edit noted before its layer was written is queued at the
    // next opening).
    bool changeCut = false;
    std::string cutRemark;  // the change's remark, empty: a deletion
  };
  std::map<std::pair<std::string, std::uint32_t>, Saved> features;  // by project and id
  // An event that leaves rows out of the program's reach or brings old
  // ones back: a damage (told: the damaged file's message, with the count
  // it names) or a person's deletion or hand restore.
  struct FileEvent {
    std::string project;
    std::size_t line;            // where the server's log was
    std::set<std::string> rows;  // the rows the file held
    std::set<std::string> back;  // a restore: the rows the hand copy brought back
    bool damage;
    bool restore;
    int told = -1;         // a damage: the message that told of it (damageTold), -1: none
    int writesAfter = 0;   // a damage: the project's edits after it, until it was told
    bool readable = true;  // the rows it held could be read
  };
  std::vector<FileEvent> fileEvents;
  // A damaged file's message: the damages since the file was last judged,
  // the rows they held, and the records the crew read were taken.
  struct DamageTold {
    std::set<std::string> rows;
    int taken = 0;
    std::size_t excused = 0;  // records lost that the message covers
  };
  std::vector<DamageTold> damageTold;
  struct Cut {
    std::string kind;  // exit, kill, open, link; power: the battery died at a power rule
    std::string project;
    std::size_t line;      // where the server's log was; a dead battery's: the run's last close
    std::size_t from = 0;  // a dead battery's or a kill's: where the log was at the run's start
    std::size_t run = 0;
    std::set<std::string> pending;  // id:operation:time; a dead battery's: the rows left
    std::set<std::string> held;     // the backup's and its copy's rows and notes; "*": not readable
  };
  std::vector<Cut> cuts;
  // The runs in which the crew was told a row lived in memory alone
  // ("暂未备份"): a kill there took what memory held, confirmations too.
  std::set<std::size_t> memoryRuns;
  std::map<std::size_t, int> unbackedAtExit;  // by run: the counts the questions named
  // By project: the records a copy set aside held, as the crew read (a
  // copy whose backup is gone or is another file now is never taken).
  std::map<std::string, int> setAside;
  std::map<std::string, int> unsent;  // by project: the count the crew read last
  // Counts the crew read that the journal shows untrue.
  std::vector<std::string> untrueCounts;
};

Journal ReadJournal(const std::vector<std::string>& lines);

// The oracle's findings, one line each; none when the campaign kept every
// record. `heldAtEnd`: the rows each backup and copy holds at the end, by
// file.
std::vector<std::string> Judge(const Journal& journal, const std::vector<std::string>& log,
                               const std::map<std::string, std::set<std::string>>& heldAtEnd);

}  // namespace program_test
