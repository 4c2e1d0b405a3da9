// The program on a card that fails under it while a crew works, as a field
// crew and a hostile card would have it: a seeded script of the crew's
// actions (save, edit and delete features, the link down and up or dropped
// by the server, waiting for the server's confirmations, opening the other
// project, the exit and a dead battery's kill -9, the start again) and of
// the card's events, at the opening and under the running program (the
// backup read-only, failing with EIO, full or with a page damaged, the
// first one too; the folder of the copies read-only or full; the card
// sound again; the battery dead at a chosen rename or deletion of a
// rescue or a join) and between two runs (a page of a backup damaged, a
// backup deleted, put back from a person's hand copy; the project folder
// moved away and back; the program folder and its data root reached under
// another path). Each run is a child process (this test program started
// again to run only the child below) against the data-server simulator;
// the script (card_campaign_script.h) ends with the crew opening every
// project online, under each path it used, until the server confirmed
// all, and reading what is left unsent. The oracle
// (card_campaign_oracle.h) judges from the campaign's journal, the
// server's log and the files left at the end.
// The seed is printed; OMBRIX_CARD_SEED runs one seed, OMBRIX_CARD_SEEDS
// ("N" or "first-last") runs many.

#include <QTest>
#include <chrono>
#include <iostream>
#include <map>
#include <set>
#include <sstream>

#include "card_campaign_oracle.h"
#include "card_campaign_script.h"
#include "card_faults.h"
#include "data_server.h"
#include "geo_message_box.h"
#include "geo_path.h"
#include "geo_utf8.h"
#include "self_child.h"
#include "server_fixture.h"
#include "stores/backup_copy_file.h"
#include "ui/list_ctrl_cl.h"
#include "ui/message_box.h"
#include "upload_project.h"

namespace program_test {
namespace {

namespace fs = std::filesystem;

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
  // The edits noted and not ended (card_campaign_oracle.h), in a file
  // that has their table.
  const ombrix_test::ProgramRun notes = ombrix_test::RunProgram(
      {"sqlite3", copy.string(),
       "select 'note'||geoid||':'||distype||':'||gpstime from BACKUP_GATHER_EDIT"});
  if (notes.errors.find("no such table") == std::string::npos &&
      (notes.status != 0 || !notes.errors.empty()))
    return {"*"};
  std::stringstream in(run.output + notes.output);
  for (std::string row; std::getline(in, row);)
    if (!row.empty()) rows.insert(row);
  return rows;
}

// The copies in the folder of the copies (a damaged or set-aside one has
// more after ".bak"); of `project` alone when given: one for each path its
// backup was reached by.
std::vector<fs::path> CopyFiles(const fs::path& folder, const std::string& project = {}) {
  std::vector<fs::path> copies;
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, error))
    if (entry.path().extension() == ".bak" &&
        entry.path().filename().string().rfind(project.empty() ? "" : project + "-", 0) == 0)
      copies.push_back(entry.path());
  return copies;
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

// The lines of the server's log so far, counted as the campaign's
// DataServer::logLines counts them: whole lines of a JSON object.
std::size_t LogLineCount(const std::string& logFile) {
  std::size_t count = 0;
  std::ifstream in(logFile);
  for (std::string line; std::getline(in, line) && !in.eof();)
    count += !line.empty() && line.back() == '}';
  return count;
}

const char* const kPortVariable = "CARD_CAMPAIGN_PORT";
const char* const kFolderVariable = "CARD_CAMPAIGN_PROGRAM_DIR";
const char* const kLogVariable = "CARD_CAMPAIGN_SERVER_LOG";
const char* const kSeedVariable = "CARD_CAMPAIGN_SEED";
// Set: the seed's script without the events that came in later.
const char* const kFirstEventsVariable = "CARD_CAMPAIGN_FIRST_EVENTS";
const char* const kFromVariable = "CARD_CAMPAIGN_FROM";
// The file whose coming asks the campaign to drop the server's connections:
// the child cannot signal the server, which the campaign started.
constexpr const char* kDropLinkFile = "drop-link";
constexpr const char* kJournalFile = "card-campaign.txt";
// The messages of the step under way, written as they show: a dead battery
// ends the child before the step reports them.
constexpr const char* kShownFile = "shown.txt";
// What a run takes at most; only a broken program takes that long.
constexpr auto kRunLimit = std::chrono::seconds(150);

// ---- The child: one run of the script. ----

// The child's file of the messages shown.
fs::path ShownFile() { return fs::path(std::getenv(kFolderVariable)) / kShownFile; }

// The program's common box (the upload queue's messages go through it),
// watched: each message is written down as it shows.
Geo_MessageBoxHook g_programBox = nullptr;
int NoteShown(const wchar_t* text, const wchar_t* caption, unsigned int type) {
  std::string line = text ? Geo_ToUTF8(Geo_string(text)) : std::string();
  std::replace(line.begin(), line.end(), '\n', ' ');
  std::ofstream(ShownFile(), std::ios::app) << line << "\n";
  return g_programBox ? g_programBox(text, caption, type) : IDOK;
}
// Once the program installed its box.
void WatchShownMessages() {
  const Geo_MessageBoxHook current = Geo_SetMessageBoxHook(NoteShown);
  if (current != NoteShown) g_programBox = current;
}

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
      case Act::kStart: {
        m_frame = StartChildProgram(m_app, std::getenv(kFolderVariable));
        if (!m_frame) return false;
        // The account the program logs in with again after a lost link.
        const int port = std::atoi(std::getenv(kPortVariable));
        m_frame->SetServerSettings(L"127.0.0.1", port, L"survey01", L"field-pass");
        if (!LogInToServer(*m_frame, port)) return false;
        return Eventually([&] { return m_frame->GetServerLink().isLog(); });
      }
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
      case Act::kLinkCut:
        CutLink();
        return true;
      case Act::kAudit:
        Report("unsent " + ProjectName(m_project) + " " + std::to_string(UnsentListed()));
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
        return true;
      case Act::kBackupFailing:
        CardFaults_SetFailing(Backup(step.project).c_str());
        return true;
      case Act::kBackupFull:
        // The card of the project: a backup file alone has room in its
        // pages, but its journal, as the layer's files, must grow.
        CardFaults_SetFreeSpace(Backup(step.project).parent_path().c_str(), 0);
        return true;
      case Act::kCopiesReadOnly:
        CardFaults_SetReadOnly(CopiesFolder().c_str());
        return true;
      case Act::kCopiesFull:
        CardFaults_SetFreeSpace(CopiesFolder().c_str(), 0);
        return true;
      case Act::kCardSound:
        CardFaults_Clear();
        return true;
      case Act::kDamageBackup:
        Damage(step);
        return true;
      case Act::kPowerFails:
        ArmPowerFailure(step);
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

  // The records the crew's page of data not yet sent lists.
  int UnsentListed() {
    CListCtrlCl list;
    CDataBackupSender& queue = m_frame->GetUploadQueue();
    queue.SetupUnsentList(list);
    queue.FillUnsentList(list);
    return list.GetItemCount();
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
    const std::set<std::string> queued = PendingRecords();
    const std::uint32_t id = SaveUploadLine(*m_frame, remark, double(index));
    const auto held = Held();
    const auto found = held.find(id);
    if (id != 0 && found != held.end() && found->second == remark) {
      Report("saved " + ProjectName(m_project) + " " + std::to_string(id) + " " + remark + " " +
             QueuedRecord(id, queued));
    } else {
      Report("refused");
    }
  }
  void Change(const Step& step, std::size_t index) {
    const auto before = Held();
    if (before.empty()) return;
    const std::set<std::string> queued = PendingRecords();
    const std::uint32_t id = std::next(before.begin(), step.arg % before.size())->first;
    const std::string remark = "e" + std::to_string(index);
    // A dead battery may end the program in the middle of the change.
    Report((step.act == Act::kEdit ? "editing " : "deleting ") + ProjectName(m_project) + " " +
           std::to_string(id) + (step.act == Act::kEdit ? " " + remark : ""));
    if (step.act == Act::kEdit) {
      ModifyUploadLine(*m_frame, id, remark, double(index));
    } else {
      DeleteUploadLine(*m_frame, id);
    }
    const auto after = Held();
    const auto found = after.find(id);
    if (found == after.end()) {
      Report("deleted " + ProjectName(m_project) + " " + std::to_string(id) + " " +
             QueuedRecord(id, queued));
    } else if (found->second == remark) {
      Report("saved " + ProjectName(m_project) + " " + std::to_string(id) + " " + remark + " " +
             QueuedRecord(id, queued));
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

  // A pending record as the backup names its row: id:operation:time (its
  // data id is layer_featureId_operation_time).
  static std::string RecordOf(const Geo_string& dataId) {
    std::string record = Geo_ToUTF8(dataId);
    record = record.substr(record.find('_') + 1);
    std::replace(record.begin(), record.end(), '_', ':');
    return record;
  }
  std::set<std::string> PendingRecords() const {
    std::set<std::string> records;
    for (const auto& [dataId, entry] : m_frame->GetUploadQueue().Pending())
      records.insert(RecordOf(dataId));
    return records;
  }
  // The record an edit of feature `id` queued: pending now, not among
  // those `before` it; "-" when none.
  std::string QueuedRecord(std::uint32_t id, const std::set<std::string>& before) const {
    for (const std::string& record : PendingRecords())
      if (record.substr(0, record.find(':')) == std::to_string(id) && !before.count(record))
        return record;
    return "-";
  }

  // Where the server's log is and the records still unconfirmed when the
  // program ends, another project opens or the link drops: an
  // acknowledgement on its way is lost with it. So is one that neither
  // the backup nor its copy would keep, which lived in memory alone: the
  // rows those files hold then (the copies made under each path the
  // backup was reached by, which may all join it later).
  void Cut(const std::string& kind) {
    std::string line = "cut " + kind + " " + std::to_string(LogLineCount(m_logFile)) + " " +
                       ProjectName(m_project);
    for (const std::string& record : PendingRecords()) line += " " + record;
    line += " held";
    std::vector<fs::path> files = CopyFiles(CopiesFolder(), ProjectName(m_project));
    files.push_back(Backup(m_project));
    for (const fs::path& file : files)
      for (const std::string& row : HeldRows(file)) line += " " + row;
    Report(line);
  }

  // The server drops the connection (asked of the campaign, which runs
  // it); the crew waits for the program to log in again, as it does once
  // its reconnection timer came round.
  void CutLink() {
    if (!m_frame->GetServerLink().isLog()) return;
    const auto closes = [&] {
      const std::vector<std::string> log = ReadLines(m_logFile);
      return std::count_if(log.begin(), log.end(), [](const std::string& line) {
        return ombrix_test::JsonField(line, "event") == "close";
      });
    };
    const auto closed = closes();
    Cut("link");
    std::ofstream{fs::path(std::getenv(kFolderVariable)) / kDropLinkFile};
    const bool dropped =
        Eventually([&] { return closes() > closed && !m_frame->GetServerLink().isLog(); });
    for (int tick = 0; dropped && tick < kReconnectTicks; ++tick)
      FireTimerForTest(m_frame->GetSafeHwnd(), CMainFrame::kTimerReconnect);
    Report(std::string("logged in again ") +
           (Eventually([&] { return m_frame->GetServerLink().isLog(); }) ? "yes" : "no"));
  }
  // The reconnection timer's ticks after a drop until it connects again.
  static constexpr int kReconnectTicks = 11;

  // The battery dies at the rule's rename or deletion, from now on; the
  // campaign sees the child killed and notes what the files hold.
  void ArmPowerFailure(const Step& step) {
    const PowerRule& rule = kPowerRules[step.arg];
    fs::path folder = Backup(step.project).parent_path();
    if (rule.where == PowerRule::kCopiesFolder) folder = CopiesFolder();
    if (rule.where == PowerRule::kProgramFolder) folder = std::getenv(kFolderVariable);
    if (rule.renames) {
      CardFaults_KillAfterRename(folder.c_str(), rule.nth);
    } else {
      CardFaults_KillAfterUnlink(folder.c_str(), rule.nth);
    }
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
};

bool StartedByCampaign() {
  for (const char* variable :
       {kPortVariable, kFolderVariable, kLogVariable, kSeedVariable, kFromVariable})
    if (!std::getenv(variable)) return false;
  return true;
}

TEST(CardCampaignChild, MakesItsRunOfTheScript) {
  if (!StartedByCampaign()) GTEST_SKIP() << "started by CardCampaign only";
  const std::vector<Step> steps = MakeScript(std::uint32_t(std::stoul(std::getenv(kSeedVariable))),
                                             !std::getenv(kFirstEventsVariable));
  const std::size_t from = std::stoul(std::getenv(kFromVariable));
  CKel_MapperApp app;
  CampaignRun run(app, fs::path(std::getenv(kFolderVariable)) / kJournalFile,
                  std::getenv(kLogVariable));
  run.Report("run " + std::to_string(from));
  for (std::size_t index = from; index <= RunEnd(steps, from); ++index) {
    ASSERT_TRUE(run.Make(steps[index], index)) << StepText(steps[index]);
    run.ReportMessages();
    std::ofstream(ShownFile(), std::ios::trunc);
    WatchShownMessages();
    // The server pump and the sender's answers between two steps.
    QTest::qWait(10);
  }
  run.Report("ended");
}

// ---- The parent: the runs, the file events between them, and the oracle. ----

class CardCampaign : public ServerTest {
 protected:
  void TearDown() override {
    CardFaults_Clear();
    ServerTest::TearDown();
  }
  // Runs the campaign of `seed` (MakeScript's `laterEvents`); its
  // findings, or why it could not run.
  std::vector<std::string> RunCampaign(std::uint32_t seed, bool laterEvents);
  // Runs each seed, failing with its findings and its script.
  void RunSeeds(const std::vector<std::uint32_t>& seeds, bool laterEvents);

  // A line of the campaign's journal, between two runs.
  void Note(const std::string& line) {
    std::ofstream(Path(kJournalFile), std::ios::app) << line << "\n";
  }
  // After a run: the files in the folder of the copies, and the rows each
  // copy holds.
  void NoteCopies() {
    std::string names = "copies";
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(Path("BackupCopies"), error))
      names += " " + entry.path().filename().string();
    Note(names);
    for (const fs::path& copy : CopyFiles(Path("BackupCopies"))) {
      std::string line = "copy " + copy.filename().string();
      for (const std::string& row : HeldRows(copy)) line += " " + row;
      Note(line);
    }
  }
  // A run the battery ended: the rows each project's backup and copies
  // hold, which the next openings send again; its connections closed at
  // `end` of the server's log, and it began at `start`.
  void NotePowerCut(const fs::path& projects, std::size_t start, std::size_t end) {
    for (const int project : {1, 2}) {
      const std::string name = ProjectName(project);
      std::string line = "cut power " + std::to_string(end) + " " + name + " from " +
                         std::to_string(start) + " held";
      std::vector<fs::path> files = CopyFiles(Path("BackupCopies"), name);
      files.push_back(projects / name / (name + ".bak"));
      for (const fs::path& file : files)
        for (const std::string& row : HeldRows(file)) line += " " + row;
      Note(line);
    }
  }
  // The rows the backups and copies hold at the end, by file.
  std::map<std::string, std::set<std::string>> HeldAtEnd(const fs::path& projects) const {
    std::map<std::string, std::set<std::string>> held;
    for (const int project : {1, 2}) {
      const fs::path backup = projects / ProjectName(project) / (ProjectName(project) + ".bak");
      held[backup.string()] = HeldRows(backup);
    }
    for (const fs::path& copy : CopyFiles(Path("BackupCopies")))
      held[copy.string()] = HeldRows(copy);
    return held;
  }
};

std::vector<std::string> CardCampaign::RunCampaign(std::uint32_t seed, bool laterEvents) {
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
  if (!laterEvents) setenv(kFirstEventsVariable, "1", 1);
  setenv("OMBRIX_FRAME_TICK_MS", "5", 1);
  const std::vector<Step> steps = MakeScript(seed, laterEvents);
  const fs::path handCopy = Path("hand-copy.bak");
  bool otherRoot = false;
  std::vector<std::string> findings;
  for (std::size_t index = 0; index < steps.size() && findings.empty(); ++index) {
    const Step& step = steps[index];
    if (!ByParent(step.act)) {
      setenv(kFromVariable, std::to_string(index).c_str(), 1);
      setenv(kFolderVariable, (otherRoot ? otherPath : fs::path(folder.path())).c_str(), 1);
      const std::size_t end = RunEnd(steps, index);
      const std::size_t start = server.logLines().size();
      const pid_t pid = StartSelfChild("CardCampaignChild.MakesItsRunOfTheScript", childLog.log);
      ChildRun child(pid, kRunLimit);
      child.Await([&] {
        std::error_code noRequest;
        if (fs::remove(Path(kDropLinkFile), noRequest)) server.dropConnections();
        return false;
      });
      // The battery died at its rule when the child was killed before its
      // own kill step noted its cut.
      const std::vector<std::string> noted = ReadLines(Path(kJournalFile));
      const bool powerFailed =
          child.Killed() &&
          std::any_of(steps.begin() + std::ptrdiff_t(index), steps.begin() + std::ptrdiff_t(end),
                      [](const Step& step) { return step.act == Act::kPowerFails; }) &&
          (noted.empty() || noted.back().rfind("cut kill ", 0) != 0);
      const bool ended = steps[end].act == Act::kKill || powerFailed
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
      // What the step a dead battery ended showed before it.
      if (powerFailed)
        for (const std::string& shown : ReadLines(Path(kShownFile))) Note("told " + shown);
      std::error_code noShown;
      fs::remove(Path(kShownFile), noShown);
      if (powerFailed) {
        const std::vector<std::string> log = server.logLines();
        std::size_t close = log.size();
        while (close > start && ombrix_test::JsonField(log[close - 1], "event") != "close") --close;
        NotePowerCut(projects, start, close > start ? close - 1 : start);
      }
      NoteCopies();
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
          line += " back";
          for (const std::string& row : HeldRows(handCopy)) line += " " + row;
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
  if (findings.empty())
    findings = Judge(ReadJournal(journal), server.logLines(), HeldAtEnd(projects));
  for (const char* variable : {kPortVariable, kFolderVariable, kLogVariable, kSeedVariable,
                               kFirstEventsVariable, kFromVariable, "OMBRIX_FRAME_TICK_MS"})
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

void CardCampaign::RunSeeds(const std::vector<std::uint32_t>& seeds, bool laterEvents) {
  for (const std::uint32_t seed : seeds) {
    const auto started = std::chrono::steady_clock::now();
    std::cout << "card campaign seed " << seed << " (OMBRIX_CARD_SEED"
              << (laterEvents ? "" : ", OMBRIX_CARD_FIRST_EVENTS") << ")" << std::endl;
    const std::vector<std::string> findings = RunCampaign(seed, laterEvents);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::cout << "card campaign seed " << seed << ": " << seconds << " s" << std::endl;
    if (findings.empty()) continue;
    std::string text = "card campaign seed " + std::to_string(seed) +
                       " (OMBRIX_CARD_SEED=" + std::to_string(seed) +
                       (laterEvents ? "" : " OMBRIX_CARD_FIRST_EVENTS=1") + "):";
    for (const std::string& finding : findings) text += "\n" + finding;
    ADD_FAILURE() << text;
  }
}

// The seeds of the environment: OMBRIX_CARD_SEED one seed, OMBRIX_CARD_SEEDS
// "N" (seeds 1 to N) or "first-last"; OMBRIX_CARD_FIRST_EVENTS set: their
// scripts without the later events.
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
  RunSeeds(seeds, !std::getenv("OMBRIX_CARD_FIRST_EVENTS"));
}

// The scripts `make test` runs, each a test of its own (within 3 minutes
// on 2 cores), so that ctest spreads them: a seed, and whether its script
// has the later events.
struct FixedScript {
  std::uint32_t seed;
  bool laterEvents;
};
// As the test lists show it.
void PrintTo(const FixedScript& script, std::ostream* out) {
  *out << "seed " << script.seed << (script.laterEvents ? "" : ", first events");
}

class CardCampaignSeed : public CardCampaign, public ::testing::WithParamInterface<FixedScript> {};

TEST_P(CardCampaignSeed, KeepsEveryRecord) { RunSeeds({GetParam().seed}, GetParam().laterEvents); }

// Each lost or doubled records, or left them unsent, on the code of its
// time. The first scripts of these seeds, on the code before the backup's
// copy was taken only into its own backup and a damaged backup's writes
// went to the copy:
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
// On the code where a copy joined its backup by the state of its rows
// and a copy set aside at one opening was not looked at again:
// - 275, 466 (first scripts): a copy made while the program folder was
//   reached under another path joined late and took out a deletion the
//   backup had taken since: the deletion never reached the server, untold,
//   and 466's addition stayed unsent for ever;
// - 19, 104: the deletion of a feature whose addition waited in the
//   backup went to the copy and was confirmed; the join left the addition,
//   which can never be sent, in the unsent list for ever;
// - 187: the battery died at the second rename in the project's folder
//   while its opening, on a full card, rescued a backup whose first page
//   was damaged: the next opening said nothing of the damage, and the four
//   records the damaged backup held never reached the server.
// 370 and 389 (first scripts) kept every record there.
INSTANTIATE_TEST_SUITE_P(Fixed, CardCampaignSeed,
                         ::testing::Values(FixedScript{30, false}, FixedScript{45, false},
                                           FixedScript{49, false}, FixedScript{56, false},
                                           FixedScript{67, false}, FixedScript{69, false},
                                           FixedScript{74, false}, FixedScript{275, false},
                                           FixedScript{370, false}, FixedScript{389, false},
                                           FixedScript{466, false}, FixedScript{19, true},
                                           FixedScript{104, true}, FixedScript{187, true}),
                         [](const ::testing::TestParamInfo<FixedScript>& script) {
                           return "Seed" + std::to_string(script.param.seed) +
                                  (script.param.laterEvents ? "" : "FirstEvents");
                         });

}  // namespace
}  // namespace program_test