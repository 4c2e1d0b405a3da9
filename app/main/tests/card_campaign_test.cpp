// The program on a card that fails under it while a crew works, as a field
// crew and a hostile card would have it: a seeded script of the crew's
// actions (save, edit and delete features, the link down and up, waiting
// for the server's confirmations, opening the other project, the exit and
// a dead battery's kill -9, the start again) and of the card's events, at
// the opening and under the running program (the backup read-only,
// failing with EIO, full or with a page damaged; the folder of the copies
// read-only or full; the card sound again) and between two runs (a page of
// a backup damaged, a backup deleted, put back from a person's hand copy;
// the project folder moved away and back; the program folder and its data
// root reached under another path). Each run is a child process (this
// test program started again to run only the child below) against the
// data-server simulator; the script ends with the crew opening every
// project online, under each path it used, until the server confirmed
// all.
//
// What the server must have is kept simple: the campaign's journal lists,
// in order, what the children saved (the features each layer holds after
// each edit: id and remark, or deleted), the messages the crew read, the
// cuts (exit, kill, another project opened) with the records then still
// unconfirmed, the card and file events with the rows the file held, and
// the copies kept after each run; the server's log lists what arrived.
// Then:
// - every feature's last form (its remark, or its deletion) reached the
//   server, unless the crew was told it was not kept, with a count that
//   covers it: the damaged backup's message ("...读出的N条记录...") for the
//   rows the file held beyond those N, the exit's question ("N条数据尚未备份")
//   for N records of that run, or the record's own "暂未备份" at its save
//   in a run a kill ended, the word of a copy set aside ("...副本中N条...")
//   for N records of its project; or a person deleted or replaced the
//   backup that held its row;
// - a record (the same id, operation, time and remark) reaches the server
//   once. Again only when a cut in the connection it came on found it still
//   unconfirmed (the kill, the exit or the opening of another project took
//   its acknowledgement), when a backup of its project was put back by hand
//   in between, or was damaged before it came again.
// The seed is printed; OMBRIX_CARD_SEED runs one seed, OMBRIX_CARD_SEEDS
// ("N" or "first-last") runs many.

#include <QTest>
#include <chrono>
#include <iostream>
#include <map>
#include <random>
#include <regex>
#include <set>
#include <sstream>

#include "card_faults.h"
#include "data_server.h"
#include "geo_path.h"
#include "geo_utf8.h"
#include "self_child.h"
#include "server_fixture.h"
#include "stores/backup_copy_file.h"
#include "ui/message_box.h"
#include "upload_project.h"

namespace program_test {
namespace {

namespace fs = std::filesystem;

// What a crew or a card does, one step of the script.
enum class Act {
  // The crew, in a child.
  kStart,     // the program started, logging in
  kOpen,      // a project opened
  kSave,      // a new feature
  kEdit,      // a feature's remark and line changed
  kDelete,    // a feature deleted
  kLinkDown,  // logged out: nothing goes to the server
  kLinkUp,    // logged in again
  kConfirm,   // waiting while the server confirms what waits
  kExit,      // the program's exit, its questions answered yes
  kKill,      // the battery dies: kill -9
  // The card, under the program of a child (or at its opening).
  kBackupReadOnly,
  kBackupFailing,
  kBackupFull,
  kCopiesReadOnly,
  kCopiesFull,
  kCardSound,
  kDamageBackup,
  // Between two runs: the card out of the handheld, a person at its files.
  kOtherRoot,      // the program folder, and its data root, reached under another path
  kOwnRoot,        // under its own path again
  kMoveAway,       // the project's folder moved out of the projects
  kMoveBack,       // and back
  kDamageAtRest,   // a page of the backup damaged
  kDeleteBackup,   // the backup deleted by hand
  kKeepBackup,     // a person's copy of the backup
  kRestoreBackup,  // the backup replaced by that copy
};

struct ActRow {
  Act act;
  const char* name;
};
const ActRow kActs[] = {
    {Act::kStart, "start"},
    {Act::kOpen, "open"},
    {Act::kSave, "save"},
    {Act::kEdit, "edit"},
    {Act::kDelete, "delete"},
    {Act::kLinkDown, "link down"},
    {Act::kLinkUp, "link up"},
    {Act::kConfirm, "wait for the server"},
    {Act::kExit, "exit"},
    {Act::kKill, "kill -9"},
    {Act::kBackupReadOnly, "backup read-only"},
    {Act::kBackupFailing, "backup failing (EIO)"},
    {Act::kBackupFull, "the project's card full"},
    {Act::kCopiesReadOnly, "copies folder read-only"},
    {Act::kCopiesFull, "copies folder full"},
    {Act::kCardSound, "card sound"},
    {Act::kDamageBackup, "backup page damaged under the program"},
    {Act::kOtherRoot, "program folder under another path"},
    {Act::kOwnRoot, "program folder under its own path"},
    {Act::kMoveAway, "project moved away"},
    {Act::kMoveBack, "project moved back"},
    {Act::kDamageAtRest, "backup page damaged"},
    {Act::kDeleteBackup, "backup deleted by hand"},
    {Act::kKeepBackup, "backup copied by hand"},
    {Act::kRestoreBackup, "backup replaced by the hand copy"},
};

bool ByParent(Act act) { return act >= Act::kOtherRoot; }

struct Step {
  Act act;
  int project = 0;  // 1 or 2, where it matters
  int arg = 0;      // the feature (by place), the page, or the seconds of a wait
};

std::string StepText(const Step& step) {
  std::string text;
  for (const ActRow& row : kActs)
    if (row.act == step.act) text = row.name;
  if (step.project) text += " P" + std::to_string(step.project);
  if (step.act == Act::kDamageBackup || step.act == Act::kDamageAtRest)
    text += " (page " + std::to_string(step.arg) + " of the file's, wrapped)";
  return text;
}

// The script of a seed: runs of the crew, each from a start to an exit or
// a kill, with the card's events in them and the file events between them;
// then the crew's last runs, the card sound, every project back in place
// and opened online under each path used, until the server confirmed all.
std::vector<Step> MakeScript(std::uint32_t seed) {
  std::mt19937 random(seed);
  const auto chance = [&](double p) { return std::uniform_real_distribution<>(0, 1)(random) < p; };
  const auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
  constexpr Act kBackupRules[] = {Act::kBackupReadOnly, Act::kBackupFailing, Act::kBackupFull};
  constexpr Act kCopiesRules[] = {Act::kCopiesReadOnly, Act::kCopiesFull};
  std::vector<Step> steps;
  bool otherRoot = false, usedOtherRoot = false, away = false, kept = false;
  std::vector<Step> card;  // the card's rules in force, in their order
  const int runs = 4 + pick(3);
  for (int run = 0; run < runs; ++run) {
    if (run > 0) {
      if (chance(0.35)) {
        otherRoot = !otherRoot;
        usedOtherRoot |= otherRoot;
        steps.push_back({otherRoot ? Act::kOtherRoot : Act::kOwnRoot});
      }
      if (away ? chance(0.5) : chance(0.12)) {
        away = !away;
        steps.push_back({away ? Act::kMoveAway : Act::kMoveBack, 1});
      }
      if (!away && !kept && chance(0.2)) {
        kept = true;
        steps.push_back({Act::kKeepBackup, 1});
      } else if (!away && kept && chance(0.25)) {
        kept = false;
        steps.push_back({Act::kRestoreBackup, 1});
      }
      const int any = away ? 2 : 1 + pick(2);
      if (chance(0.08)) steps.push_back({Act::kDamageAtRest, any, 1 + pick(8)});
      if (chance(0.2)) steps.push_back({Act::kDeleteBackup, any});
    }
    int project = away || chance(0.25) ? 2 : 1;
    steps.push_back({Act::kStart});
    // What the card did stays with it, unless the crew mended it between
    // the runs.
    if (chance(0.4)) card.clear();
    if (chance(0.45)) card.push_back({kBackupRules[pick(3)], project});
    if (chance(0.3)) card.push_back({kCopiesRules[pick(2)]});
    steps.insert(steps.end(), card.begin(), card.end());
    steps.push_back({Act::kOpen, project});
    bool loggedIn = true;
    for (int k = 4 + pick(6); k > 0; --k) {
      const double draw = std::uniform_real_distribution<>(0, 1)(random);
      if (draw < 0.36) {
        steps.push_back({Act::kSave, project});
      } else if (draw < 0.48) {
        steps.push_back({Act::kEdit, project, pick(1000)});
      } else if (draw < 0.54) {
        steps.push_back({Act::kDelete, project, pick(1000)});
      } else if (draw < 0.66) {
        loggedIn = !loggedIn;
        steps.push_back({loggedIn ? Act::kLinkUp : Act::kLinkDown});
      } else if (draw < 0.74) {
        steps.push_back({Act::kConfirm, 0, 10});
      } else if (draw < 0.78 && !away) {
        project = 3 - project;
        steps.push_back({Act::kOpen, project});
      } else {
        const int event = pick(8);
        if (event < 3) {
          card.push_back({kBackupRules[pick(3)], project});
          steps.push_back(card.back());
        } else if (event < 5) {
          card.push_back({kCopiesRules[pick(2)]});
          steps.push_back(card.back());
        } else if (event < 7) {
          card.clear();
          steps.push_back({Act::kCardSound});
        } else {
          steps.push_back({Act::kDamageBackup, project, 1 + pick(8)});
        }
      }
    }
    steps.push_back({chance(0.6) ? Act::kExit : Act::kKill});
  }
  if (away) steps.push_back({Act::kMoveBack, 1});
  const auto lastRun = [&] {
    for (const Step& step : {Step{Act::kStart}, Step{Act::kOpen, 2}, Step{Act::kConfirm, 0, 30},
                             Step{Act::kOpen, 1}, Step{Act::kConfirm, 0, 30}, Step{Act::kExit}})
      steps.push_back(step);
  };
  // Under its own path, under the other one if it was used, and under its
  // own again.
  if (otherRoot) steps.push_back({Act::kOwnRoot});
  lastRun();
  if (usedOtherRoot) {
    steps.push_back({Act::kOtherRoot});
    lastRun();
    steps.push_back({Act::kOwnRoot});
    lastRun();
  }
  return steps;
}

// The index of the step that ends the run starting at `start`.
std::size_t RunEnd(const std::vector<Step>& steps, std::size_t start) {
  std::size_t end = start;
  while (end < steps.size() && steps[end].act != Act::kExit && steps[end].act != Act::kKill) ++end;
  return end;
}

std::vector<std::string> Words(const std::string& line) {
  std::vector<std::string> words;
  std::istringstream in(line);
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

std::string ProjectName(int project) { return "P" + std::to_string(project); }

// The rows of the records a backup (or copy) holds, as id:operation:time;
// none when there is no file, "*" (any record) when it cannot be read. The
// tool reads a copy of the file, whose journal it would otherwise roll
// back.
std::set<std::string> HeldRows(const fs::path& file) {
  std::set<std::string> rows;
  const ombrix_test::TempFolder folder;
  const fs::path copy = fs::path(folder.path()) / "copy.bak";
  std::error_code error, noJournal;
  if (!fs::exists(file, error)) return rows;
  fs::copy_file(file, copy, error);
  fs::copy_file(file.string() + "-journal", copy.string() + "-journal", noJournal);
  const ombrix_test::ProgramRun run = ombrix_test::RunProgram(
      {"sqlite3", copy.string(), "select geoid||':'||distype||':'||gpstime from BACKUP_GATHER"});
  if (error || run.status != 0 || !run.errors.empty()) return {"*"};
  std::stringstream in(run.output);
  for (std::string row; std::getline(in, row);)
    if (!row.empty()) rows.insert(row);
  return rows;
}

// Damages a page of the SQLite file, the one `choice` names among its
// pages (wrapping round); the page, 0 when the file is not there.
unsigned DamageSomePage(const fs::path& file, int choice) {
  std::ifstream in(file, std::ios::binary);
  unsigned char header[18] = {};
  if (!in.read(reinterpret_cast<char*>(header), sizeof header)) return 0;
  const unsigned size = header[16] << 8 | header[17];
  const std::uintmax_t pageSize = size == 1 ? 65536 : size;
  std::error_code error;
  const std::uintmax_t pages = pageSize ? fs::file_size(file, error) / pageSize : 0;
  if (error || pages == 0) return 0;
  const unsigned page = unsigned((choice - 1) % pages) + 1;
  return CardFaults_DamagePage(file.c_str(), page) ? page : 0;
}

std::size_t LogLineCount(const std::string& logFile) { return ReadLines(logFile).size(); }

const char* const kPortVariable = "CARD_CAMPAIGN_PORT";
const char* const kFolderVariable = "CARD_CAMPAIGN_PROGRAM_DIR";
const char* const kLogVariable = "CARD_CAMPAIGN_SERVER_LOG";
const char* const kSeedVariable = "CARD_CAMPAIGN_SEED";
const char* const kFromVariable = "CARD_CAMPAIGN_FROM";
constexpr const char* kJournalFile = "card-campaign.txt";
// What a run takes at most; only a broken program takes that long.
constexpr auto kRunLimit = std::chrono::seconds(150);

// ---- The child: one run of the script. ----

class CampaignRun {
 public:
  CampaignRun(CKel_MapperApp& app, fs::path journal, std::string logFile)
      : m_app(app), m_journal(std::move(journal)), m_logFile(std::move(logFile)) {}

  void Report(const std::string& line) {
    std::ofstream(m_journal, std::ios::app) << line << "\n";
    std::cout << line << std::endl;
  }
  // The messages shown since the last report, one line each.
  void ReportMessages() {
    for (const Geo_MessageBoxRecord& box : ShownMessageBoxes()) {
      std::string text = Geo_ToUTF8(Geo_string(box.text.c_str()));
      std::replace(text.begin(), text.end(), '\n', ' ');
      Report("told " + text);
    }
    ClearMessageBoxScript();
  }

  // Makes step `index`; false when the child cannot go on.
  bool Make(const Step& step, std::size_t index) {
    Report("step " + std::to_string(index) + " " + StepText(step));
    switch (step.act) {
      case Act::kStart:
        m_frame = StartChildProgram(m_app, std::getenv(kFolderVariable));
        if (!m_frame || !LogInToServer(*m_frame, std::atoi(std::getenv(kPortVariable))))
          return false;
        return Eventually([&] { return m_frame->GetServerLink().isLog(); });
      case Act::kOpen:
        return Open(step.project);
      case Act::kSave:
        Save(index);
        return true;
      case Act::kEdit:
      case Act::kDelete:
        Change(step, index);
        return true;
      case Act::kLinkDown:
        m_frame->GetServerLink().setLog(false);
        return true;
      case Act::kLinkUp:
        m_frame->GetServerLink().setLog(true);
        m_frame->GetUploadQueue().OnLoggedIn();
        return true;
      case Act::kConfirm:
        AwaitConfirmations(step.arg);
        return true;
      case Act::kExit:
        Cut("exit");
        ClearMessageBoxScript();
        m_app.OnAppExit();
        m_frame = nullptr;
        return m_app.GetMainWnd() == nullptr;
      case Act::kKill:
        Cut("kill");
        kill(getpid(), SIGKILL);
        return false;
      case Act::kBackupReadOnly:
        CardFaults_SetReadOnly(Backup(step.project).c_str());
        m_backupsRuled.insert(step.project);
        return true;
      case Act::kBackupFailing:
        CardFaults_SetFailing(Backup(step.project).c_str());
        m_backupsRuled.insert(step.project);
        return true;
      case Act::kBackupFull:
        // The card of the project: a backup file alone has room in its
        // pages, but its journal, as the layer's files, must grow.
        CardFaults_SetFreeSpace(Backup(step.project).parent_path().c_str(), 0);
        m_backupsRuled.insert(step.project);
        return true;
      case Act::kCopiesReadOnly:
        CardFaults_SetReadOnly(CopiesFolder().c_str());
        m_copiesRuled = true;
        return true;
      case Act::kCopiesFull:
        CardFaults_SetFreeSpace(CopiesFolder().c_str(), 0);
        m_copiesRuled = true;
        return true;
      case Act::kCardSound:
        CardFaults_Clear();
        m_backupsRuled.clear();
        m_copiesRuled = false;
        return true;
      case Act::kDamageBackup:
        Damage(step);
        return true;
      default:
        return false;
    }
  }

 private:
  fs::path Backup(int project) const {
    Geo_string projects;
    m_frame->GetView()->GetWorkspaceMgr()->GetProjectsFolder(projects);
    return fs::path(projects.toWString()) / ProjectName(project) / (ProjectName(project) + ".bak");
  }
  static fs::path CopiesFolder() {
    const fs::path copies = Geo_PathToNative(BackupCopiesFolder());
    std::error_code error;
    fs::create_directories(copies, error);
    return copies;
  }

  bool Open(int project) {
    // The acknowledgements still due for the project open before find
    // none to end.
    if (m_project) Cut("open");
    std::vector<Geo_string> errors;
    // As the crew opens it: the view asks first while rows of the project
    // open before wait in memory alone (the box answered yes).
    if (!m_frame->GetView()->OpenProject(Geo_FromUTF8(ProjectName(project)), errors)) return false;
    m_project = project;
    return true;
  }

  // The features of the open project's layer, by id: their remarks.
  std::map<std::uint32_t, std::string> Held() {
    std::map<std::uint32_t, std::string> held;
    const auto lines = ReadUploadLines(*m_frame->GetView()->GetWorkspaceMgr());
    for (const HeldUploadLine& line : lines ? lines->lines : std::vector<HeldUploadLine>{})
      held[std::uint32_t(line.id)] = line.remark;
    return held;
  }

  // What the layer holds after an edit is what was saved, whatever the
  // edit answered.
  void Save(std::size_t index) {
    const std::string remark = "s" + std::to_string(index);
    const std::uint32_t id = SaveUploadLine(*m_frame, remark, double(index));
    const auto held = Held();
    const auto found = held.find(id);
    if (id != 0 && found != held.end() && found->second == remark) {
      Report("saved " + ProjectName(m_project) + " " + std::to_string(id) + " " + remark);
    } else {
      Report("refused");
    }
  }
  void Change(const Step& step, std::size_t index) {
    const auto before = Held();
    if (before.empty()) return;
    const std::uint32_t id = std::next(before.begin(), step.arg % before.size())->first;
    const std::string remark = "e" + std::to_string(index);
    if (step.act == Act::kEdit) {
      ModifyUploadLine(*m_frame, id, remark, double(index));
    } else {
      DeleteUploadLine(*m_frame, id);
    }
    const auto after = Held();
    const auto found = after.find(id);
    if (found == after.end()) {
      Report("deleted " + ProjectName(m_project) + " " + std::to_string(id));
    } else if (found->second == remark) {
      Report("saved " + ProjectName(m_project) + " " + std::to_string(id) + " " + remark);
    } else {
      Report("refused");
    }
  }

  void AwaitConfirmations(int seconds) {
    if (!m_frame->GetServerLink().isLog()) return;
    const CDataBackupSender& queue = m_frame->GetUploadQueue();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!queue.Pending().empty() && std::chrono::steady_clock::now() < deadline)
      QTest::qWait(20);
    Report("waiting " + std::to_string(queue.Pending().size()));
  }

  // Where the server's log is and the records still unconfirmed when the
  // program ends: an acknowledgement on its way is lost with it. So is one
  // that neither the backup nor the folder of its copies would keep, which
  // lived in memory alone: the rows those files hold then.
  void Cut(const std::string& kind) {
    std::string line = "cut " + kind + " " + std::to_string(LogLineCount(m_logFile)) + " " +
                       ProjectName(m_project);
    for (const auto& [dataId, entry] : m_frame->GetUploadQueue().Pending()) {
      // layer_featureId_operation_time
      std::string id = Geo_ToUTF8(dataId);
      id = id.substr(id.find('_') + 1);
      std::replace(id.begin(), id.end(), '_', ':');
      line += " " + id;
    }
    if (m_copiesRuled && m_backupsRuled.count(m_project)) {
      const fs::path backup = Backup(m_project);
      const fs::path copy = Geo_PathToNative(BackupCopyPath(Geo_PathFromNative(backup.string())));
      for (const fs::path& file : {backup, copy})
        for (const std::string& row : HeldRows(file)) line += " " + row;
    }
    Report(line);
  }

  void Damage(const Step& step) {
    const fs::path backup = Backup(step.project);
    const std::set<std::string> rows = HeldRows(backup);
    const std::size_t at = LogLineCount(m_logFile);
    const unsigned page = DamageSomePage(backup, step.arg);
    std::string line = "damage " + ProjectName(step.project) + " " + std::to_string(page) + " " +
                       std::to_string(at);
    for (const std::string& row : rows) line += " " + row;
    Report(line);
  }

  CKel_MapperApp& m_app;
  const fs::path m_journal;
  const std::string m_logFile;
  CMainFrame* m_frame = nullptr;
  int m_project = 0;
  std::set<int> m_backupsRuled;  // projects whose backup refuses writes
  bool m_copiesRuled = false;    // the folder of the copies refuses them
};

bool StartedByCampaign() {
  for (const char* variable :
       {kPortVariable, kFolderVariable, kLogVariable, kSeedVariable, kFromVariable})
    if (!std::getenv(variable)) return false;
  return true;
}

TEST(CardCampaignChild, MakesItsRunOfTheScript) {
  if (!StartedByCampaign()) GTEST_SKIP() << "started by CardCampaign only";
  const std::vector<Step> steps = MakeScript(std::uint32_t(std::stoul(std::getenv(kSeedVariable))));
  const std::size_t from = std::stoul(std::getenv(kFromVariable));
  CKel_MapperApp app;
  CampaignRun run(app, fs::path(std::getenv(kFolderVariable)) / kJournalFile,
                  std::getenv(kLogVariable));
  run.Report("run " + std::to_string(from));
  for (std::size_t index = from; index <= RunEnd(steps, from); ++index) {
    ASSERT_TRUE(run.Make(steps[index], index)) << StepText(steps[index]);
    run.ReportMessages();
    // The server pump and the sender's answers between two steps.
    QTest::qWait(10);
  }
  run.Report("ended");
}

// ---- The parent: the runs, the file events between them, and the oracle. ----

// A record the server took whole.
struct Arrival {
  std::string project;
  std::uint32_t id;
  std::string operation;
  std::string time;
  std::string remark;
  std::size_t line;  // in the server's log
  std::string Key() const {
    return project + " " + std::to_string(id) + ":" + operation + ":" + time + " " + remark;
  }
};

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

// What the journal says happened, read in its order.
struct Journal {
  struct Saved {
    std::string remark;  // empty: deleted
    std::size_t run = 0;
    std::string step;           // the step that made this form
    bool toldUnbacked = false;  // "暂未备份" at that step
  };
  std::map<std::pair<std::string, std::uint32_t>, Saved> features;  // by project and id
  // An event that leaves rows out of the program's reach or brings old
  // ones back: a damage (told: the damaged file's message, with the count
  // it names) or a person's deletion or hand restore.
  struct FileEvent {
    std::string project;
    std::size_t line;  // where the server's log was
    std::set<std::string> rows;
    bool damage;
    bool restore;
    int told = -1;  // a damage: the message that told of it (damageTold), -1: none
  };
  std::vector<FileEvent> fileEvents;
  // A damaged backup's message: the damages since the file was last
  // judged, the rows they held, and the records the crew read were taken.
  struct DamageTold {
    std::set<std::string> rows;
    int taken = 0;
    std::size_t excused = 0;  // records lost that the message covers
  };
  std::vector<DamageTold> damageTold;
  struct Cut {
    std::string project;
    std::size_t line;
    std::set<std::string> pending;  // id:operation:time
  };
  std::vector<Cut> cuts;
  std::map<std::size_t, int> unbackedAtExit;  // by run: the count the exit's question named
  // By project: the records a copy set aside held, as the crew read (a
  // copy whose backup is gone or is another file now is never taken).
  std::map<std::string, int> setAside;
  std::set<std::size_t> killedRuns;
};

Journal ReadJournal(const std::vector<std::string>& lines) {
  static const std::regex damaged(
      R"(^备份数据库已损坏，已另存为.*/(P[12])/P[12]\.bak\.damaged\d*，.*读出的(\d+)条记录)");
  static const std::regex unbacked(R"(^(\d+)条数据尚未备份)");
  static const std::regex rowRefused("暂未备份");
  static const std::regex copySetAside(
      R"(^工程(P[12])（.*）的备份数据库已不是其副本所属的那一个，副本中(\d+)条)");
  Journal journal;
  std::size_t run = 0;
  std::string step;
  Journal::Saved* last = nullptr;  // the form the last step made
  for (const std::string& line : lines) {
    const std::vector<std::string> words = Words(line);
    if (words.empty()) continue;
    if (words[0] == "run") {
      ++run;
    } else if (words[0] == "step") {
      step = line.substr(5);
      last = nullptr;
    } else if (words[0] == "saved" || words[0] == "deleted") {
      Journal::Saved& form = journal.features[{words[1], std::uint32_t(std::stoul(words[2]))}];
      form = {words[0] == "saved" ? words[3] : "", run, step, false};
      last = &form;
    } else if (words[0] == "cut") {
      Journal::Cut cut{words[3], std::stoul(words[2]), {}};
      cut.pending.insert(words.begin() + 4, words.end());
      journal.cuts.push_back(cut);
      if (words[1] == "kill") journal.killedRuns.insert(run);
    } else if (words[0] == "damage" || words[0] == "hand") {
      const bool damage = words[0] == "damage";
      if (damage && words[2] == "0") continue;  // no file to damage
      Journal::FileEvent event{
          words[1], std::stoul(words[3]), {}, damage, !damage && words[2] == "restore"};
      event.rows.insert(words.begin() + 4, words.end());
      // A file damaged again: the first damage's rows are those it held.
      if (damage) event.rows.erase("*");
      journal.fileEvents.push_back(event);
    } else if (words[0] == "told") {
      const std::string text = line.substr(5);
      std::smatch match;
      if (std::regex_search(text, match, damaged)) {
        Journal::DamageTold told{{}, std::stoi(match[2])};
        for (Journal::FileEvent& event : journal.fileEvents)
          if (event.damage && event.told < 0 && event.project == match[1]) {
            event.told = int(journal.damageTold.size());
            told.rows.insert(event.rows.begin(), event.rows.end());
          }
        journal.damageTold.push_back(told);
      } else if (std::regex_search(text, match, unbacked)) {
        journal.unbackedAtExit[run] += std::stoi(match[1]);
      } else if (std::regex_search(text, match, copySetAside)) {
        journal.setAside[match[1]] += std::stoi(match[2]);
      } else if (last && std::regex_search(text, rowRefused)) {
        last->toldUnbacked = true;
      }
    }
  }
  return journal;
}

// The first line at or after `line` where a connection closed: a record
// on its way at a cut was logged before it.
std::size_t CloseAfter(const std::vector<std::string>& log, std::size_t line) {
  for (; line < log.size(); ++line)
    if (ombrix_test::JsonField(log[line], "event") == "close") return line;
  return log.size();
}

// The oracle's findings, one line each; none when the run kept every record.
std::vector<std::string> Judge(const Journal& given, const std::vector<std::string>& log) {
  Journal journal = given;
  std::vector<std::string> findings;
  const std::vector<Arrival> arrivals = Arrivals(log);
  const std::string deletion = std::to_string(kOperationDelete);
  std::map<std::size_t, int> unbackedLeft = journal.unbackedAtExit;
  std::map<std::string, int> setAsideLeft = journal.setAside;
  for (const auto& entry : journal.features) {
    const std::string project = entry.first.first;
    const std::uint32_t id = entry.first.second;
    const Journal::Saved& form = entry.second;
    const bool arrived = std::any_of(arrivals.begin(), arrivals.end(), [&](const Arrival& a) {
      return a.project == project && a.id == id &&
             (form.remark.empty() ? a.operation == deletion
                                  : a.operation != deletion && a.remark == form.remark);
    });
    if (arrived) continue;
    const auto heldRow = [&](const Journal::FileEvent& event) {
      return std::any_of(event.rows.begin(), event.rows.end(), [&](const std::string& row) {
        return row == "*" || row.substr(0, row.find(':')) == std::to_string(id);
      });
    };
    bool excused = false;
    for (Journal::FileEvent& event : journal.fileEvents) {
      if (event.project != project || !heldRow(event)) continue;
      if (!event.damage) {
        excused = true;  // a person took the file holding its row
      } else if (event.told >= 0) {
        // The count read leaves it among the rows told lost.
        Journal::DamageTold& told = journal.damageTold[std::size_t(event.told)];
        excused = told.excused + std::size_t(told.taken) < told.rows.size();
        told.excused += excused;
      }
      if (excused) break;
    }
    if (!excused && unbackedLeft[form.run] > 0) {
      --unbackedLeft[form.run];
      excused = true;
    }
    if (!excused && form.toldUnbacked && journal.killedRuns.count(form.run)) excused = true;
    if (!excused && setAsideLeft[project] > 0) {
      --setAsideLeft[project];
      excused = true;
    }
    if (!excused)
      findings.push_back("lost, untold: " + project + " feature " + std::to_string(id) + " " +
                         (form.remark.empty() ? "deletion" : "remark " + form.remark) + " (run " +
                         std::to_string(form.run) + ", step " + form.step +
                         ") never reached the server");
  }
  std::map<std::string, std::vector<const Arrival*>> byRecord;
  for (const Arrival& arrival : arrivals) byRecord[arrival.Key()].push_back(&arrival);
  for (const auto& [key, times] : byRecord) {
    for (std::size_t k = 1; k < times.size(); ++k) {
      const Arrival& before = *times[k - 1];
      const Arrival& again = *times[k];
      const std::string record =
          std::to_string(again.id) + ":" + again.operation + ":" + again.time;
      // A cut in the connection the record came on before, which found it
      // still unconfirmed: an exit, a kill, the opening of another project.
      const std::size_t connection = CloseAfter(log, before.line);
      const bool cutTookAck =
          std::any_of(journal.cuts.begin(), journal.cuts.end(), [&](const Journal::Cut& cut) {
            return cut.project == again.project && cut.pending.count(record) &&
                   CloseAfter(log, cut.line) == connection && cut.line < again.line;
          });
      // A hand restore between the two brings the old row back; a damage
      // before the second may have taken the row of its confirmation, or
      // left that row to wait in memory for a card that never took it.
      const bool fileBetween =
          std::any_of(journal.fileEvents.begin(), journal.fileEvents.end(),
                      [&](const Journal::FileEvent& event) {
                        return event.project == again.project && event.line < again.line &&
                               (event.damage || (event.restore && before.line < event.line));
                      });
      if (!cutTookAck && !fileBetween)
        findings.push_back("doubled: " + key + " reached the server again (log lines " +
                           std::to_string(before.line) + " and " + std::to_string(again.line) +
                           ") with no cut taking its acknowledgement, no damage and no hand "
                           "restore between");
    }
  }
  return findings;
}

class CardCampaign : public ServerTest {
 protected:
  void TearDown() override {
    CardFaults_Clear();
    ServerTest::TearDown();
  }
  // Runs the campaign of `seed`; its findings, or why it could not run.
  std::vector<std::string> RunCampaign(std::uint32_t seed);
  // Runs each seed, failing with its findings and its script.
  void RunSeeds(const std::vector<std::uint32_t>& seeds);

  // A line of the campaign's journal, between two runs.
  void Note(const std::string& line) {
    std::ofstream(Path(kJournalFile), std::ios::app) << line << "\n";
  }
};

std::vector<std::string> CardCampaign::RunCampaign(std::uint32_t seed) {
  for (const fs::directory_entry& entry : fs::directory_iterator(folder.path()))
    fs::remove_all(entry.path());
  fs::create_symlink(fs::path(OMBRIX_BIN_DIR) / "libmsgcodec_ce.so", Path("libmsgcodec_ce.so"));
  for (const char* library : {"libcarto_ce.so", "libresource.so"})
    fs::create_symlink(fs::path(OMBRIX_BIN_DIR) / library, Path(library));
  WriteWorkingMode(1);
  fs::path projects;
  {
    CMainFrame& frame = Start();
    if (OpenLineProject(frame, L"P2").empty()) return {"P2 not made"};
    const fs::path backup = OpenLineProject(frame, L"P1");
    if (backup.empty()) return {"P1 not made"};
    projects = backup.parent_path().parent_path();
    Stop();
  }
  // The same program folder under another path.
  const ombrix_test::TempFolder elsewhere;
  const fs::path otherPath = fs::path(elsewhere.path()) / "card";
  fs::create_directory_symlink(folder.path(), otherPath);

  const DataServer server;
  const ChildLog childLog{Path("child.log")};
  setenv(kPortVariable, std::to_string(server.port()).c_str(), 1);
  setenv(kLogVariable, server.logFile().c_str(), 1);
  setenv(kSeedVariable, std::to_string(seed).c_str(), 1);
  setenv("OMBRIX_FRAME_TICK_MS", "5", 1);
  const std::vector<Step> steps = MakeScript(seed);
  const fs::path handCopy = Path("hand-copy.bak");
  bool otherRoot = false;
  std::vector<std::string> findings;
  for (std::size_t index = 0; index < steps.size() && findings.empty(); ++index) {
    const Step& step = steps[index];
    if (!ByParent(step.act)) {
      setenv(kFromVariable, std::to_string(index).c_str(), 1);
      setenv(kFolderVariable, (otherRoot ? otherPath : fs::path(folder.path())).c_str(), 1);
      const std::size_t end = RunEnd(steps, index);
      std::error_code error;
      const pid_t pid = StartSelfChild("CardCampaignChild.MakesItsRunOfTheScript", childLog.log);
      ChildRun child(pid, kRunLimit);
      child.Await([] { return false; });
      const bool ended = steps[end].act == Act::kKill
                             ? child.Killed()
                             : child.EndedByItself() && WEXITSTATUS(child.Status()) == 0;
      if (!ended)
        findings.push_back("the run of steps " + std::to_string(index) + " to " +
                           std::to_string(end) + " did not end as its script does, status " +
                           std::to_string(child.Status()));
      // Its connection closed: what it sent is in the log.
      server.waitLog([](const std::vector<std::string>& lines) {
        int open = 0;
        for (const std::string& line : lines) {
          const std::string event = ombrix_test::JsonField(line, "event");
          open += (event == "connect") - (event == "close");
        }
        return open == 0;
      });
      std::string copies = "copies";
      for (const fs::directory_entry& entry : fs::directory_iterator(Path("BackupCopies"), error))
        copies += " " + entry.path().filename().string();
      Note(copies);
      index = end;
      continue;
    }
    const fs::path project = projects / ProjectName(step.project);
    const fs::path backup = project / (ProjectName(step.project) + ".bak");
    const fs::path away = Path("away-" + ProjectName(step.project));
    const std::string at = std::to_string(server.logLines().size());
    std::error_code error;
    Note("step " + std::to_string(index) + " " + StepText(step));
    switch (step.act) {
      case Act::kOtherRoot:
      case Act::kOwnRoot:
        otherRoot = step.act == Act::kOtherRoot;
        break;
      case Act::kMoveAway:
        fs::rename(project, away, error);
        break;
      case Act::kMoveBack:
        fs::rename(away, project, error);
        break;
      case Act::kDamageAtRest: {
        std::string line;
        for (const std::string& row : HeldRows(backup)) line += " " + row;
        Note("damage " + ProjectName(step.project) + " " +
             std::to_string(DamageSomePage(backup, step.arg)) + " " + at + line);
        break;
      }
      case Act::kDeleteBackup:
      case Act::kRestoreBackup: {
        if (step.act == Act::kRestoreBackup && !fs::exists(handCopy)) break;
        std::string line;
        for (const std::string& row : HeldRows(backup)) line += " " + row;
        fs::remove(backup.string() + "-journal", error);
        if (step.act == Act::kDeleteBackup) {
          fs::remove(backup, error);
        } else {
          fs::copy_file(handCopy, backup, fs::copy_options::overwrite_existing, error);
        }
        Note(std::string("hand ") + ProjectName(step.project) + " " +
             (step.act == Act::kDeleteBackup ? "delete " : "restore ") + at + line);
        break;
      }
      case Act::kKeepBackup:
        fs::copy_file(backup, handCopy, fs::copy_options::overwrite_existing, error);
        break;
      default:
        break;
    }
  }
  const std::vector<std::string> journal = ReadLines(Path(kJournalFile));
  if (findings.empty()) findings = Judge(ReadJournal(journal), server.logLines());
  for (const char* variable : {kPortVariable, kFolderVariable, kLogVariable, kSeedVariable,
                               kFromVariable, "OMBRIX_FRAME_TICK_MS"})
    unsetenv(variable);
  // The journal is printed whatever the finding: ctest shows it only when
  // the test fails.
  {
    std::cout << "the campaign's journal:\n";
    for (const std::string& line : journal) std::cout << "  " << line << "\n";
    std::cout << "the records the server took (project id:operation:time remark, log line):\n";
    for (const Arrival& arrival : Arrivals(server.logLines()))
      std::cout << "  " << arrival.Key() << ", " << arrival.line << "\n";
  }
  if (!findings.empty()) {
    std::string script = "the script of seed " + std::to_string(seed) + ":";
    for (std::size_t index = 0; index < steps.size(); ++index)
      script += "\n  " + std::to_string(index) + " " + StepText(steps[index]);
    findings.push_back(script);
  }
  return findings;
}

void CardCampaign::RunSeeds(const std::vector<std::uint32_t>& seeds) {
  for (const std::uint32_t seed : seeds) {
    const auto started = std::chrono::steady_clock::now();
    std::cout << "card campaign seed " << seed << " (OMBRIX_CARD_SEED)" << std::endl;
    const std::vector<std::string> findings = RunCampaign(seed);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::cout << "card campaign seed " << seed << ": " << seconds << " s" << std::endl;
    if (findings.empty()) continue;
    std::string text = "card campaign seed " + std::to_string(seed) +
                       " (OMBRIX_CARD_SEED=" + std::to_string(seed) + "):";
    for (const std::string& finding : findings) text += "\n" + finding;
    ADD_FAILURE() << text;
  }
}

// The seeds of the environment: OMBRIX_CARD_SEED one seed, OMBRIX_CARD_SEEDS
// "N" (seeds 1 to N) or "first-last".
TEST_F(CardCampaign, SeedsOfTheEnvironmentKeepEveryRecord) {
  std::vector<std::uint32_t> seeds;
  if (const char* seed = std::getenv("OMBRIX_CARD_SEED")) seeds.push_back(std::stoul(seed));
  if (const char* range = std::getenv("OMBRIX_CARD_SEEDS")) {
    const std::string text = range;
    const std::size_t dash = text.find('-');
    const std::uint32_t first = dash == std::string::npos ? 1 : std::stoul(text.substr(0, dash));
    const std::uint32_t last = std::stoul(dash == std::string::npos ? text : text.substr(dash + 1));
    for (std::uint32_t seed = first; seed <= last; ++seed) seeds.push_back(seed);
  }
  if (seeds.empty()) GTEST_SKIP() << "no OMBRIX_CARD_SEED or OMBRIX_CARD_SEEDS";
  RunSeeds(seeds);
}

// The seeds `make test` runs (within 3 minutes on 2 cores). Each lost or
// doubled records on the code before the backup's copy was taken only
// into its own backup and a damaged backup's writes went to the copy:
// - 67, 69: a whole copy made while the program folder was reached under
//   another path took the place of the backup's tables at the next
//   opening there, and records the backup had sent since came again;
// - 30: a copy taken while the folder of the copies only read stayed, and
//   the new backup that replaced one deleted by hand took it again: its
//   records came again;
// - 45, 56, 74: a record saved or deleted after a page of the open backup
//   was damaged went nowhere, and the crew was not told;
// - 49: the confirmations of P2's records, come after P1 opened, ended
//   P1's rows of the same data ids.
TEST_F(CardCampaign, FixedSeedsKeepEveryRecord) { RunSeeds({30, 45, 49, 56, 67, 69, 74}); }

}  // namespace
}  // namespace program_test
