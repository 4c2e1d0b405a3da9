// The program killed again and again while it collects, edits, deletes and
// uploads, as a dead battery kills it: a scripted collection drawn from a
// seed runs in a child process (this test program, started again to run
// only the child below) against the data-server simulator; the parent
// kills it at chosen steps of the layer's write and of the queue and at
// random moments among what is still pending, and starts it again.
//
// After each start the child checks its layer: it opens, its ids are
// unique, every feature reads back with its geometry, and it takes a new
// feature. At the end the child runs the rest of the script and waits
// until the server confirmed everything, and the server's log must hold
// every saved edit in its latest form:
// - the last record the server received for each feature id is the
//   feature as the layer finally holds it (its attribute text), or its
//   deletion when the script deleted it, and no feature the layer holds or
//   the script deleted is missing;
// - a record arrives once. It may come again, whole and the same, only in
//   a run that started while its row still stood in the backup database:
//   the server had it, but the kill took its acknowledgement. A record
//   whose row was gone (acknowledged) never comes again, and no record
//   comes twice within one run.
// The seed is printed; OMBRIX_KILL_SEED sets it.

#include <signal.h>
#include <sys/wait.h>

#include <dlfcn.h>
#include <chrono>
#include <iostream>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <thread>

#include "carto_exports.h"
#include "dlg_tab_attritute.h"
#include "engine_out.h"
#include "geo_path.h"
#include "itf_arrays.h"
#include "self_child.h"
#include "server_requests.h"
#include "upload_operation.h"
#include "upload_project.h"

namespace program_test {
namespace {

using namespace korvath_map;

constexpr int kRandomKills = 5;  // OMBRIX_KILL_RANDOM sets another number
// Steps where the child ends itself at the first pass after its checks:
// inside the layer's block files, and once the layer holds the edit but
// the backup database does not yet.
const char* const kChosenSteps[] = {"page written", "index written", "row written",
                                    "row committed"};
// The server holds the first record mid-frame: the kill finds the sender
// in the middle of it.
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

// One edit of the script. Features are known by a label, the text before
// ':' of their remark; the rest tells the edit that wrote it.
struct ScriptEdit {
  enum Kind { kAdd, kModify, kDelete } kind;
  int label;
  std::string text;  // the remark written; empty for a deletion
};

std::string LabelOf(const std::string& text) { return text.substr(0, text.find(':')); }

// The script of a campaign of `randomKills` kills at random: two edits for
// each and some more, so that the kills land among them.
std::vector<ScriptEdit> MakeScript(std::uint32_t seed, std::size_t randomKills) {
  std::mt19937 random(seed);
  std::vector<int> live;
  std::vector<ScriptEdit> script;
  const int edits = static_cast<int>(2 * randomKills + 10);
  for (int k = 0; k < edits; ++k) {
    const int draw = live.empty() ? 0 : std::uniform_int_distribution<int>(0, 9)(random);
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

// The progress file's lines: what the child did, one line each.
std::vector<std::string> ReadLines(const std::filesystem::path& file) {
  std::vector<std::string> lines;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::vector<std::string> Words(const std::string& line) {
  std::vector<std::string> words;
  std::istringstream in(line);
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

// ---- The child: the program on the campaign's program folder. ----

class CampaignChild {
 public:
  CampaignChild(CMainFrame& frame, std::filesystem::path progress)
      : m_frame(frame),
        m_workspace(*frame.GetView()->GetWorkspaceMgr()),
        m_progress(std::move(progress)) {}

  // A line of progress, in the file before the next edit starts.
  void Report(const std::string& line) {
    std::ofstream(m_progress, std::ios::app) << line << "\n";
    std::cout << line << std::endl;
  }

  // The layer's features by label; false when the layer does not open, an
  // id comes twice or a feature does not read back with a geometry.
  bool ReadLayer(std::map<std::string, std::pair<std::uint32_t, std::string>>& features) {
    features.clear();
    Gis_ObjPtr<ITF_VectorLayerAgent> agent;
    if (!m_workspace.AttachLayerByName(kUploadLayer, agent)) return false;
    const auto ids = TakeOut<ITF_IntArray>([&](ITF_IntArray** out) { agent->GetAllIds(out); });
    if (!ids) return false;
    std::set<int> seen;
    for (std::uint32_t i = 0; i < ids->GetCount(); ++i) {
      int id = 0;
      if (!ids->GetAt(i, &id) || !seen.insert(id).second) return false;
      const auto feature =
          TakeOut<ITF_VectorFeature>([&](ITF_VectorFeature** out) { agent->GetFeature(id, out); });
      const auto geometry =
          feature ? TakeOut<ITF_Geometry>([&](ITF_Geometry** out) { feature->GetGeometry(out); })
                  : Gis_ObjPtr<ITF_Geometry>();
      const auto value =
          feature
              ? TakeOut<ITF_FieldValue>([&](ITF_FieldValue** out) { feature->GetValue(0, out); })
              : Gis_ObjPtr<ITF_FieldValue>();
      if (!geometry || !value) return false;
      const std::string text = value->GetString() ? value->GetString() : "";
      features[LabelOf(text)] = {std::uint32_t(id), text};
    }
    return static_cast<int>(seen.size()) == agent->GetFeatureCount();
  }

  // A new feature through the attribute dialog's OK, as the collection
  // saves it; its id, 0 when the layer refused it.
  std::uint32_t Collect(const std::string& text, double offset) {
    Gis_ObjPtr<ITF_VectorLayerAgent> agent;
    if (!m_workspace.AttachLayerByName(kUploadLayer, agent)) return 0;
    ITF_VectorFeature* raw = nullptr;
    if (agent->CreateFeature(&raw) != 1) return 0;
    Gis_ObjPtr<ITF_VectorFeature> feature;
    feature.Adopt(raw);
    feature->SetGeometry(Line(offset).get());
    feature->SetValueText(0, text.c_str());
    CDlgTabAttritute dialog(nullptr, &m_workspace, &m_frame.GetBackupSender());
    dialog.SetLayerName(kUploadLayer);
    dialog.SetFeature(feature);
    dialog.OnInitDialog();
    dialog.OnOK();
    return feature->GetId();
  }

  // A stored feature's remark and line changed in the order the attribute
  // dialog and the vertex edit follow: the edit noted, the layer written,
  // the record queued.
  bool Modify(std::uint32_t id, const std::string& text, double offset) {
    Gis_ObjPtr<ITF_VectorLayerAgent> agent;
    if (!m_workspace.AttachLayerByName(kUploadLayer, agent)) return false;
    const auto feature = TakeOut<ITF_VectorFeature>(
        [&](ITF_VectorFeature** out) { agent->GetFeature(static_cast<int>(id), out); });
    if (!feature) return false;
    CDataBackupSender& queue = m_frame.GetBackupSender();
    const std::uint32_t fixTime = CGlobalData::GetInstance()->GetGnssSeconds();
    queue.NoteGatherEdit(kUploadLayer, feature, kOperationModify, fixTime);
    feature->SetGeometry(Line(offset).get());
    feature->SetValueText(0, text.c_str());
    if (feature->Store() != 1) {
      queue.DropGatherEdit(kUploadLayer);
      return false;
    }
    return queue.QueueGatherFeature(feature, kOperationModify, 0, fixTime);
  }

  // Deleted as the view deletes its selection.
  bool Delete(std::uint32_t id) {
    CWorkspaceMgr::Layer layer;
    Gis_ObjPtr<ITF_VectorLayerAgent> agent;
    if (!m_workspace.FindLayer(kUploadLayer, layer) ||
        !m_workspace.AttachLayerByName(kUploadLayer, agent))
      return false;
    auto ids = workspace_test::NewObject<ITF_IntArray>(L"Gis_IntArray", L"ITF_IntArray");
    ids->Add(static_cast<int>(id));
    agent->SelectByIds(ids.get(), 0);
    return m_frame.GetView()->DeleteSelectedFeatures(layer) == 1;
  }

  // Runs edit `k` of the script again from the start: an edit the layer
  // took before a kill is not made twice. The feature's id, 0 when the
  // layer refused the edit.
  std::uint32_t Run(const ScriptEdit& edit, int k) {
    std::map<std::string, std::pair<std::uint32_t, std::string>> features;
    if (!ReadLayer(features)) return 0;
    const std::string label = "f" + std::to_string(edit.label);
    const auto found = features.find(label);
    switch (edit.kind) {
      case ScriptEdit::kAdd:
        if (found != features.end()) return found->second.first;
        return Collect(edit.text, edit.label);
      case ScriptEdit::kModify:
        if (found == features.end()) return 0;
        if (found->second.second == edit.text) return found->second.first;
        return Modify(found->second.first, edit.text, edit.label + k / 100.0) ? found->second.first
                                                                              : 0;
      case ScriptEdit::kDelete:
        // The note of a deletion the kill interrupted queued it at the start.
        if (found == features.end()) return 1;
        return Delete(found->second.first) ? found->second.first : 0;
    }
    return 0;
  }

  // Serves the event loop until the server confirmed every record: the
  // backup database holds none.
  bool AwaitUploads(const std::filesystem::path& backup) {
    return Eventually([&] {
      return CBackupDb(Geo_string(backup.wstring().c_str()), 1)
          .DataIds(CBackupDb::kGatherTable)
          .empty();
    });
  }

 private:
  static Gis_ObjPtr<ITF_Polyline> Line(double offset) {
    using workspace_test::NewObject;
    auto path = NewObject<ITF_Path>(L"Gis_Path", L"ITF_Path");
    for (const Gis_PointXYZ& point : {Gis_PointXYZ{offset, 0, 0}, Gis_PointXYZ{offset, 10, 0}})
      path->AddPoint(&point, 0);
    auto line = NewObject<ITF_Polyline>(L"Gis_Polyline", L"ITF_Polyline");
    line->AddPart(path.get());
    return line;
  }

  CMainFrame& m_frame;
  CWorkspaceMgr& m_workspace;
  const std::filesystem::path m_progress;
};

// The chosen step, where the child ends as if killed.
const char* g_endStep = nullptr;
void EndAtChosenStep(const char* step) {
  if (g_endStep && std::string(step) == g_endStep) kill(getpid(), SIGKILL);
}

TEST(KillCampaignChild, RunsTheScriptUntilKilled) {
  const char* port = std::getenv(kPortVariable);
  const char* folder = std::getenv(kFolderVariable);
  const char* seed = std::getenv(kSeedVariable);
  const char* run = std::getenv(kRunVariable);
  if (!port || !folder || !seed || !run || !std::getenv(kRandomKillsVariable))
    GTEST_SKIP() << "started by KillCampaign only";
  CKel_MapperApp app;
  CMainFrame* started = StartUploadingChild(app, folder, std::atoi(port));
  ASSERT_NE(started, nullptr);
  CMainFrame& frame = *started;
  CWorkspaceMgr* workspace = frame.GetView()->GetWorkspaceMgr();

  CampaignChild child(frame, std::filesystem::path(folder) / kProgressFile);
  std::map<std::string, std::pair<std::uint32_t, std::string>> features;
  const bool opens = child.ReadLayer(features);
  const std::string probe = "p" + std::string(run);
  const std::uint32_t probeId = opens ? child.Collect(probe + ":probe", -std::atoi(run)) : 0;
  child.Report("check " + std::string(run) + " " + std::to_string(opens) + " " +
               std::to_string(features.size()) + " " + std::to_string(probeId));

  if (const char* step = std::getenv(kStepVariable)) {
    g_endStep = step;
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
  std::set<int> done;
  for (const std::string& line : ReadLines(std::filesystem::path(folder) / kProgressFile)) {
    const std::vector<std::string> words = Words(line);
    if (words.size() == 3 && words[0] == "done") done.insert(std::stoi(words[1]));
  }
  const std::vector<ScriptEdit> script =
      MakeScript(std::uint32_t(std::stoul(seed)), std::stoul(std::getenv(kRandomKillsVariable)));
  for (int k = 0; k < static_cast<int>(script.size()); ++k) {
    if (done.count(k)) continue;
    const std::uint32_t id = child.Run(script[k], k);
    ASSERT_NE(id, 0u) << "edit " << k << " refused";
    child.Report("done " + std::to_string(k) + " " + std::to_string(id));
    // The server pump and the sender's answers between two edits.
    QTest::qWait(1);
  }
  ASSERT_EQ(g_endStep, nullptr) << "the chosen step never came";
  Geo_string projects;
  workspace->GetProjectsFolder(projects);
  const std::filesystem::path backup =
      std::filesystem::path(projects.toWString()) / "P1" / "P1.bak";
  if (!child.AwaitUploads(backup)) {
    child.Report("stuck " + BackupSql(backup, "select geoid, distype from BACKUP_GATHER"));
    FAIL() << "records never confirmed";
  }
  ASSERT_TRUE(child.ReadLayer(features));
  for (const auto& [label, feature] : features)
    child.Report("feature " + std::to_string(feature.first) + " " + feature.second);
  child.Report("finished");
}

// ---- The parent: kills, starts again and checks. ----

// The remark of a record's attribute text: field name, type and value of
// each field, joined by "*#*".
std::string RemarkOf(const std::string& attributes) {
  const std::string separator = "*#*";
  std::size_t at = 0;
  for (int skip = 0; skip < 2 && at != std::string::npos; ++skip) {
    at = attributes.find(separator, at);
    if (at != std::string::npos) at += separator.size();
  }
  if (at == std::string::npos) return {};
  return attributes.substr(at, attributes.find(separator, at) - at);
}

struct Arrival {
  std::uint32_t id;
  std::string operation;
  std::string time;
  std::string attributes;
  int connection;
  bool operator<(const Arrival& o) const {
    return std::tie(id, operation, time, attributes) <
           std::tie(o.id, o.operation, o.time, o.attributes);
  }
};

// A started child, killed and reaped once.
class ChildRun {
 public:
  explicit ChildRun(pid_t pid) : m_pid(pid) {}
  ChildRun(const ChildRun&) = delete;
  ChildRun& operator=(const ChildRun&) = delete;
  ~ChildRun() { Kill(); }

  // Waits for `done` while the child lives; false when it ended first (it
  // is reaped then) or the time ran out.
  template <class Condition>
  bool Await(Condition done) {
    const auto deadline = std::chrono::steady_clock::now() + kEventLimit;
    while (!done()) {
      if (m_ended || waitpid(m_pid, &m_status, WNOHANG) == m_pid) {
        m_ended = true;
        return done();
      }
      if (std::chrono::steady_clock::now() > deadline) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
  }
  void Kill() {
    if (m_ended) return;
    kill(m_pid, SIGKILL);
    waitpid(m_pid, &m_status, 0);
    m_ended = true;
  }
  // Ended by itself, not by the parent's kill or a chosen step's.
  bool EndedByItself() const { return m_ended && !WIFSIGNALED(m_status); }
  bool Killed() const { return m_ended && WIFSIGNALED(m_status) && WTERMSIG(m_status) == SIGKILL; }
  int Status() const { return m_status; }

 private:
  const pid_t m_pid;
  bool m_ended = false;
  int m_status = 0;
};

class KillCampaign : public ServerTest {
 protected:
  // The child's progress lines.
  std::vector<std::string> Progress() const { return ReadLines(Path(kProgressFile)); }
  // The progress lines whose first word is `first`.
  std::size_t CountProgress(const std::string& first) const {
    std::size_t count = 0;
    for (const std::string& line : Progress()) count += Words(line).at(0) == first;
    return count;
  }
  // The records the server took whole, in order.
  static std::vector<Arrival> Arrivals(const DataServer& server) {
    std::vector<Arrival> arrivals;
    for (const std::string& line : server.logLines()) {
      if (!IsWholeRecord(line)) continue;
      using ombrix_test::JsonField;
      arrivals.push_back({std::uint32_t(std::stoul(JsonField(line, "geoId"))),
                          JsonField(line, "disType"), JsonField(line, "gpsTime"),
                          RemarkOf(JsonField(line, "attributes")),
                          std::stoi(JsonField(line, "conn"))});
    }
    return arrivals;
  }
  // The backup's rows: feature id, operation and time, as the server logs
  // them; none while the database cannot be read.
  static std::optional<std::set<std::string>> BackupRows(const std::filesystem::path& backup) {
    const ombrix_test::ProgramRun run = ombrix_test::RunProgram(
        {"sqlite3", backup.string(), "select geoid, distype, gpstime from BACKUP_GATHER"});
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

TEST_F(KillCampaign, EverySavedEditReachesTheServerOnceInItsLatestForm) {
  const auto started = std::chrono::steady_clock::now();
  const char* given = std::getenv("OMBRIX_KILL_SEED");
  const std::uint32_t seed = given ? std::uint32_t(std::stoul(given)) : std::random_device{}();
  const char* randomKills = std::getenv("OMBRIX_KILL_RANDOM");
  const std::size_t killsAtRandom = randomKills ? std::stoul(randomKills) : kRandomKills;
  std::cout << "kill campaign seed " << seed << " (OMBRIX_KILL_SEED)\n";
  SCOPED_TRACE("seed " + std::to_string(seed));
  WriteWorkingMode(1);
  std::filesystem::path backup;
  {
    CMainFrame& frame = Start();
    backup = OpenUploadProject(frame);
    ASSERT_FALSE(backup.empty());
    Stop();
  }
  const std::filesystem::path go = Path("go");
  const DataServer server(
      {}, {}, R"({"stall":{"type":13,"bytes":200,"until_file":")" + go.string() + "\"}}");
  const ChildLog childLog{Path("child.log")};
  setenv(kPortVariable, std::to_string(server.port()).c_str(), 1);
  setenv(kFolderVariable, folder.path().c_str(), 1);
  setenv(kSeedVariable, std::to_string(seed).c_str(), 1);
  setenv(kRandomKillsVariable, std::to_string(killsAtRandom).c_str(), 1);
  std::filesystem::create_symlink(std::filesystem::path(OMBRIX_BIN_DIR) / "libcarto_ce.so",
                                  Path("libcarto_ce.so"));
  setenv("OMBRIX_FRAME_TICK_MS", "5", 1);
  std::mt19937 random(seed);

  // The runs: the stall, the chosen steps, the random kills, and the last
  // run, which nobody kills.
  std::vector<std::string> points = {kStallPoint};
  for (const char* step : kChosenSteps) points.push_back(step);
  const std::size_t chosen = points.size();
  points.resize(chosen + killsAtRandom, "random");
  points.emplace_back("end");
  std::vector<std::set<std::string>> rowsAtStart = {BackupRows(backup).value()};
  std::vector<int> lastConnection;
  int failedChecks = 0;
  for (std::size_t run = 0; run < points.size(); ++run) {
    const std::string& point = points[run];
    SCOPED_TRACE("run " + std::to_string(run) + " " + point);
    setenv(kRunVariable, std::to_string(run).c_str(), 1);
    if (run >= 1 && run < chosen) {
      setenv(kStepVariable, point.c_str(), 1);
    } else {
      unsetenv(kStepVariable);
    }
    const pid_t pid = StartSelfChild("KillCampaignChild.*", childLog.log);
    ASSERT_GT(pid, 0);
    ChildRun child(pid);
    ASSERT_TRUE(child.Await([&] { return CountProgress("check") == run + 1; }))
        << "no checks from the child, status " << child.Status();
    std::vector<std::string> check;
    for (const std::string& line : Progress())
      if (Words(line).at(0) == "check") check = Words(line);
    ASSERT_EQ(check.size(), 5u);
    const bool checked = check[2] == "1" && check[4] != "0";
    failedChecks += !checked;
    EXPECT_TRUE(checked) << "layer opens with unique ids and readable features: " << check[2]
                         << ", new feature " << check[4];
    const std::size_t editsBefore = CountProgress("done");
    const std::size_t recordsBefore = Arrivals(server).size();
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
               Arrivals(server).size() >= recordsBefore + records || CountProgress("finished") > 0;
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
    const auto rows = BackupRows(backup);
    ASSERT_TRUE(rows);
    rowsAtStart.push_back(*rows);
  }

  // What the script and the probes leave in the layer, and the ids the
  // child gave them.
  const std::vector<ScriptEdit> script = MakeScript(seed, killsAtRandom);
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
  const std::vector<Arrival> arrivals = Arrivals(server);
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
        << "record of " << arrival.id << " " << arrival.attributes << " again in run " << run
        << " after its confirmation";
  }
  std::size_t missing = 0, stale = 0;
  for (const auto& [label, id] : ids) {
    SCOPED_TRACE(label);
    const auto found = last.find(id);
    if (found == last.end()) {
      ++missing;
      ADD_FAILURE() << "feature " << id << " never arrived";
      continue;
    }
    const bool latest = deleted.count(label)
                            ? found->second.operation == std::to_string(kOperationDelete)
                            : found->second.operation != std::to_string(kOperationDelete) &&
                                  found->second.attributes == expected[label];
    stale += !latest;
    EXPECT_TRUE(latest) << "feature " << id << " last arrived as operation "
                        << found->second.operation << " " << found->second.attributes;
  }
  EXPECT_EQ(last.size(), ids.size()) << "records of features the script never saved";
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::cout << "kill campaign: " << points.size() - 1 << " kills (" << chosen
            << " at chosen points, " << killsAtRandom << " at random), " << script.size()
            << " edits, " << arrivals.size() << " records received, " << resent
            << " resent after a lost acknowledgement; " << failedChecks
            << " failed restart checks, " << missing << " features never arrived, " << stale
            << " not in their latest form; " << seconds << " s\n";
  for (const char* variable : {kPortVariable, kFolderVariable, kSeedVariable, kRandomKillsVariable,
                               kRunVariable, kStepVariable, "OMBRIX_FRAME_TICK_MS"})
    unsetenv(variable);
}

}  // namespace
}  // namespace program_test
