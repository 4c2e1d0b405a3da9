// Relay latency of correction blocks: 200-byte blocks fed at 4 Hz into
// rtklib's str2str caster on 127.0.0.1, timed from the feed until the whole
// block has reached a pseudo-terminal, through two clients of the caster at
// once: our correction session writing into one socat terminal pair, and
// "str2str -in ntrip://... -out serial://pts/N:115200" writing into another.
// Each client's latencies become one benchmark (one iteration a block, its
// latency as the iteration's time); each repetition measures anew. The
// medians and 95th percentiles of all blocks are printed at the end beside
// the target: our median at most str2str's.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "bench_ratio.h"
#include "caster_session.h"
#include "free_port.h"
#include "peer_program.h"
#include "pty_pair.h"
#include "str2str_caster.h"
#include "temp_folder.h"
#include "wait_until.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kBlocks = 120;  // 30 s at 4 Hz
constexpr auto kPeriod = std::chrono::milliseconds(250);
constexpr std::size_t kBlockSize = 200;
constexpr auto kWarmUpLimit = std::chrono::seconds(15);

// "<number>" and filler up to 200 bytes: the filler holds no "<", so a
// reader finds each block's start in the stream.
std::string Block(int number) {
  std::string block(1, '<');
  block.append(std::to_string(number)).append(1, '>');
  block.resize(kBlockSize, '.');
  return block;
}

// One client's terminal pair: the blocks as they complete at its far end.
class Arrivals {
 public:
  // The end the client writes to.
  const std::string& port() const { return m_cable.portPath(); }
  // Reads what is there and notes, for each block completed, when.
  void Read(Clock::time_point now) {
    const std::string& stream = m_cable.received();
    for (;;) {
      const std::size_t start = stream.find('<', m_parsed);
      if (start == std::string::npos || stream.size() - start < kBlockSize) break;
      m_when.emplace(std::atoi(stream.c_str() + start + 1), now);
      m_parsed = start + kBlockSize;
    }
  }
  bool Has(int number) const { return m_when.count(number) != 0; }
  const std::map<int, Clock::time_point>& When() const { return m_when; }

 private:
  ombrix_test::PtyPair m_cable;
  std::size_t m_parsed = 0;                 // bytes of the stream looked at
  std::map<int, Clock::time_point> m_when;  // block number -> completed
};

// The str2str client relaying the mount point to a terminal.
class Str2StrClient {
 public:
  Str2StrClient(std::uint16_t casterPort, const std::string& terminal) {
    const std::string program = ombrix_test::FindProgram("str2str");
    // rtklib names a serial port by its path below /dev.
    char* const real = ::realpath(terminal.c_str(), nullptr);
    if (!real) throw std::runtime_error("no terminal at " + terminal);
    const std::string device = std::string(real).substr(std::string("/dev/").size());
    ::free(real);
    const ombrix_test::StartedProgram started = ombrix_test::StartProgram(
        {program, "-in", "ntrip://user:pass@127.0.0.1:" + std::to_string(casterPort) + "/MOUNT",
         "-out", "serial://" + device + ":115200"});
    m_pid = started.pid;
    m_output = started.output;
  }
  ~Str2StrClient() {
    ::kill(m_pid, SIGKILL);
    ::waitpid(m_pid, nullptr, 0);
    ::close(m_output);
  }

 private:
  pid_t m_pid = -1;
  int m_output = -1;
};

struct Latencies {
  std::vector<double> ours, str2str;  // seconds, one a block that arrived
};

// Feeds blocks from `first` to `last` at 4 Hz, looking at both ends every
// 0.2 ms meanwhile; then gives the stragglers 2 s.
void Feed(ombrix_test::Str2Str& caster, Arrivals& ours, Arrivals& theirs, int first, int last,
          std::map<int, Clock::time_point>& sent) {
  const auto read = [&](Clock::time_point until) {
    while (Clock::now() < until) {
      const auto now = Clock::now();
      ours.Read(now);
      theirs.Read(now);
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
  };
  auto next = Clock::now();
  for (int number = first; number <= last; ++number) {
    sent[number] = Clock::now();
    if (!caster.Feed(Block(number))) throw std::runtime_error("the caster's input is gone");
    next += kPeriod;
    read(next);
  }
  if (first != last) read(Clock::now() + std::chrono::seconds(2));
}

std::vector<double> LatenciesOf(const Arrivals& end, const std::map<int, Clock::time_point>& sent,
                                int from) {
  std::vector<double> seconds;
  for (const auto& [number, when] : end.When()) {
    if (number < from) continue;
    seconds.push_back(std::chrono::duration<double>(when - sent.at(number)).count());
  }
  return seconds;
}

Latencies Measure() {
  const std::uint16_t casterPort = ombrix_test::FreePort();
  ombrix_test::Str2Str caster(casterPort);
  if (!ombrix_test::WaitUntil([&] { return ombrix_test::CanConnect(casterPort); },
                              std::chrono::seconds(10)))
    throw std::runtime_error("str2str does not listen");
  Arrivals ours, theirs;

  CasterSession session;
  CasterSettings settings = session.Settings();
  std::snprintf(settings.address, sizeof settings.address, "127.0.0.1");
  std::snprintf(settings.mountPoint, sizeof settings.mountPoint, "MOUNT");
  std::snprintf(settings.user, sizeof settings.user, "user");
  std::snprintf(settings.password, sizeof settings.password, "pass");
  settings.port = casterPort;
  settings.boardType = 3;  // no start-up commands on the port
  session.SetSettings(settings);
  session.SetDiffHandle(::open(ours.port().c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC));
  session.StartCorrections(nullptr);
  const Str2StrClient client(casterPort, theirs.port());

  // Both clients are connected once a block has reached both terminals.
  std::map<int, Clock::time_point> sent;
  int number = 0;
  const auto limit = Clock::now() + kWarmUpLimit;
  while (!(ours.Has(number - 1) && theirs.Has(number - 1))) {
    if (Clock::now() > limit) throw std::runtime_error("a client never received a block");
    Feed(caster, ours, theirs, number, number, sent);
    ++number;
  }
  Feed(caster, ours, theirs, number, number + kBlocks - 1, sent);
  session.StopSession();
  return {LatenciesOf(ours, sent, number), LatenciesOf(theirs, sent, number)};
}

// One measurement a repetition: the k-th run of either benchmark reports
// the k-th measurement, so both clients' figures of a repetition come from
// the same blocks.
std::vector<Latencies>& Measurements() {
  static std::vector<Latencies> all;
  return all;
}

const Latencies& NextMeasurement(std::size_t& runs) {
  std::vector<Latencies>& all = Measurements();
  if (runs == all.size()) all.push_back(Measure());
  return all[runs++];
}

// The latencies of every measurement together.
Latencies AllMeasured() {
  Latencies all;
  for (const Latencies& l : Measurements()) {
    all.ours.insert(all.ours.end(), l.ours.begin(), l.ours.end());
    all.str2str.insert(all.str2str.end(), l.str2str.begin(), l.str2str.end());
  }
  return all;
}

double Percentile(std::vector<double> values, double fraction) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const std::size_t at =
      static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1));
  return values[at];
}

void Report(benchmark::State& state, const std::vector<double>& latencies) {
  std::size_t i = 0;
  for (auto _ : state)
    state.SetIterationTime(latencies.empty() ? 0 : latencies[i++ % latencies.size()]);
  state.counters["blocks"] = static_cast<double>(latencies.size());
  state.counters["median_ms"] = Percentile(latencies, 0.5) * 1e3;
  state.counters["p95_ms"] = Percentile(latencies, 0.95) * 1e3;
}

void BM_RelayOurs(benchmark::State& state) {
  static std::size_t runs = 0;
  Report(state, NextMeasurement(runs).ours);
}
void BM_RelayStr2str(benchmark::State& state) {
  static std::size_t runs = 0;
  Report(state, NextMeasurement(runs).str2str);
}

BENCHMARK(BM_RelayOurs)->Iterations(kBlocks)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RelayStr2str)->Iterations(kBlocks)->UseManualTime()->Unit(benchmark::kMillisecond);

// The session's registry, key file, log and saved table in folders of the
// run's own.
class PrivateFolders {
 public:
  PrivateFolders() {
    ::setenv("XDG_CONFIG_HOME", m_config.path().c_str(), 1);
    ::setenv("OMBRIX_PROTECT_KEY_FILE", m_config.join("protect.key").c_str(), 1);
    ::setenv("OMBRIX_PROGRAM_DIR", m_program.path().c_str(), 1);
  }

 private:
  const ombrix_test::TempFolder m_config, m_program;
};

}  // namespace

int main(int argc, char** argv) {
  const PrivateFolders folders;
  benchmark::Initialize(&argc, argv);
  const ombrix_bench::Seconds seconds = ombrix_bench::RunAndKeepTimes();
  benchmark::Shutdown();
  const Latencies l = AllMeasured();
  const double ours = Percentile(l.ours, 0.5), theirs = Percentile(l.str2str, 0.5);
  std::printf("\nrelay latency of %zu and %zu of %zu blocks\n", l.ours.size(), l.str2str.size(),
              std::size_t(kBlocks) * Measurements().size());
  std::printf("  ours:    median %7.2f ms, 95th percentile %7.2f ms\n", ours * 1e3,
              Percentile(l.ours, 0.95) * 1e3);
  std::printf("  str2str: median %7.2f ms, 95th percentile %7.2f ms\n", theirs * 1e3,
              Percentile(l.str2str, 0.95) * 1e3);
  if (const auto r = ombrix_bench::Ratio(seconds, "BM_RelayOurs/iterations:120/manual_time",
                                         "BM_RelayStr2str/iterations:120/manual_time"))
    std::printf("  mean latency ours / str2str: %.2f\n", *r);
  std::printf("target: our median at most str2str's: %s\n", ours <= theirs ? "met" : "NOT met");
  return 0;
}
