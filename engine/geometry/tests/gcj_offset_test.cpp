// The GCJ-02 shift: the routine's own numbers, the bounds, and agreement
// with an independent implementation of the published algorithm (the npm
// package gcoord, run by node).

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "gcj_offset.h"
#include "geo_angles.h"

extern char** environ;

using namespace korvath_map;

namespace {

int32_t Units(double degrees) { return static_cast<int32_t>(degrees * kGcjUnitsPerDegree); }
double Degrees(int32_t units) { return units * kGcjDegreesPerUnit; }

// An executable of that name on PATH, or empty.
std::string FindOnPath(const char* name) {
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path ? path : "");
  for (std::string dir; std::getline(dirs, dir, ':');) {
    std::string candidate = (dir.empty() ? "." : dir) + "/" + name;
    if (::access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return {};
}

// Runs the program with its arguments in `dir`, no shell; its exit status
// and standard output.
int RunProgram(const std::string& dir, std::vector<std::string> args, std::string* output = nullptr) {
  int pipeFds[2];
  if (::pipe(pipeFds) != 0) return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
  posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipeFds[1]);
  std::string out;
  char buffer[4096];
  for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;) out.append(buffer, n);
  ::close(pipeFds[0]);
  if (spawned != 0) return -1;
  int status = 0;
  ::waitpid(pid, &status, 0);
  if (output) *output = out;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A folder of its own under the system's temporary folder, removed with
// all it holds; empty when none could be made.
class ScratchFolder {
 public:
  ScratchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "ombrix_gcj_XXXXXX").string();
    if (::mkdtemp(pattern.data())) path_ = pattern;
  }
  ~ScratchFolder() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace

TEST(GcjOffset, SeriesSine) {
  EXPECT_NEAR(GcjSeriesSine(1.5707963267948966), 0.99999994, 5e-8);
  EXPECT_NEAR(GcjSeriesSine(3.141592653589793), -0.00045, 5e-5);
  EXPECT_NEAR(GcjSeriesSine(0.0174532925199433), 0.01745240643728352, 1e-16);
  for (double x : {0.3, 1.0, 2.5, 7.0, 100.0}) EXPECT_EQ(GcjSeriesSine(-x), -GcjSeriesSine(x));
}

TEST(GcjOffset, BeijingMovesEastAndNorth) {
  int32_t lon = 0, lat = 0;
  ASSERT_EQ(WgsToGcj(Units(116.397), Units(39.909), &lon, &lat), 0);
  EXPECT_NEAR(Degrees(lon) - 116.397, 0.00625, 1.5e-5);
  EXPECT_NEAR(Degrees(lat) - 39.909, 0.00141, 1.5e-5);
  // Repeated conversions differ by the random draws only: under a metre.
  int32_t lon2 = 0, lat2 = 0;
  WgsToGcj(Units(116.397), Units(39.909), &lon2, &lat2);
  EXPECT_LT(std::abs(lon2 - lon), 40);
  EXPECT_LT(std::abs(lat2 - lat), 40);
}

TEST(GcjOffset, OutsideTheBoxGivesZeros) {
  struct Case {
    double lon, lat;
  } cases[] = {{10, 10}, {116, 0.5}, {72.0, 30}, {138, 30}, {100, 56}};
  for (const auto& c : cases) {
    int32_t lon = 1, lat = 1;
    EXPECT_EQ(WgsToGcj(Units(c.lon), Units(c.lat), &lon, &lat), kGcjOutOfBounds) << c.lon << "," << c.lat;
    EXPECT_EQ(lon, 0);
    EXPECT_EQ(lat, 0);
  }
  int32_t lon = 0, lat = 0;
  EXPECT_EQ(WgsToGcj(Units(72.0045), Units(0.8294), &lon, &lat), 0);
  EXPECT_EQ(WgsToGcj(Units(137.834), Units(55.827), &lon, &lat), 0);
}

TEST(GcjOffset, AgreesWithAnIndependentImplementation) {
  const std::string node = FindOnPath("node"), npm = FindOnPath("npm");
  if (node.empty() || npm.empty()) GTEST_SKIP() << "node and npm are not on PATH: the comparison with gcoord is skipped";
  // The pinned package goes into a scratch folder, never into the source
  // tree; npm's own cache first, so a machine that fetched it once needs
  // no network.
  ScratchFolder scratch;
  ASSERT_FALSE(scratch.path().empty()) << "no temporary folder for the install of gcoord";
  const std::filesystem::path package = std::filesystem::path(OMBRIX_SOURCE_DIR) / "engine/geometry/tests/gcj";
  for (const char* name : {"package.json", "package-lock.json"})
    std::filesystem::copy_file(package / name, scratch.path() / name);
  const std::string dir = scratch.path().string();
  if (RunProgram(dir, {npm, "ci", "--offline", "--no-audit", "--no-fund"}) != 0 &&
      RunProgram(dir, {npm, "ci", "--no-audit", "--no-fund"}) != 0)
    GTEST_SKIP() << "npm ci of gcoord failed, from the cache and from the registry: the comparison with gcoord is skipped";

  std::vector<std::pair<double, double>> points;
  for (double lon = 73.3; lon < 137.5; lon += 2.9)
    for (double lat = 1.1; lat < 55.5; lat += 2.7) points.emplace_back(lon, lat);
  std::string json = "[";
  for (auto& [lon, lat] : points) json += "[" + std::to_string(lon) + "," + std::to_string(lat) + "],";
  json.back() = ']';
  const std::string script =
      "const g = require('gcoord');"
      "for (const p of JSON.parse(process.argv[1])) {"
      "  const r = g.transform(p, g.WGS84, g.GCJ02);"
      "  console.log(r[0].toFixed(12) + ' ' + r[1].toFixed(12));"
      "}";
  std::string output;
  ASSERT_EQ(RunProgram(dir, {node, "-e", script, json}, &output), 0);
  std::istringstream lines(output);
  double worst = 0;
  for (auto& [lon, lat] : points) {
    double refLon = 0, refLat = 0;
    ASSERT_TRUE(lines >> refLon >> refLat);
    int32_t gotLon = 0, gotLat = 0;
    ASSERT_EQ(WgsToGcj(Units(lon), Units(lat), &gotLon, &gotLat), 0);
    const double metresPerDegree = 111319.49;
    double dx = (Degrees(gotLon) - refLon) * metresPerDegree * std::cos(lat * kDegToRad);
    double dy = (Degrees(gotLat) - refLat) * metresPerDegree;
    double apart = std::hypot(dx, dy);
    worst = std::max(worst, apart);
    EXPECT_LT(apart, 2.0) << lon << "," << lat;
  }
  RecordProperty("worst_metres", std::to_string(worst));
}
