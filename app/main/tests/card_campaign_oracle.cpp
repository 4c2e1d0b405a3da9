#include "card_campaign_oracle.h"

#include <algorithm>
#include <optional>
#include <regex>
#include <sstream>

#include "scripted_server.h"
#include "self_child.h"
#include "upload/upload_operation.h"

namespace program_test {

namespace {

std::vector<std::string> Words(const std::string& line) {
  std::vector<std::string> words;
  std::istringstream in(line);
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

std::string IdOf(const std::string& record) { return record.substr(0, record.find(':')); }

// A row a file holds, as the campaign reads them: "id:operation:time", or
// "note<id>:operation:time", an edit noted and not ended (the program died
// in it), which the next opening makes the record of the feature again;
// an addition's note names the highest id before it.
bool IsNote(const std::string& row) { return row.rfind("note", 0) == 0; }
bool NoteOfFeature(const std::string& row, const std::string& id) {
  const std::string noted = row.substr(4);
  const unsigned long before = std::stoul(IdOf(noted)), feature = std::stoul(id);
  return noted.find(":0:") == IdOf(noted).size() ? feature > before : feature == before;
}
bool RowOfFeature(const std::string& row, const std::string& id) {
  return IsNote(row) ? NoteOfFeature(row, id) : IdOf(row) == id;
}
// Whether a file's `rows` keep `record` for the next opening.
bool Holds(const std::set<std::string>& rows, const std::string& record) {
  const std::string form = record.substr(record.find(':'));  // its operation and time
  return rows.count(record) || std::any_of(rows.begin(), rows.end(), [&](const std::string& row) {
           return IsNote(row) && row.substr(row.find(':')) == form &&
                  NoteOfFeature(row, IdOf(record));
         });
}

// The copy a path names: its file name up to ".bak", which a damaged or
// set-aside copy has more after.
std::string CopyNameOf(const std::string& path) {
  std::string name = path.substr(path.rfind('/') + 1);
  const std::size_t bak = name.find(".bak");
  return bak == std::string::npos ? name : name.substr(0, bak + 4);
}
// A copy is named as the backup of a project "<project>-<number>" would be.
std::string ProjectOfCopy(const std::string& name) { return name.substr(0, name.find('-')); }

// The first line at or after `line` where a connection closed: a record
// on its way at a cut was logged before it.
std::size_t CloseAfter(const std::vector<std::string>& log, std::size_t line) {
  for (; line < log.size(); ++line)
    if (ombrix_test::JsonField(log[line], "event") == "close") return line;
  return log.size();
}

// The records of a cut's pending list that lived in memory alone, as far
// as the backup's and its copy's rows tell: at least the features whose
// last record neither file kept, by a row or a note, at most every record
// neither held a row of (an older record of a feature edited since may
// still wait for its confirmation, its row replaced; the program cannot
// count on a note, which names no record, nor always outlives a damaged
// file), and those of the features `editedInPlace` in its run (an edit
// within the second of the record it replaced queued none: the row of
// that name may hold the older form). None when the files could not be
// read.
struct InMemory {
  int least = 0;
  int most = 0;
};
std::optional<InMemory> OnlyInMemory(const Journal::Cut& cut,
                                     const std::set<std::string>& editedInPlace) {
  if (cut.held.count("*")) return std::nullopt;
  std::map<std::string, std::pair<long long, std::string>> last;  // by id: time, record
  InMemory count;
  for (const std::string& record : cut.pending) {
    const long long time = std::stoll(record.substr(record.rfind(':') + 1));
    auto& latest = last[IdOf(record)];
    if (latest.second.empty() || time >= latest.first) latest = {time, record};
    count.most += !cut.held.count(record) || editedInPlace.count(IdOf(record));
  }
  count.least = int(std::count_if(last.begin(), last.end(), [&](const auto& entry) {
    return !Holds(cut.held, entry.second.second);
  }));
  return count;
}

std::string Joined(const std::set<std::string>& rows) {
  std::string text;
  for (const std::string& row : rows) text += " " + row;
  return text;
}

}  // namespace

std::string Arrival::Record() const { return std::to_string(id) + ":" + operation + ":" + time; }
std::string Arrival::Key() const { return project + " " + Record() + " " + remark; }

std::vector<Arrival> Arrivals(const std::vector<std::string>& log) {
  using ombrix_test::JsonField;
  std::vector<Arrival> arrivals;
  for (std::size_t line = 0; line < log.size(); ++line) {
    if (!IsWholeRecord(log[line])) continue;
    arrivals.push_back({JsonField(log[line], "projectName"),
                        std::uint32_t(std::stoul(JsonField(log[line], "geoId"))),
                        JsonField(log[line], "disType"), JsonField(log[line], "gpsTime"),
                        RemarkOf(JsonField(log[line], "attributes")), line});
  }
  return arrivals;
}

// The counts the crew read are checked against what the journal knows:
// - a damaged backup's "读出的N条": N is at most the rows the file held when
//   it was damaged (each damage it covers), and the records the project
//   wrote after the first of them, which may have reached the file;
// - the question "N条数据尚未备份" at an exit or another project's opening:
//   N is the records of the cut just before it that were pending and whose
//   rows neither the backup nor its copy held (when both could be read);
// - a copy set aside ("副本中N条") or damaged ("可读出的N条"): N is at most
//   the rows that copy held after the run before.
Journal ReadJournal(const std::vector<std::string>& lines) {
  static const std::regex damaged(
      R"(^备份数据库已损坏，已另存为.*/(P[12])/P[12]\.bak\.damaged\d*，.*读出的(\d+)条记录)");
  static const std::regex unbacked(R"(^(\d+)条数据尚未备份)");
  static const std::regex rowRefused("暂未备份");
  static const std::regex copySetAside(
      R"(^工程(P[12])（.*）的备份数据库已不是其副本所属的那一个，副本中(\d+)条.*已保存在(.*)。$)");
  // The damaged copy's message, as it is told at the start, and as it was
  // told at the project's opening before.
  static const std::regex copyDamaged(
      R"(^备份数据库的副本(.*)已损坏（工程(P[12])），可读出的(\d+)条)");
  static const std::regex copyDamagedAtOpening(
      R"(^备份数据库的副本已损坏，已另存为(.*?)；从中读出的(\d+)条)");
  Journal journal;
  std::size_t run = 0;
  std::size_t runStart = 0;  // where the server's log was as the run began
  std::string step;
  Journal::Saved* last = nullptr;     // the form the last step made
  std::vector<std::string> changing;  // a change begun and not yet ended: its words
  std::map<std::string, std::set<std::string>> copyRows;       // by copy: after the last run
  std::map<std::string, std::set<std::string>> editedInPlace;  // by project: this run's ids
  const auto untrue = [&](const std::string& what) {
    journal.untrueCounts.push_back("count untrue: " + what + " (run " + std::to_string(run) +
                                   ", step " + step + ")");
  };
  const auto damagedCopyTold = [&](const std::string& path, const std::string& project, int read) {
    const auto rows = copyRows.find(CopyNameOf(path));
    if (rows == copyRows.end() || rows->second.count("*")) return;
    if (std::size_t(read) > rows->second.size())
      untrue("the damaged copy " + path + " gave " + std::to_string(read) + " records, it held " +
             std::to_string(rows->second.size()));
    journal.fileEvents.push_back(
        {project, 0, rows->second, {}, true, false, int(journal.damageTold.size())});
    journal.damageTold.push_back({rows->second, read});
  };
  for (const std::string& line : lines) {
    const std::vector<std::string> words = Words(line);
    if (words.empty()) continue;
    if (words[0] == "run") {
      ++run;
      changing.clear();
      editedInPlace.clear();
      for (const Journal::Cut& cut : journal.cuts) runStart = std::max(runStart, cut.line);
    } else if (words[0] == "editing" || words[0] == "deleting") {
      changing = words;
    } else if (words[0] == "step") {
      step = line.substr(5);
      last = nullptr;
    } else if (words[0] == "refused") {
      changing.clear();
    } else if (words[0] == "saved" || words[0] == "deleted") {
      changing.clear();
      const bool saved = words[0] == "saved";
      const std::string record = words.at(saved ? 4 : 3);
      Journal::Saved& form = journal.features[{words[1], std::uint32_t(std::stoul(words[2]))}];
      form = Journal::Saved{};
      form.remark = saved ? words[3] : "";
      form.run = run;
      form.step = step;
      form.record = record == "-" ? "" : record;
      if (record == "-") editedInPlace[words[1]].insert(words[2]);
      last = &form;
      for (Journal::FileEvent& event : journal.fileEvents)
        event.writesAfter += event.damage && event.told < 0 && event.project == words[1];
    } else if (words[0] == "cut") {
      Journal::Cut cut{words[1], words[3], std::stoul(words[2]), 0, run, {}, {}};
      bool held = false;
      for (std::size_t k = 4; k < words.size(); ++k) {
        if (words[k] == "from") {
          cut.from = std::stoul(words.at(++k));
        } else if (words[k] == "held") {
          held = true;
        } else {
          (held ? cut.held : cut.pending).insert(words[k]);
        }
      }
      // A dead battery's rows come again: they are its pending list.
      if (cut.kind == "power") cut.pending = cut.held;
      if (cut.kind == "kill") cut.from = runStart;
      // A feature the journal never saw kept (a dead battery cut its
      // addition too) has no form to ask of the server.
      const auto changed =
          changing.size() >= 3
              ? journal.features.find({changing[1], std::uint32_t(std::stoul(changing[2]))})
              : journal.features.end();
      if (cut.kind == "power" && changed != journal.features.end() && changing[1] == cut.project) {
        changed->second.changeCut = true;
        changed->second.cutRemark = changing[0] == "editing" ? changing.at(3) : "";
      }
      journal.cuts.push_back(cut);
    } else if (words[0] == "copy") {
      copyRows[words.at(1)] = {words.begin() + 2, words.end()};
    } else if (words[0] == "unsent") {
      journal.unsent[words.at(1)] = std::stoi(words.at(2));
    } else if (words[0] == "damage" || words[0] == "hand") {
      const bool damage = words[0] == "damage";
      if (damage && words[2] == "0") continue;  // no file to damage
      Journal::FileEvent event{
          words[1], std::stoul(words[3]), {}, {}, damage, !damage && words[2] == "restore"};
      std::set<std::string>* rows = &event.rows;
      for (std::size_t k = 4; k < words.size(); ++k) {
        if (words[k] == "back") {
          rows = &event.back;
        } else {
          rows->insert(words[k]);
        }
      }
      // A file damaged again: the first damage's rows are those it held.
      if (damage) event.readable = !event.rows.erase("*");
      journal.fileEvents.push_back(event);
    } else if (words[0] == "told") {
      const std::string text = line.substr(5);
      std::smatch match;
      if (std::regex_search(text, match, damaged)) {
        Journal::DamageTold told{{}, std::stoi(match[2])};
        bool known = true;
        int writesAfter = 0;
        for (Journal::FileEvent& event : journal.fileEvents)
          if (event.damage && event.told < 0 && event.project == match[1]) {
            event.told = int(journal.damageTold.size());
            told.rows.insert(event.rows.begin(), event.rows.end());
            writesAfter = std::max(writesAfter, event.writesAfter);
            known &= event.readable;
          }
        const std::size_t most = told.rows.size() + std::size_t(writesAfter);
        if (known && std::size_t(told.taken) > most)
          untrue("the damaged backup of " + match[1].str() + " gave " + match[2].str() +
                 " records, it held at most " + std::to_string(most));
        journal.damageTold.push_back(told);
      } else if (std::regex_search(text, match, unbacked)) {
        const int count = std::stoi(match[1]);
        journal.unbackedAtExit[run] += count;
        if (!journal.cuts.empty() && journal.cuts.back().run == run) {
          const Journal::Cut& cut = journal.cuts.back();
          const std::optional<InMemory> truth = OnlyInMemory(cut, editedInPlace[cut.project]);
          if (truth && (count < truth->least || count > truth->most))
            untrue("asked of " + match[1].str() + " records not backed up, " +
                   std::to_string(truth->least) + " to " + std::to_string(truth->most) +
                   " lived in memory alone");
        }
      } else if (std::regex_search(text, match, copySetAside)) {
        journal.setAside[match[1]] += std::stoi(match[2]);
        const auto rows = copyRows.find(CopyNameOf(match[3]));
        if (rows != copyRows.end() && !rows->second.count("*") &&
            std::size_t(std::stoi(match[2])) > rows->second.size())
          untrue("the copy set aside " + match[3].str() + " held " + match[2].str() +
                 " records, the journal saw " + std::to_string(rows->second.size()));
      } else if (std::regex_search(text, match, copyDamaged)) {
        damagedCopyTold(match[1], match[2], std::stoi(match[3]));
      } else if (std::regex_search(text, match, copyDamagedAtOpening)) {
        damagedCopyTold(match[1], ProjectOfCopy(CopyNameOf(match[1])), std::stoi(match[2]));
      } else if (std::regex_search(text, rowRefused)) {
        journal.memoryRuns.insert(run);
        if (last) last->toldUnbacked = true;
      }
    }
  }
  return journal;
}

namespace {

// Whether the crew was told, with a count that covers it, that the form
// of `id` in `project` was not kept; the counts it used up are taken from
// the journal.
// Its own "暂未备份", and a kill or a dead battery that found its record
// in memory alone: a row the backup or its copy held outlives the kill.
bool LostFromMemory(const Journal& journal, const std::string& project,
                    const Journal::Saved& form) {
  if (!form.toldUnbacked) return false;
  const Journal::Cut* end = nullptr;
  for (const Journal::Cut& cut : journal.cuts)
    if (cut.run == form.run && cut.project == project) end = &cut;
  return end && (end->kind == "kill" || end->kind == "power") &&
         (end->held.count("*") || form.record.empty() || !Holds(end->held, form.record));
}

// Its own "暂未备份", and a question of the exit or of another project's
// opening in its run that named records in memory alone, let go.
bool LostAtAQuestion(const Journal& journal, const Journal::Saved& form) {
  const auto asked = journal.unbackedAtExit.find(form.run);
  return form.toldUnbacked && asked != journal.unbackedAtExit.end() && asked->second > 0;
}

// The project a backup or copy file is of: "P1.bak", "P1-<number>.bak".
std::string ProjectOfFile(const std::string& path) {
  std::string name = path.substr(path.find_last_of('/') + 1);
  return name.substr(0, name.find_first_of(".-"));
}

bool ToldNotKept(Journal& journal, std::map<std::size_t, int>& unbackedLeft,
                 std::map<std::string, int>& setAsideLeft, const std::string& project,
                 std::uint32_t id, const Journal::Saved& form) {
  const auto names = [&](const std::set<std::string>& rows) {
    return std::any_of(rows.begin(), rows.end(), [&](const std::string& row) {
      return row == "*" || RowOfFeature(row, std::to_string(id));
    });
  };
  // The file held a row of it, or the hand copy put back an older one.
  const auto heldRow = [&](const Journal::FileEvent& event) {
    return names(event.rows) || names(event.back);
  };
  for (Journal::FileEvent& event : journal.fileEvents) {
    if (event.project != project || !heldRow(event)) continue;
    // A person took the file holding its row, or put an older one back.
    if (!event.damage) return true;
    if (event.told < 0) continue;
    // The count read leaves it among the rows told lost.
    Journal::DamageTold& told = journal.damageTold[std::size_t(event.told)];
    if (told.excused + std::size_t(told.taken) < told.rows.size()) {
      ++told.excused;
      return true;
    }
  }
  if (unbackedLeft[form.run] > 0) {
    --unbackedLeft[form.run];
    return true;
  }
  if (LostFromMemory(journal, project, form)) return true;
  if (setAsideLeft[project] > 0) {
    --setAsideLeft[project];
    return true;
  }
  return false;
}

std::string FormText(const Journal::Saved& form) {
  return form.remark.empty() ? "deletion" : "remark " + form.remark;
}

}  // namespace

std::vector<std::string> Judge(const Journal& given, const std::vector<std::string>& log,
                               const std::map<std::string, std::set<std::string>>& heldAtEnd) {
  Journal journal = given;
  std::vector<std::string> findings;
  const std::vector<Arrival> arrivals = Arrivals(log);
  const std::string deletion = std::to_string(kOperationDelete);
  std::map<std::pair<std::string, std::uint32_t>, const Arrival*> lastWord;
  for (const Arrival& arrival : arrivals) lastWord[{arrival.project, arrival.id}] = &arrival;
  std::map<std::size_t, int> unbackedLeft = journal.unbackedAtExit;
  std::map<std::string, int> setAsideLeft = journal.setAside;
  for (const auto& [feature, form] : journal.features) {
    const auto found = lastWord.find(feature);
    const Arrival* word = found == lastWord.end() ? nullptr : found->second;
    const auto says = [&](const std::string& remark) {
      return remark.empty() ? word->operation == deletion
                            : word->operation != deletion && word->remark == remark;
    };
    if (word && (says(form.remark) || (form.changeCut && says(form.cutRemark)))) continue;
    if (ToldNotKept(journal, unbackedLeft, setAsideLeft, feature.first, feature.second, form))
      continue;
    const std::string what = feature.first + " feature " + std::to_string(feature.second) + " " +
                             FormText(form) + " (run " + std::to_string(form.run) + ", step " +
                             form.step + ")";
    if (!word) {
      findings.push_back("lost, untold: " + what + " never reached the server");
    } else {
      findings.push_back("last word wrong, untold: " + what +
                         "; the last record of it to arrive is " + word->Key() + " (log line " +
                         std::to_string(word->line) + ")");
    }
  }
  std::map<std::string, std::vector<const Arrival*>> byRecord;
  for (const Arrival& arrival : arrivals) byRecord[arrival.Key()].push_back(&arrival);
  for (const auto& [key, times] : byRecord) {
    for (std::size_t k = 1; k < times.size(); ++k) {
      const Arrival& before = *times[k - 1];
      const Arrival& again = *times[k];
      const std::string record = again.Record();
      const std::size_t connection = CloseAfter(log, before.line);
      // A cut that found it unconfirmed, or its row still in the backup or
      // the copy (a confirmation whose row's end neither file took).
      const bool cutTookAck =
          std::any_of(journal.cuts.begin(), journal.cuts.end(), [&](const Journal::Cut& cut) {
            if (cut.project != again.project || cut.line >= again.line) return false;
            // A dead battery ends its run where no journal line tells what
            // was unconfirmed: what arrived in that run may have been, or
            // its confirmation may have lived in memory alone.
            if (cut.kind == "power") return cut.from <= before.line && before.line < cut.line;
            // A kill in a run whose rows lived in memory alone took with
            // them the confirmations that came in it.
            if (cut.kind == "kill" && journal.memoryRuns.count(cut.run) &&
                cut.from <= before.line && before.line < cut.line)
              return true;
            // (Files it could not read may have held any row.)
            return (cut.pending.count(record) || Holds(cut.held, record) || cut.held.count("*")) &&
                   CloseAfter(log, cut.line) == connection;
          });
      // A file that held the row: damaged (its rows read again) or put
      // back by hand between the two.
      const bool fileHeldIt = std::any_of(
          journal.fileEvents.begin(), journal.fileEvents.end(),
          [&](const Journal::FileEvent& event) {
            if (event.project != again.project || event.line >= again.line) return false;
            if (event.damage) return Holds(event.rows, record);
            return event.restore && before.line < event.line && Holds(event.back, record);
          });
      if (!cutTookAck && !fileHeldIt)
        findings.push_back("doubled: " + key + " reached the server again (log lines " +
                           std::to_string(before.line) + " and " + std::to_string(again.line) +
                           ") with no cut that found it unconfirmed and no damaged or restored "
                           "file that held its row");
    }
  }
  // A feature whose last edit the crew was told lived in memory alone
  // and was lost: the row of an earlier edit it would have replaced stays,
  // never to be sent (an addition of a feature deleted since), which the
  // crew takes out of the list.
  std::map<std::string, std::set<std::string>> staleIds;  // by project
  for (const auto& [feature, form] : journal.features)
    if (LostFromMemory(journal, feature.first, form) || LostAtAQuestion(journal, form))
      staleIds[feature.first].insert(std::to_string(feature.second));
  // So do the rows a person put back with an older hand copy: the program
  // sends what of them it can, and keeps what can never be sent (an
  // addition of a feature deleted since) for the crew to take out.
  std::map<std::string, std::set<std::string>> putBack;  // by project
  for (const Journal::FileEvent& event : journal.fileEvents)
    if (event.restore) putBack[event.project].insert(event.back.begin(), event.back.end());
  std::map<std::string, int> staleInBackup;           // by project: such rows its backup holds
  std::map<std::string, std::set<std::string>> left;  // by file: the other rows
  for (const auto& [file, rows] : heldAtEnd) {
    const std::string project = ProjectOfFile(file);
    for (const std::string& row : rows)
      if (!staleIds[project].count(IdOf(row)) && !putBack[project].count(row))
        left[file].insert(row);
    if (file.size() > 4 && file.substr(file.size() - 4) == ".bak" &&
        file.find('-', file.find_last_of('/')) == std::string::npos)
      staleInBackup[project] += int(rows.size() - left[file].size());
  }
  for (const auto& [project, count] : journal.unsent)
    if (count != staleInBackup[project])
      findings.push_back("unsent at the end: " + project + "'s list of unsent records holds " +
                         std::to_string(count));
  for (const auto& [file, rows] : left)
    if (!rows.empty())
      findings.push_back("held at the end: " + file + " still holds" + Joined(rows));
  findings.insert(findings.end(), journal.untrueCounts.begin(), journal.untrueCounts.end());
  return findings;
}

}  // namespace program_test
