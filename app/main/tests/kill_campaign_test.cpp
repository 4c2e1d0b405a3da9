// The program killed again and again while it collects, edits, deletes and
// uploads, as a dead battery kills it: a scripted collection (or defect
// inspection) drawn from a seed runs in a child process (this test
// program, started again to run only a child below) against the
// data-server simulator; the parent kills it at chosen steps of the
// layer's write, of the defect database's, of the queue and of the backup
// database's commit (its syncs and its journal's deletion) and at random
// moments among what is still pending, and starts it again; no backup is
// ever set aside as damaged.
//
// After each start the child checks its layer (or defect database): it
// opens, its ids are unique, every feature reads back with its geometry,
// and it takes a new feature (defect). At the end the child runs the rest
// of the script and waits until the server confirmed everything, and the
// server's log must hold every saved edit in its latest form:
// - the last record the server received for each feature (defect) id is
//   the feature as the layer finally holds it (its attribute text; the
//   defect's text), or its deletion when the script deleted it, and none
//   the layer holds or the script deleted is missing;
// - a record arrives once. It may come again, whole and the same, only in
//   a run that started while its row still stood in the backup database:
//   the server had it, but the kill took its acknowledgement. A record
//   whose row was gone (acknowledged) never comes again, and no record
//   comes twice within one run.
// The seed is printed; OMBRIX_KILL_SEED sets it, OMBRIX_KILL_SEEDS ("N" or
// "first-last") runs many. Repair work, whose one
// edit the script has no place for, is killed at its one step: once the
// defect database committed a repair.

#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>

#include <dlfcn.h>
#include <QPushButton>
#include <chrono>
#include <functional>
#include <iostream>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <thread>

#include "carto_exports.h"
#include "defects/dlg_fault_info.h"
#include "defects/dlg_fill_fault_info.h"
#include "defects/dlg_tab_faults_info.h"
#include "engine_binding/engine_out.h"
#include "features/dlg_tab_attritute.h"
#include "geo_path.h"
#include "itf_arrays.h"
#include "itf_points.h"
#include "self_child.h"
#include "stores/cpp_sqlite3_db.h"
#include "stores/cpp_sqlite3_exception.h"
#include "ui/ce_button_st.h"
#include "ui/list_ctrl_cl.h"
#include "ui/modal_run.h"
#include "upload/server_requests.h"
#include "upload/upload_operation.h"
#include "upload_project.h"
#include "view/kel_mapper_view.h"

namespace program_test {
namespace {

using namespace korvath_map;

constexpr int kRandomKills = 5;  // OMBRIX_KILL_RANDOM sets another number
// Steps where the child ends itself at the first pass after its checks:
// inside the layer's block files, and once the layer holds the edit but
// the backup database does not yet.
const char* const kLayerSteps[] = {"page written", "index written", "row written", "row committed"};
// Steps where the defect child ends itself at the first edit of the kind
// after its checks: once the defect database committed the edit, before
// anything else is written.
const char* const kDefectSteps[] = {"new defect committed", "changed defect committed",
                                    "deleted defect committed"};
// Where the repair child ends itself: once the defect database committed
// its first repair, before anything else is written.
constexpr const char* kRepairStep = "repair committed";
// Steps of the backup database's commit of the first record's row after
// the checks, where either child ends itself: once its rollback journal
// is synced (the database not written yet), once the database is synced
// (the journal still beside it, hot: the next opening must roll the
// commit back, not call the database damaged) and once the journal is
// deleted (committed).
const char* const kBackupSteps[] = {"backup journal synced", "backup synced",
                                    "backup journal deleted"};
// The server holds the first record (the check's new item's) mid-frame:
// the kill finds the sender in the middle of it. The child edits nothing
// in that run, so the script reaches each chosen step in the runs after it
// at an edit of its own, whatever the moment of that kill: the chosen
// steps' runs go through the script in its order, and the first edits of
// the defect script are one of each kind.
constexpr const char* kStallPoint = "mid-frame";
// What the parent waits at most for one event of the child or the server;
// only a broken program takes that long.
constexpr auto kEventLimit = std::chrono::seconds(60);

const char* const kPortVariable = "KILL_CAMPAIGN_PORT";
const char* const kFolderVariable = "KILL_CAMPAIGN_PROGRAM_DIR";
const char* const kSeedVariable = "KILL_CAMPAIGN_SEED";
const char* const kRandomKillsVariable = "KILL_CAMPAIGN_RANDOM_KILLS";
const char* const kRunVariable = "KILL_CAMPAIGN_RUN";
const char* const kStepVariable = "KILL_CAMPAIGN_STEP";
const char* const kProgressFile = "campaign-progress.txt";

constexpr const char* kRecordSeparator = "*#*";

// One edit of the script. Features and defects are known by a label, the
// text before ':' of their remark (of their defect text's first level);
// the rest tells the edit that wrote it.
struct ScriptEdit {
  enum Kind { kAdd, kModify, kDelete } kind;
  int label;
  std::string text;  // the remark written; empty for a deletion
};

std::string LabelOf(const std::string& text) { return text.substr(0, text.find(':')); }

// The script of a campaign of `randomKills` kills at random: two edits for
// each and some more, so that the kills land among them. `everyKindFirst`:
// the first four edits add two, change one and delete the other, so that a
// chosen step of each kind comes early.
std::vector<ScriptEdit> MakeScript(std::uint32_t seed, std::size_t randomKills,
                                   bool everyKindFirst) {
  constexpr int kFirstDraws[] = {0, 0, 4, 8};
  std::mt19937 random(seed);
  std::vector<int> live;
  std::vector<ScriptEdit> script;
  const int edits = static_cast<int>(2 * randomKills + 10);
  for (int k = 0; k < edits; ++k) {
    int draw = live.empty() ? 0 : std::uniform_int_distribution<int>(0, 9)(random);
    if (everyKindFirst && k < static_cast<int>(std::size(kFirstDraws))) draw = kFirstDraws[k];
    if (draw < 4) {
      live.push_back(k);
      script.push_back({ScriptEdit::kAdd, k, "f" + std::to_string(k) + ":v" + std::to_string(k)});
      continue;
    }
    const std::size_t at = std::uniform_int_distribution<std::size_t>(0, live.size() - 1)(random);
    const int label = live[at];
    if (draw < 8) {
      script.push_back(
          {ScriptEdit::kModify, label, "f" + std::to_string(label) + ":v" + std::to_string(k)});
    } else {
      script.push_back({ScriptEdit::kDelete, label, ""});
      live.erase(live.begin() + static_cast<std::ptrdiff_t>(at));
    }
  }
  return script;
}

std::vector<std::string> Words(const std::string& line) {
  std::vector<std::string> words;
  std::istringstream in(line);
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

// ---- The child: the program on the campaign's program folder. ----

// By label: the id and the text held.
using HeldItems = std::map<std::string, std::pair<std::uint32_t, std::string>>;

// The step of the defect edit the child is making (kDefectSteps,
// kRepairStep); a step ends the child only inside an edit of its own.
const char* g_commitStep = nullptr;

class CampaignChild {
 public:
  // On the backup's records of `taskType` in `recordTable`.
  CampaignChild(CMainFrame& frame, std::filesystem::path progress, TaskType taskType,
                const char* recordTable)
      : m_frame(frame),
        m_workspace(*frame.GetView()->GetWorkspaceMgr()),
        m_progress(std::move(progress)),
        m_taskType(taskType),
        m_recordTable(recordTable) {}
  virtual ~CampaignChild() = default;
  CampaignChild(const CampaignChild&) = delete;
  CampaignChild& operator=(const CampaignChild&) = delete;

  // A line of progress, in the file before the next edit starts.
  void Report(const std::string& line) {
    std::ofstream(m_progress, std::ios::app) << line << "\n";
    std::cout << line << std::endl;
  }

  // What the child's store holds; false when it does not open, an id comes
  // twice or an item does not read back whole.
  virtual bool ReadHeld(HeldItems& items) = 0;
  // A new item through the product's entry points; its id, 0 when it was
  // refused.
  virtual std::uint32_t Add(const std::string& text, double offset) = 0;
  virtual bool Modify(std::uint32_t id, const std::string& text, double offset) = 0;
  virtual bool Delete(std::uint32_t id) = 0;
  // Serves the event loop until the server confirmed every record: the
  // backup database holds none.
  bool AwaitUploads() {
    return Eventually([&] {
      return CBackupDb(Geo_string(BackupPath().wstring().c_str()), m_taskType)
          .DataIds(m_recordTable)
          .empty();
    });
  }
  // The backup's records, for a child that waited in vain.
  std::string StuckRecords() {
    return BackupSql(BackupPath(), std::string("select * from ") + m_recordTable);
  }

  // Runs edit `k` of the script again from the start: an edit the store
  // took before a kill is not made twice. The item's id, 0 when the store
  // refused the edit.
  std::uint32_t Run(const ScriptEdit& edit, int k) {
    HeldItems items;
    if (!ReadHeld(items)) return 0;
    const std::string label = "f" + std::to_string(edit.label);
    const auto found = items.find(label);
    switch (edit.kind) {
      case ScriptEdit::kAdd:
        if (found != items.end()) return found->second.first;
        return Add(edit.text, edit.label);
      case ScriptEdit::kModify:
        if (found == items.end()) return 0;
        if (found->second.second == edit.text) return found->second.first;
        return Modify(found->second.first, edit.text, edit.label + k / 100.0) ? found->second.first
                                                                              : 0;
      case ScriptEdit::kDelete:
        // The note of a deletion the kill interrupted queued it at the start.
        if (found == items.end()) return 1;
        return Delete(found->second.first) ? found->second.first : 0;
    }
    return 0;
  }

 protected:
  std::filesystem::path BackupPath() const {
    Geo_string projects;
    m_workspace.GetProjectsFolder(projects);
    return std::filesystem::path(projects.toWString()) / "P1" / "P1.bak";
  }

  CMainFrame& m_frame;
  CWorkspaceMgr& m_workspace;
  const std::filesystem::path m_progress;
  const TaskType m_taskType;
  const char* const m_recordTable;
};

// Collected features of 线路, edited as the collection edits them.
class FeatureChild : public CampaignChild {
 public:
  FeatureChild(CMainFrame& frame, std::filesystem::path progress)
      : CampaignChild(frame, std::move(progress), kCollectionTask, kBackupGatherTable) {}

  bool ReadHeld(HeldItems& features) override {
    features.clear();
    const std::optional<HeldUploadLines> held = ReadUploadLines(m_workspace);
    if (!held) return false;
    std::set<int> seen;
    for (const HeldUploadLine& line : held->lines) {
      if (!line.whole || !seen.insert(line.id).second) return false;
      features[LabelOf(line.remark)] = {std::uint32_t(line.id), line.remark};
    }
    return static_cast<int>(seen.size()) == held->featureCount;
  }

  // Through the attribute dialog's OK, as the collection saves it.
  std::uint32_t Add(const std::string& text, double offset) override {
    return SaveUploadLine(m_frame, text, offset);
  }

  bool Modify(std::uint32_t id, const std::string& text, double offset) override {
    return ModifyUploadLine(m_frame, id, text, offset);
  }
  bool Delete(std::uint32_t id) override { return DeleteUploadLine(m_frame, id); }
};

const wchar_t* const kPoleLayer = L"杆塔";

// Defects of the one pole of 杆塔, the text in their first level, edited
// through the defect list and the defect tab as the inspector edits them.
class DefectChild : public CampaignChild {
 public:
  // On the backup's inspection records; a repair child on its repairs.
  DefectChild(CMainFrame& frame, std::filesystem::path progress,
              TaskType taskType = kInspectionTask, const char* recordTable = kBackupInspectTable)
      : CampaignChild(frame, std::move(progress), taskType, recordTable) {
    Gis_ObjPtr<ITF_VectorLayerAgent> agent;
    if (!m_workspace.AttachLayerByName(kPoleLayer, agent)) return;
    const auto ids = TakeOut<ITF_IntArray>([&](ITF_IntArray** out) { agent->GetAllIds(out); });
    if (ids && ids->GetCount() == 1) ids->GetAt(0, &m_pole);
  }

  bool ReadHeld(HeldItems& defects) override {
    defects.clear();
    if (!m_frame.GetView()->GetFaultStore().IsOpen() || m_pole == 0) return false;
    try {
      CppSQLite3DB db;
      db.open(Geo_string((BackupPath().parent_path() / "P1-Fault.db").wstring().c_str()));
      std::set<int> seen;
      for (CppSQLite3Query query = db.execQuery("select faultID, faultInfo from \"杆塔\"");
           !query.eof(); query.nextRow()) {
        const int id = query.getIntField(0);
        const std::string levels = query.getStringField(1);
        if (!seen.insert(id).second) return false;
        const std::string text = levels.substr(0, levels.find(kRecordSeparator));
        defects[LabelOf(text)] = {std::uint32_t(id), text};
      }
    } catch (const CppSQLite3Exception&) {
      return false;
    }
    return true;
  }

  std::uint32_t Add(const std::string& text, double) override {
    SubmitTab(text);
    RunList([](CDlgFaultInfo& list) { Press(list, CDlgFaultInfo::IDC_ADD); });
    return IdOf(text);
  }
  bool Modify(std::uint32_t id, const std::string& text, double) override {
    SubmitTab(text);
    RunList([&](CDlgFaultInfo& list) { PressRowButton(list, id, kEditButton); });
    return IdOf(text) == id;
  }
  bool Delete(std::uint32_t id) override {
    RunList([&](CDlgFaultInfo& list) { PressRowButton(list, id, kDeleteButton); });
    HeldItems defects;
    if (!ReadHeld(defects)) return false;
    for (const auto& [label, defect] : defects)
      if (defect.first == id) return false;
    return true;
  }

 protected:
  // The row buttons of the defect list.
  static constexpr int kDeleteButton = 0;
  static constexpr int kEditButton = 1;

  static void Press(CDialog& dialog, int id) {
    if (auto* button = qobject_cast<QPushButton*>(dialog.GetDlgItem(id))) button->click();
  }
  // The list's row of defect `id` selected; false when it has none.
  static bool SelectRow(CDlgFaultInfo& list, std::uint32_t id) {
    CListCtrlCl& rows = *list.GetList();
    for (int row = 0; row < rows.GetItemCount(); ++row) {
      if (rows.GetItemText(row, 0) != std::to_wstring(id)) continue;
      rows.SelectRow(row);
      return true;
    }
    return false;
  }
  // The defect tab's next run submits `text` as the first level.
  static void SubmitTab(const std::string& text) {
    ScriptDialog(CDlgTabFaultsInfo::IDD, [text](CDialog& dialog) {
      auto& tab = static_cast<CDlgTabFaultsInfo&>(dialog);
      tab.GetForm()->GetLevelCombo(1)->setEditText(QString::fromStdString(text));
      Press(tab, CDlgTabFaultsInfo::IDC_SUBMIT);
    });
  }
  // The pole's defect list, worked by `driver`, then closed.
  void RunList(const std::function<void(CDlgFaultInfo&)>& driver) {
    ScriptDialog(CDlgFaultInfo::IDD, [driver](CDialog& dialog) {
      auto& list = static_cast<CDlgFaultInfo&>(dialog);
      driver(list);
      list.EndDialog(IDCANCEL);
    });
    CDlgFaultInfo list(kPoleLayer, std::to_wstring(m_pole), 1);
    list.DoModal();
  }
  static void PressRowButton(CDlgFaultInfo& list, std::uint32_t id, int button) {
    if (SelectRow(list, id))
      QTest::mouseClick(list.GetList()->GetRowButton(button), Qt::LeftButton);
  }
  // The id of the defect holding `text`; 0 when none does.
  std::uint32_t IdOf(const std::string& text) {
    HeldItems defects;
    if (!ReadHeld(defects)) return 0;
    const auto found = defects.find(LabelOf(text));
    return found != defects.end() && found->second.second == text ? found->second.first : 0;
  }

  int m_pole = 0;
};

// The pole's defects of a repair project, confirmed repaired through the
// defect list and the defect tab as the repair crew confirms them.
class RepairChild : public DefectChild {
 public:
  RepairChild(CMainFrame& frame, std::filesystem::path progress)
      : DefectChild(frame, std::move(progress), kRepairTask, kBackupRepairTable) {}

  // The ids of the defects not yet repaired, in order; none when the
  // defect database cannot be read.
  std::vector<std::uint32_t> Unrepaired() const {
    std::vector<std::uint32_t> ids;
    try {
      CppSQLite3DB db;
      db.open(Geo_string((BackupPath().parent_path() / "P1-Fault.db").wstring().c_str()));
      for (CppSQLite3Query query = db.execQuery(
               "select faultID from \"杆塔\" where repairResult <> '已处理' order by faultID");
           !query.eof(); query.nextRow())
        ids.push_back(std::uint32_t(query.getIntField(0)));
    } catch (const CppSQLite3Exception&) {
    }
    return ids;
  }
  void Repair(std::uint32_t id) {
    ScriptDialog(CDlgTabFaultsInfo::IDD,
                 [](CDialog& tab) { Press(tab, CDlgTabFaultsInfo::IDC_SUBMIT); });
    RunList([&](CDlgFaultInfo& list) {
      if (SelectRow(list, id)) Press(list, CDlgFaultInfo::IDC_ADD);
    });
  }
};

// The chosen step, where the child ends as if killed.
const char* g_endStep = nullptr;
void EndAtChosenStep(const char* step) {
  if (g_endStep && std::string(step) == g_endStep) kill(getpid(), SIGKILL);
}

// A record's row went into the backup database after the checks: the
// chosen backup step of its commit ends the child.
bool g_recordStored = false;
void EndAtBackupStep(const char* step) {
  if (g_recordStored && g_endStep && std::string(step) == g_endStep) kill(getpid(), SIGKILL);
}

bool IsBackupFile(const char* name, const char* suffix) {
  return name && std::string(name).ends_with(suffix);
}

// SQLite's own file system, with the syncs and deletions of the backup
// database and its journal named as the backup steps. Registered as the
// default, so every connection of the program uses it.
namespace watched_vfs {

sqlite3_vfs* g_real = nullptr;
sqlite3_vfs g_vfs;

// A file of the real file system, which lies right after it.
struct File {
  sqlite3_file base;
  const char* syncStep;  // what its sync is among the backup steps, or null
  sqlite3_file* Real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};

sqlite3_file* RealOf(sqlite3_file* file) { return reinterpret_cast<File*>(file)->Real(); }

int Close(sqlite3_file* f) { return RealOf(f)->pMethods->xClose(RealOf(f)); }
int Read(sqlite3_file* f, void* out, int size, sqlite3_int64 at) {
  return RealOf(f)->pMethods->xRead(RealOf(f), out, size, at);
}
int Write(sqlite3_file* f, const void* bytes, int size, sqlite3_int64 at) {
  return RealOf(f)->pMethods->xWrite(RealOf(f), bytes, size, at);
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) {
  return RealOf(f)->pMethods->xTruncate(RealOf(f), size);
}
int Sync(sqlite3_file* f, int flags) {
  const int result = RealOf(f)->pMethods->xSync(RealOf(f), flags);
  if (const char* step = reinterpret_cast<File*>(f)->syncStep) EndAtBackupStep(step);
  return result;
}
int FileSize(sqlite3_file* f, sqlite3_int64* size) {
  return RealOf(f)->pMethods->xFileSize(RealOf(f), size);
}
int Lock(sqlite3_file* f, int level) { return RealOf(f)->pMethods->xLock(RealOf(f), level); }
int Unlock(sqlite3_file* f, int level) { return RealOf(f)->pMethods->xUnlock(RealOf(f), level); }
int CheckReservedLock(sqlite3_file* f, int* out) {
  return RealOf(f)->pMethods->xCheckReservedLock(RealOf(f), out);
}
int FileControl(sqlite3_file* f, int op, void* arg) {
  return RealOf(f)->pMethods->xFileControl(RealOf(f), op, arg);
}
int SectorSize(sqlite3_file* f) { return RealOf(f)->pMethods->xSectorSize(RealOf(f)); }
int DeviceCharacteristics(sqlite3_file* f) {
  return RealOf(f)->pMethods->xDeviceCharacteristics(RealOf(f));
}
int ShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
  return RealOf(f)->pMethods->xShmMap(RealOf(f), region, size, extend, out);
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
  return RealOf(f)->pMethods->xShmLock(RealOf(f), offset, n, flags);
}
void ShmBarrier(sqlite3_file* f) { RealOf(f)->pMethods->xShmBarrier(RealOf(f)); }
int ShmUnmap(sqlite3_file* f, int deleteFlag) {
  return RealOf(f)->pMethods->xShmUnmap(RealOf(f), deleteFlag);
}
int Fetch(sqlite3_file* f, sqlite3_int64 at, int size, void** out) {
  return RealOf(f)->pMethods->xFetch(RealOf(f), at, size, out);
}
int Unfetch(sqlite3_file* f, sqlite3_int64 at, void* page) {
  return RealOf(f)->pMethods->xUnfetch(RealOf(f), at, page);
}

const sqlite3_io_methods kMethods = {3,
                                     Close,
                                     Read,
                                     Write,
                                     Truncate,
                                     Sync,
                                     FileSize,
                                     Lock,
                                     Unlock,
                                     CheckReservedLock,
                                     FileControl,
                                     SectorSize,
                                     DeviceCharacteristics,
                                     ShmMap,
                                     ShmLock,
                                     ShmBarrier,
                                     ShmUnmap,
                                     Fetch,
                                     Unfetch};

int Open(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags) {
  File* watched = reinterpret_cast<File*>(file);
  watched->base.pMethods = nullptr;
  watched->syncStep = IsBackupFile(name, ".bak-journal") ? kBackupSteps[0]
                      : IsBackupFile(name, ".bak")       ? kBackupSteps[1]
                                                         : nullptr;
  const int result = g_real->xOpen(g_real, name, watched->Real(), flags, outFlags);
  if (result == SQLITE_OK) watched->base.pMethods = &kMethods;
  return result;
}

int Delete(sqlite3_vfs*, const char* name, int syncFolder) {
  const int result = g_real->xDelete(g_real, name, syncFolder);
  if (IsBackupFile(name, ".bak-journal")) EndAtBackupStep(kBackupSteps[2]);
  return result;
}

// Makes it the default file system; once per process.
void Install() {
  g_real = sqlite3_vfs_find(nullptr);
  g_vfs = *g_real;
  g_vfs.zName = "kill_campaign";
  g_vfs.pNext = nullptr;
  g_vfs.szOsFile = int(sizeof(File)) + g_real->szOsFile;
  g_vfs.xOpen = Open;
  g_vfs.xDelete = Delete;
  sqlite3_vfs_register(&g_vfs, 1);
}

}  // namespace watched_vfs

// Every statement of the program's databases. Once it has run (PROFILE):
// a write to the defect database inside an edit of the chosen step's kind
// ends the child; the statement has committed by then (each runs alone).
// As it starts (STMT): a record's row going into the backup database arms
// the backup steps.
int WatchStatement(unsigned event, void*, void* statement, void*) {
  if (!g_endStep) return 0;
  auto* const run = static_cast<sqlite3_stmt*>(statement);
  const char* file = sqlite3_db_filename(sqlite3_db_handle(run), "main");
  if (event == SQLITE_TRACE_STMT) {
    const std::string sql = sqlite3_sql(run) ? sqlite3_sql(run) : "";
    if (IsBackupFile(file, ".bak") && (sql.starts_with("insert into BACKUP_GATHER values") ||
                                       sql.starts_with("insert into BACKUP_INSPECT values")))
      g_recordStored = true;
    return 0;
  }
  if (!g_commitStep || std::string(g_commitStep) != g_endStep) return 0;
  if (sqlite3_stmt_readonly(run) || !IsBackupFile(file, "-Fault.db")) return 0;
  kill(getpid(), SIGKILL);
  return 0;
}
int WatchStatements(sqlite3* db, char**, const sqlite3_api_routines*) {
  sqlite3_trace_v2(db, SQLITE_TRACE_STMT | SQLITE_TRACE_PROFILE, WatchStatement, nullptr);
  return SQLITE_OK;
}
// Every connection the child opens from here on, through the watched file
// system and with its statements watched.
void WatchBackup() {
  watched_vfs::Install();
  sqlite3_auto_extension(reinterpret_cast<void (*)()>(WatchStatements));
}

// What a child run does once its program is up: checks, then the script
// from where the runs before left it, then the wait for the server.
void RunChild(CampaignChild& child, const char* folder, bool everyKindFirst) {
  const std::string run = std::getenv(kRunVariable);
  HeldItems items;
  const bool opens = child.ReadHeld(items);
  const std::string probe = "p" + run;
  const std::uint32_t probeId = opens ? child.Add(probe + ":probe", -std::stoi(run)) : 0;
  child.Report("check " + run + " " + std::to_string(opens) + " " + std::to_string(items.size()) +
               " " + std::to_string(probeId));
  g_endStep = std::getenv(kStepVariable);
  if (g_endStep && std::string(g_endStep) == kStallPoint) {
    g_endStep = nullptr;
    // The event loop serves the sender until the parent kills the child.
    const auto deadline = std::chrono::steady_clock::now() + kEventLimit;
    while (std::chrono::steady_clock::now() < deadline) QTest::qWait(20);
    FAIL() << "not killed at the stall";
  }
  std::set<int> done;
  for (const std::string& line : ReadLines(std::filesystem::path(folder) / kProgressFile)) {
    const std::vector<std::string> words = Words(line);
    if (words.size() == 3 && words[0] == "done") done.insert(std::stoi(words[1]));
  }
  const std::vector<ScriptEdit> script =
      MakeScript(std::uint32_t(std::stoul(std::getenv(kSeedVariable))),
                 std::stoul(std::getenv(kRandomKillsVariable)), everyKindFirst);
  for (int k = 0; k < static_cast<int>(script.size()); ++k) {
    if (done.count(k)) continue;
    g_commitStep = kDefectSteps[script[k].kind];
    const std::uint32_t id = child.Run(script[k], k);
    g_commitStep = nullptr;
    ASSERT_NE(id, 0u) << "edit " << k << " refused";
    child.Report("done " + std::to_string(k) + " " + std::to_string(id));
    // The server pump and the sender's answers between two edits.
    QTest::qWait(1);
  }
  ASSERT_EQ(g_endStep, nullptr) << "the chosen step never came";
  if (!child.AwaitUploads()) {
    child.Report("stuck " + child.StuckRecords());
    FAIL() << "records never confirmed";
  }
  ASSERT_TRUE(child.ReadHeld(items));
  for (const auto& [label, item] : items)
    child.Report("feature " + std::to_string(item.first) + " " + item.second);
  child.Report("finished");
}

bool StartedByCampaign() {
  for (const char* variable :
       {kPortVariable, kFolderVariable, kSeedVariable, kRunVariable, kRandomKillsVariable})
    if (!std::getenv(variable)) return false;
  return true;
}

TEST(KillCampaignChild, RunsTheScriptUntilKilled) {
  if (!StartedByCampaign()) GTEST_SKIP() << "started by KillCampaign only";
  const char* folder = std::getenv(kFolderVariable);
  WatchBackup();
  CKel_MapperApp app;
  CMainFrame* frame = StartUploadingChild(app, folder, std::atoi(std::getenv(kPortVariable)));
  ASSERT_NE(frame, nullptr);
  if (std::getenv(kStepVariable)) {
    // The engine the program loaded from its folder.
    void* engine =
        dlopen((std::filesystem::path(folder) / "libcarto_ce.so").c_str(), RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(engine, nullptr);
    auto setHook =
        reinterpret_cast<decltype(&set_WriteStepHook)>(dlsym(engine, "set_WriteStepHook"));
    ASSERT_NE(setHook, nullptr);
    setHook(EndAtChosenStep);
    dlclose(engine);
  }
  FeatureChild child(*frame, std::filesystem::path(folder) / kProgressFile);
  RunChild(child, folder, false);
  sqlite3_reset_auto_extension();
}

// Confirms the pole's defects repaired one after the other, then waits
// until the server confirmed every record.
TEST(KillCampaignChild, RepairsTheDefectsUntilKilled) {
  const char* folder = std::getenv(kFolderVariable);
  const char* port = std::getenv(kPortVariable);
  if (!folder || !port) GTEST_SKIP() << "started by KillCampaign only";
  WatchBackup();
  CKel_MapperApp app;
  CMainFrame* frame = StartUploadingChild(app, folder, std::atoi(port));
  ASSERT_NE(frame, nullptr);
  // As the view opens a repair project: the repairs a kill interrupted are
  // queued here.
  frame->GetView()->GetWorkspaceMgr()->SetEditLayerByName(kPoleLayer);
  frame->GetView()->OpenFaultStore(CKel_MapperView::kRepairTask);
  g_endStep = std::getenv(kStepVariable);
  RepairChild child(*frame, std::filesystem::path(folder) / kProgressFile);
  for (const std::uint32_t id : child.Unrepaired()) {
    g_commitStep = kRepairStep;
    child.Repair(id);
    g_commitStep = nullptr;
    // The server pump and the sender's answers between two repairs.
    QTest::qWait(1);
  }
  ASSERT_EQ(g_endStep, nullptr) << "the chosen step never came";
  ASSERT_TRUE(child.Unrepaired().empty());
  if (!child.AwaitUploads()) {
    child.Report("stuck " + child.StuckRecords());
    FAIL() << "records never confirmed";
  }
  child.Report("finished");
  sqlite3_reset_auto_extension();
}

TEST(KillCampaignChild, RunsTheDefectScriptUntilKilled) {
  if (!StartedByCampaign()) GTEST_SKIP() << "started by KillCampaign only";
  const char* folder = std::getenv(kFolderVariable);
  WatchBackup();
  CKel_MapperApp app;
  CMainFrame* frame = StartUploadingChild(app, folder, std::atoi(std::getenv(kPortVariable)));
  ASSERT_NE(frame, nullptr);
  // As the view opens an inspection project: the defect edits a kill
  // interrupted are queued here.
  frame->GetView()->GetWorkspaceMgr()->SetEditLayerByName(kPoleLayer);
  frame->GetView()->OpenFaultStore(CKel_MapperView::kInspectionTask);
  DefectChild child(*frame, std::filesystem::path(folder) / kProgressFile);
  RunChild(child, folder, true);
  sqlite3_reset_auto_extension();
}

// ---- The parent: kills, starts again and checks. ----

// The first level of a defect text.
std::string FirstLevelOf(const std::string& faultInfo) {
  return faultInfo.substr(0, faultInfo.find(kRecordSeparator));
}

struct Arrival {
  std::uint32_t id;
  std::string operation;
  std::string time;
  std::string text;  // the remark, or the defect text's first level
  int connection;
  bool operator<(const Arrival& o) const {
    return std::tie(id, operation, time, text) < std::tie(o.id, o.operation, o.time, o.text);
  }
};

// Creates P1, a project of the pole layer 杆塔 with one pole (`pole`) in
// the task type given, and opens it in the frame's workspace and upload
// queue; its backup database's path, empty when something failed.
std::filesystem::path OpenPoleProject(CMainFrame& frame, const char* taskType, int& poleId) {
  using namespace workspace_test;
  CWorkspaceMgr* workspace = frame.GetView()->GetWorkspaceMgr();
  std::vector<Geo_string> errors;
  if (!workspace->CreateProject(L"P1", Gauss117(), {Item(kPoleLayer)}, {}, errors)) return {};
  Geo_string projects;
  workspace->GetProjectsFolder(projects);
  const std::filesystem::path project = std::filesystem::path(projects.toWString()) / "P1";
  const ombrix_test::ProgramRun edit = ombrix_test::RunProgram(
      {"/usr/bin/python3",
       std::string(OMBRIX_SOURCE_DIR) + "/test/support/project_xml/project_xml_edit.py",
       (project / "P1.xml").string(), "task_type", taskType});
  Gis_ObjPtr<ITF_VectorLayerAgent> agent;
  ITF_VectorFeature* raw = nullptr;
  if (edit.status != 0 || !workspace->OpenProject(L"P1", errors) ||
      !workspace->AttachLayerByName(kPoleLayer, agent) || agent->CreateFeature(&raw) != 1)
    return {};
  Gis_ObjPtr<ITF_VectorFeature> pole;
  pole.Adopt(raw);
  auto point = NewObject<ITF_Point>(L"Gis_Point", L"ITF_Point");
  const Gis_PointXYZ at{500000, 3000000, 0};
  point->SetCoords(&at);
  pole->SetGeometry(point.get());
  if (pole->Store() != 1) return {};
  poleId = static_cast<int>(pole->GetId());
  frame.GetUploadQueue().Open(workspace);
  return project / "P1.bak";
}

std::filesystem::path OpenInspectionProject(CMainFrame& frame) {
  int pole = 0;
  return OpenPoleProject(frame, "2", pole);
}

// P1 in repair work, its defect database bringing the repair table with
// `defects` defects of the pole, none repaired.
std::filesystem::path OpenRepairProject(CMainFrame& frame, int defects) {
  int pole = 0;
  const std::filesystem::path backup = OpenPoleProject(frame, "3", pole);
  if (backup.empty()) return {};
  std::string sql =
      "create table \"杆塔\"(faultID INTEGER PRIMARY KEY AUTOINCREMENT, featureID int,"
      " faultInfo text, repairResult text, picture_name text);";
  for (int n = 0; n < defects; ++n)
    sql += "insert into \"杆塔\"(featureID, faultInfo, repairResult, picture_name) values(" +
           std::to_string(pole) + ", 'r" + std::to_string(n) +
           "*#*杆塔*#**#**#**#*锈蚀*#**#*一般', '未处理', '');";
  const ombrix_test::ProgramRun run =
      ombrix_test::RunProgram({"sqlite3", (backup.parent_path() / "P1-Fault.db").string(), sql});
  return run.status == 0 ? backup : std::filesystem::path();
}

// What differs between the campaign of collected features and that of
// defects.
struct CampaignKind {
  const char* childFilter;
  std::vector<const char*> chosenSteps;
  int recordType;
  bool everyKindFirst;  // see MakeScript
  // The backup's rows as id|operation|time, the time as the server logs it
  const char* rowsSql;
  // Makes and opens P1 in the frame; its backup database's path, empty
  // when something failed.
  std::filesystem::path (*openProject)(CMainFrame& frame);
};

// The kind's own steps, then the backup's.
template <std::size_t N>
std::vector<const char*> WithBackupSteps(const char* const (&steps)[N]) {
  std::vector<const char*> all(std::begin(steps), std::end(steps));
  all.insert(all.end(), std::begin(kBackupSteps), std::end(kBackupSteps));
  return all;
}

const CampaignKind kFeatureCampaign = {"KillCampaignChild.RunsTheScriptUntilKilled",
                                       WithBackupSteps(kLayerSteps),
                                       13,
                                       false,
                                       "select geoid, distype, gpstime from BACKUP_GATHER",
                                       OpenUploadProject};
// Defect records carry no time: an empty one.
const CampaignKind kDefectCampaign = {
    "KillCampaignChild.RunsTheDefectScriptUntilKilled", WithBackupSteps(kDefectSteps), 30, true,
    "select faultid, distype, '' from BACKUP_INSPECT",  OpenInspectionProject};

class KillCampaign : public ServerTest {
 protected:
  // Runs the campaign of `kind` for each seed of the environment and
  // checks what the server received.
  void RunCampaigns(const CampaignKind& kind);
  // One seed's campaign, in a program folder of its own.
  void RunCampaign(const CampaignKind& kind, std::uint32_t seed);
  // The children started from here on use `server`, this test's program
  // folder and the engine library of the build, and tick fast.
  void PrepareChildren(const DataServer& server) {
    setenv(kPortVariable, std::to_string(server.port()).c_str(), 1);
    setenv(kFolderVariable, folder.path().c_str(), 1);
    std::filesystem::create_symlink(std::filesystem::path(OMBRIX_BIN_DIR) / "libcarto_ce.so",
                                    Path("libcarto_ce.so"));
    setenv("OMBRIX_FRAME_TICK_MS", "5", 1);
  }

  // The child's progress lines.
  std::vector<std::string> Progress() const { return ReadLines(Path(kProgressFile)); }
  // The progress lines whose first word is `first`.
  std::size_t CountProgress(const std::string& first) const {
    std::size_t count = 0;
    for (const std::string& line : Progress()) count += Words(line).at(0) == first;
    return count;
  }
  // The records of the campaign's kind the server took whole, in order.
  static std::vector<Arrival> Arrivals(const DataServer& server, const CampaignKind& kind) {
    using ombrix_test::JsonField;
    std::vector<Arrival> arrivals;
    for (const std::string& line : server.logLines()) {
      if (!IsWholeRecordOf(line, std::to_string(kind.recordType))) continue;
      const int connection = std::stoi(JsonField(line, "conn"));
      if (kind.recordType == kFeatureCampaign.recordType) {
        arrivals.push_back({std::uint32_t(std::stoul(JsonField(line, "geoId"))),
                            JsonField(line, "disType"), JsonField(line, "gpsTime"),
                            RemarkOf(JsonField(line, "attributes")), connection});
      } else {
        arrivals.push_back({std::uint32_t(std::stoul(JsonField(line, "faultId"))),
                            JsonField(line, "disType"), "",
                            FirstLevelOf(JsonField(line, "faultInfo")), connection});
      }
    }
    return arrivals;
  }
  // The backup's rows as the kind's SQL gives them; none while the
  // database cannot be read. The tool reads a copy: it would roll back a
  // journal a kill left beside the backup, which the program's next start
  // must meet.
  static std::optional<std::set<std::string>> BackupRows(const std::filesystem::path& backup,
                                                         const CampaignKind& kind) {
    const ombrix_test::TempFolder folder;
    const std::filesystem::path copy = std::filesystem::path(folder.path()) / "copy.bak";
    std::error_code error, noJournal;
    std::filesystem::copy_file(backup, copy, error);
    std::filesystem::copy_file(backup.string() + "-journal", copy.string() + "-journal", noJournal);
    if (error) return std::nullopt;
    const ombrix_test::ProgramRun run =
        ombrix_test::RunProgram({"sqlite3", copy.string(), kind.rowsSql});
    if (run.status != 0 || !run.errors.empty()) return std::nullopt;
    std::set<std::string> rows;
    std::stringstream in(run.output);
    for (std::string row; std::getline(in, row);) rows.insert(row);
    return rows;
  }
  static std::string RowOf(const Arrival& arrival) {
    return std::to_string(arrival.id) + "|" + arrival.operation + "|" + arrival.time;
  }
};

// The seeds of the environment: OMBRIX_KILL_SEED one seed, OMBRIX_KILL_SEEDS
// "N" (seeds 1 to N) or "first-last"; neither: a new seed.
std::vector<std::uint32_t> SeedsOfTheEnvironment() {
  std::vector<std::uint32_t> seeds;
  if (const char* seed = std::getenv("OMBRIX_KILL_SEED")) seeds.push_back(std::stoul(seed));
  if (const char* range = std::getenv("OMBRIX_KILL_SEEDS")) {
    const std::string text = range;
    const std::size_t dash = text.find('-');
    const std::uint32_t first = dash == std::string::npos ? 1 : std::stoul(text.substr(0, dash));
    const std::uint32_t last = std::stoul(dash == std::string::npos ? text : text.substr(dash + 1));
    for (std::uint32_t seed = first; seed <= last; ++seed) seeds.push_back(seed);
  }
  if (seeds.empty()) seeds.push_back(std::random_device{}());
  return seeds;
}

void KillCampaign::RunCampaigns(const CampaignKind& kind) {
  bool first = true;
  for (const std::uint32_t seed : SeedsOfTheEnvironment()) {
    // The seed before left its program folder: the next starts anew.
    if (!first) {
      for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
        std::filesystem::remove_all(entry.path());
      std::filesystem::create_symlink(std::filesystem::path(OMBRIX_BIN_DIR) / "libmsgcodec_ce.so",
                                      Path("libmsgcodec_ce.so"));
    }
    first = false;
    RunCampaign(kind, seed);
  }
}

void KillCampaign::RunCampaign(const CampaignKind& kind, std::uint32_t seed) {
  const auto started = std::chrono::steady_clock::now();
  WriteWorkingMode(1);
  std::filesystem::path backup;
  {
    CMainFrame& frame = Start();
    backup = kind.openProject(frame);
    ASSERT_FALSE(backup.empty());
    Stop();
  }
  const char* randomKills = std::getenv("OMBRIX_KILL_RANDOM");
  const std::size_t killsAtRandom = randomKills ? std::stoul(randomKills) : kRandomKills;
  std::cout << "kill campaign seed " << seed << " (OMBRIX_KILL_SEED)\n";
  SCOPED_TRACE("seed " + std::to_string(seed));
  const std::filesystem::path go = Path("go");
  const DataServer server({}, {},
                          R"({"stall":{"type":)" + std::to_string(kind.recordType) +
                              R"(,"bytes":200,"until_file":")" + go.string() + "\"}}");
  const ChildLog childLog{Path("child.log")};
  PrepareChildren(server);
  setenv(kSeedVariable, std::to_string(seed).c_str(), 1);
  setenv(kRandomKillsVariable, std::to_string(killsAtRandom).c_str(), 1);
  std::mt19937 random(seed);

  // The runs: the stall, the chosen steps, the random kills, and the last
  // run, which nobody kills.
  std::vector<std::string> points = {kStallPoint};
  points.insert(points.end(), kind.chosenSteps.begin(), kind.chosenSteps.end());
  const std::size_t chosen = points.size();
  points.resize(chosen + killsAtRandom, "random");
  points.emplace_back("end");
  std::vector<std::set<std::string>> rowsAtStart = {BackupRows(backup, kind).value()};
  std::vector<int> lastConnection;
  int failedChecks = 0;
  for (std::size_t run = 0; run < points.size(); ++run) {
    const std::string& point = points[run];
    SCOPED_TRACE("run " + std::to_string(run) + " " + point);
    setenv(kRunVariable, std::to_string(run).c_str(), 1);
    if (run < chosen) {
      setenv(kStepVariable, point.c_str(), 1);
    } else {
      unsetenv(kStepVariable);
    }
    const pid_t pid = StartSelfChild(kind.childFilter, childLog.log);
    ASSERT_GT(pid, 0);
    ChildRun child(pid, kEventLimit);
    ASSERT_TRUE(child.Await([&] { return CountProgress("check") == run + 1; }))
        << "no checks from the child, status " << child.Status();
    std::vector<std::string> check;
    for (const std::string& line : Progress())
      if (Words(line).at(0) == "check") check = Words(line);
    ASSERT_EQ(check.size(), 5u);
    const bool checked = check[2] == "1" && check[4] != "0";
    failedChecks += !checked;
    EXPECT_TRUE(checked) << "store opens with unique ids and readable items: " << check[2]
                         << ", new item " << check[4];
    const std::size_t editsBefore = CountProgress("done");
    const std::size_t recordsBefore = Arrivals(server, kind).size();
    if (point == kStallPoint) {
      ASSERT_TRUE(server.waitLog(
          [](const auto& lines) {
            return std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
              return ombrix_test::JsonField(line, "event") == "stall";
            });
          },
          kEventLimit));
    } else if (run < chosen) {
      // The child ends itself at the step.
      child.Await([] { return false; });
      ASSERT_TRUE(child.Killed()) << "the child did not end at the step, status " << child.Status();
    } else if (point == "random") {
      // The next kill among what is pending: after a few more edits or a
      // few more records, whichever comes first.
      const std::size_t edits = std::uniform_int_distribution<std::size_t>(1, 3)(random);
      const std::size_t records = std::uniform_int_distribution<std::size_t>(1, 4)(random);
      EXPECT_TRUE(child.Await([&] {
        return CountProgress("done") >= editsBefore + edits ||
               Arrivals(server, kind).size() >= recordsBefore + records ||
               CountProgress("finished") > 0;
      })) << "the child stopped, status "
          << child.Status();
    } else {
      EXPECT_TRUE(child.Await([&] { return CountProgress("finished") > 0; }))
          << "the last run did not finish, status " << child.Status();
    }
    child.Kill();
    if (point == kStallPoint) std::ofstream{go};
    ASSERT_TRUE(server.waitLog([](const auto& lines) {
      std::size_t open = 0;
      for (const std::string& line : lines) {
        const std::string event = ombrix_test::JsonField(line, "event");
        open += event == "connect";
        open -= event == "close";
      }
      return open == 0;
    }));
    lastConnection.push_back(LastConnection(server.logLines()));
    const auto rows = BackupRows(backup, kind);
    ASSERT_TRUE(rows);
    rowsAtStart.push_back(*rows);
  }
  // A kill inside the backup's own commit leaves a journal that the next
  // opening rolls back: no backup is ever called damaged.
  for (const auto& entry : std::filesystem::directory_iterator(backup.parent_path()))
    EXPECT_EQ(entry.path().filename().string().find(".damaged"), std::string::npos) << entry.path();

  // What the script and the probes leave in the store, and the ids the
  // child gave them.
  const std::vector<ScriptEdit> script = MakeScript(seed, killsAtRandom, kind.everyKindFirst);
  std::map<std::string, std::string> expected;  // label: remark
  std::set<std::string> deleted;
  for (const ScriptEdit& edit : script) {
    const std::string label = "f" + std::to_string(edit.label);
    if (edit.kind == ScriptEdit::kDelete) {
      expected.erase(label);
      deleted.insert(label);
    } else {
      expected[label] = edit.text;
    }
  }
  std::map<std::string, std::uint32_t> ids;  // label: id
  std::map<std::string, std::string> held;   // label: remark
  for (const std::string& line : Progress()) {
    const std::vector<std::string> words = Words(line);
    if (words[0] == "check" && words[4] != "0") {
      expected["p" + words[1]] = "p" + words[1] + ":probe";
      ids["p" + words[1]] = std::uint32_t(std::stoul(words[4]));
    } else if (words[0] == "done" && script.at(std::stoul(words[1])).kind == ScriptEdit::kAdd) {
      ids["f" + std::to_string(script[std::stoul(words[1])].label)] =
          std::uint32_t(std::stoul(words[2]));
    } else if (words[0] == "feature") {
      held[LabelOf(words[2])] = words[2];
      EXPECT_EQ(ids[LabelOf(words[2])], std::stoul(words[1])) << words[2];
    }
  }
  EXPECT_EQ(held, expected);
  EXPECT_EQ(CountProgress("feature"), held.size()) << "labels held twice";

  // The server: the last record of each id is its latest form; records
  // come again only while their row stood.
  const std::vector<Arrival> arrivals = Arrivals(server, kind);
  std::map<std::uint32_t, Arrival> last;
  std::map<Arrival, std::size_t> firstRun;
  std::size_t resent = 0;
  for (const Arrival& arrival : arrivals) {
    last.insert_or_assign(arrival.id, arrival);
    const std::size_t run = static_cast<std::size_t>(
        std::lower_bound(lastConnection.begin(), lastConnection.end(), arrival.connection) -
        lastConnection.begin());
    const auto [first, isFirst] = firstRun.emplace(arrival, run);
    if (isFirst) continue;
    ++resent;
    EXPECT_NE(first->second, run) << "record of " << arrival.id << " twice in run " << run;
    EXPECT_EQ(rowsAtStart.at(run).count(RowOf(arrival)), 1u)
        << "record of " << arrival.id << " " << arrival.text << " again in run " << run
        << " after its confirmation";
  }
  std::size_t missing = 0, stale = 0;
  for (const auto& [label, id] : ids) {
    SCOPED_TRACE(label);
    const auto found = last.find(id);
    if (found == last.end()) {
      ++missing;
      ADD_FAILURE() << "item " << id << " never arrived";
      continue;
    }
    const bool latest = deleted.count(label)
                            ? found->second.operation == std::to_string(kOperationDelete)
                            : found->second.operation != std::to_string(kOperationDelete) &&
                                  found->second.text == expected[label];
    stale += !latest;
    EXPECT_TRUE(latest) << "item " << id << " last arrived as operation " << found->second.operation
                        << " " << found->second.text;
  }
  EXPECT_EQ(last.size(), ids.size()) << "records of items the script never saved";
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::cout << "kill campaign: " << points.size() - 1 << " kills (" << chosen
            << " at chosen points, " << killsAtRandom << " at random), " << script.size()
            << " edits, " << arrivals.size() << " records received, " << resent
            << " resent after a lost acknowledgement; " << failedChecks
            << " failed restart checks, " << missing << " items never arrived, " << stale
            << " not in their latest form; " << seconds << " s\n";
  for (const char* variable : {kPortVariable, kFolderVariable, kSeedVariable, kRandomKillsVariable,
                               kRunVariable, kStepVariable, "OMBRIX_FRAME_TICK_MS"})
    unsetenv(variable);
}

TEST_F(KillCampaign, EverySavedEditReachesTheServerOnceInItsLatestForm) {
  RunCampaigns(kFeatureCampaign);
}

TEST_F(KillCampaign, EverySavedDefectEditReachesTheServerOnceInItsLatestForm) {
  RunCampaigns(kDefectCampaign);
}

// The repair work's defect database takes the first repair and the program
// dies before anything else is written; started again, it repairs the rest.
// The server receives each repair once.
TEST_F(KillCampaign, ARepairKilledOnceTheDefectDatabaseHoldsItReachesTheServerOnce) {
  constexpr int kDefects = 3;
  WriteWorkingMode(1);
  std::filesystem::path backup;
  {
    CMainFrame& frame = Start();
    backup = OpenRepairProject(frame, kDefects);
    ASSERT_FALSE(backup.empty());
    Stop();
  }
  const std::filesystem::path faults = backup.parent_path() / "P1-Fault.db";
  const DataServer server;
  const ChildLog childLog{Path("child.log")};
  PrepareChildren(server);
  for (const char* step : {kRepairStep, "end"}) {
    SCOPED_TRACE(step);
    if (step == kRepairStep) {
      setenv(kStepVariable, step, 1);
    } else {
      unsetenv(kStepVariable);
    }
    const pid_t pid =
        StartSelfChild("KillCampaignChild.RepairsTheDefectsUntilKilled", childLog.log);
    ASSERT_GT(pid, 0);
    ChildRun child(pid, kEventLimit);
    if (step == kRepairStep) {
      child.Await([] { return false; });
      ASSERT_TRUE(child.Killed()) << "the child did not end at the step, status " << child.Status();
      // The defect database holds the repair; the backup holds no record.
      EXPECT_EQ(BackupSql(faults, "select faultID from \"杆塔\" where repairResult = '已处理'"),
                "1");
      EXPECT_EQ(BackupSql(backup, "select count(*) from BACKUP_REPAIR"), "0");
    } else {
      EXPECT_TRUE(child.Await([&] { return CountProgress("finished") > 0; }))
          << "the last run did not finish, status " << child.Status();
    }
  }
  std::map<std::string, int> repairs;  // by defect id
  for (const std::string& line : server.logLines()) {
    if (!IsWholeRecordOf(line, "31")) continue;
    EXPECT_EQ(ombrix_test::JsonField(line, "disType"), "0") << line;
    // "已处理", as the server's log writes it.
    EXPECT_EQ(ombrix_test::JsonField(line, "faultInfo"), R"(\u5df2\u5904\u7406)") << line;
    ++repairs[ombrix_test::JsonField(line, "faultId")];
  }
  EXPECT_EQ(repairs, (std::map<std::string, int>{{"1", 1}, {"2", 1}, {"3", 1}}));
  for (const char* variable :
       {kPortVariable, kFolderVariable, kStepVariable, "OMBRIX_FRAME_TICK_MS"})
    unsetenv(variable);
}

}  // namespace
}  // namespace program_test
