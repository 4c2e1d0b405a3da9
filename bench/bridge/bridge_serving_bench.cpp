// The GNSS bridge as the handheld runs it all day on its battery, serving
// one client:
// - BM_BridgeQuiet: the built gnss_bridge with its client connected and
//   its receiver open, which reports nothing, for 10 s;
// - BM_BridgeServing: the same with a receiver that reports a fix and its
//   satellites every second, for 60 s;
// each gives the process's share of a core (its CPU time over the window)
// and the wake-ups a second of its busiest thread (its voluntary context
// switches, /proc/<pid>/task/<tid>/status);
// - BM_EventToClient: a bridge service in this process, whose receiver
//   events the benchmark delivers itself ten times a second, timed from
//   each event to the arrival of its sentence at the client.
// The end prints the figures beside the targets: under 1 % of a core while
// serving, at most 50 wake-ups a second of any thread while nothing
// arrives, and the latency for comparison between two builds.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "bridge_in_process.h"
#include "bridge_process.h"

namespace {

using namespace bridge_test;
using Clock = std::chrono::steady_clock;

constexpr auto kQuietWindow = std::chrono::seconds(10);
constexpr auto kServingWindow = std::chrono::seconds(60);
constexpr int kLatencyTurns = 200;
constexpr auto kLatencyPeriod = std::chrono::milliseconds(100);

// "07" for 7, of a number below 100.
std::string TwoDigits(int number) { return {char('0' + number / 10), char('0' + number % 10)}; }

// A receiver at 1 Hz a little longer than the window: a fix, then the
// satellites, every second.
std::string OneHertz() {
  std::string scenario = "0 status 0 9 fix\n0 pdop 1.6\n0 hdop 0.9\n";
  const auto seconds = static_cast<int>(kServingWindow.count()) + 15;
  for (int second = 0; second < seconds; ++second) {
    const std::string at = std::to_string(second * 1000);
    scenario += at + " position 2026-11-20T08:" + TwoDigits(second / 60) + ":" +
                TwoDigits(second % 60) + " 31.5 121.25 18.5 7 0.45\n" + at +
                " satellites 2,62,45,46,1 5,48,140,44,1 9,35,300,41,1 12,71,210,47,1\n";
  }
  return scenario;
}

// Seconds of CPU the process used so far, its threads' ended or not.
double CpuSeconds(pid_t pid) {
  std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  std::getline(file, line);
  std::istringstream fields(line.substr(line.rfind(')') + 2));
  std::string skipped;
  // Fields 3 to 13, then the user and system times.
  for (int field = 3; field <= 13; ++field) fields >> skipped;
  unsigned long long user = 0, system = 0;
  fields >> user >> system;
  return double(user + system) / double(sysconf(_SC_CLK_TCK));
}

// How often each thread went to sleep so far, by thread id: its voluntary
// context switches (those forced by other work on its core are left out).
std::map<std::string, long long> Sleeps(pid_t pid) {
  constexpr std::string_view kField = "voluntary_ctxt_switches:";
  std::map<std::string, long long> sleeps;
  const std::filesystem::path tasks = "/proc/" + std::to_string(pid) + "/task";
  for (const auto& task : std::filesystem::directory_iterator(tasks)) {
    std::ifstream status(task.path() / "status");
    for (std::string line; std::getline(status, line);) {
      if (line.starts_with(kField))
        sleeps[task.path().filename()] = std::stoll(line.substr(kField.size()));
    }
  }
  return sleeps;
}

struct Usage {
  double coreShare = 0;       // CPU seconds over the window's seconds
  double busiestWakes = 0;    // the most wake-ups a second of one thread
  std::size_t sentences = 0;  // received over the window
};

// The bridge serving one client that opened its receiver, measured over
// `window` while the client reads what comes.
Usage MeasureBridge(const std::string& scenario, std::chrono::seconds window) {
  BridgeProcess bridge;
  if (!bridge.StartServing(scenario)) throw std::runtime_error("the bridge does not serve");
  Client client(bridge.port());
  client.Send(kOpen);
  // Served once the receive thread has run the command.
  if (!Eventually([&] { return bridge.Log().find(Gbk(L"用户打开GPS！")) != std::string::npos; }))
    throw std::runtime_error("the bridge did not open its receiver: " + bridge.Log());
  client.Pump(0);
  const std::size_t before = CountOf(client.bytes(), "\r\n");
  const double cpuBefore = CpuSeconds(bridge.pid());
  const std::map<std::string, long long> sleepsBefore = Sleeps(bridge.pid());
  const auto start = Clock::now();
  while (Clock::now() - start < window) client.Pump(200);
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  Usage usage;
  usage.coreShare = (CpuSeconds(bridge.pid()) - cpuBefore) / seconds;
  // A wake-up ends each sleep.
  for (const auto& [thread, count] : Sleeps(bridge.pid())) {
    const auto was = sleepsBefore.find(thread);
    if (was == sleepsBefore.end()) continue;
    usage.busiestWakes = std::max(usage.busiestWakes, double(count - was->second) / seconds);
  }
  usage.sentences = CountOf(client.bytes(), "\r\n") - before;
  client.Send(kExit);
  bridge.WaitExit();
  return usage;
}

std::map<std::string, Usage>& Usages() {
  static std::map<std::string, Usage> usages;
  return usages;
}

void Report(benchmark::State& state, const std::string& name, const std::string& scenario,
            std::chrono::seconds window) {
  for (auto _ : state) {
    const Usage usage = MeasureBridge(scenario, window);
    state.SetIterationTime(double(window.count()));
    state.counters["core_pct"] = usage.coreShare * 100;
    state.counters["busiest_thread_wakes_per_s"] = usage.busiestWakes;
    state.counters["sentences"] = double(usage.sentences);
    Usages()[name] = usage;
  }
}

void BM_BridgeQuiet(benchmark::State& state) { Report(state, "quiet", "info 24\n", kQuietWindow); }
void BM_BridgeServing(benchmark::State& state) {
  Report(state, "serving", OneHertz(), kServingWindow);
}

// The sentences as they arrive: each complete line with its arrival.
class Arrivals {
 public:
  explicit Arrivals(std::uint16_t port) : m_client(port) {
    m_reader = std::thread([this] {
      while (!m_done && m_client.Pump(50)) Note(Clock::now());
    });
  }
  ~Arrivals() { Stop(); }
  // The arrivals of the sentences of one address, in order; only once the
  // reader is done.
  std::vector<Clock::time_point> Of(const std::string& address) const {
    std::vector<Clock::time_point> times;
    for (const auto& [line, when] : m_lines)
      if (line.rfind(address, 0) == 0) times.push_back(when);
    return times;
  }
  std::size_t Count() const { return m_count; }
  void Stop() {
    m_done = true;
    if (m_reader.joinable()) m_reader.join();
  }

 private:
  void Note(Clock::time_point now) {
    const std::string& bytes = m_client.bytes();
    for (std::size_t end; (end = bytes.find("\r\n", m_parsed)) != std::string::npos;) {
      m_lines.emplace_back(bytes.substr(m_parsed, end - m_parsed), now);
      m_parsed = end + 2;
      ++m_count;
    }
  }

  Client m_client;
  std::size_t m_parsed = 0;
  std::vector<std::pair<std::string, Clock::time_point>> m_lines;
  std::atomic<std::size_t> m_count{0};
  std::atomic<bool> m_done{false};
  std::thread m_reader;
};

std::vector<double>& LatencyMilliseconds() {
  static std::vector<double> milliseconds;
  return milliseconds;
}

double Percentile(std::vector<double> values, double fraction) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[static_cast<std::size_t>(fraction * double(values.size() - 1))];
}

// Turn 0 only shows that the client is served; the rest are timed.
std::vector<double> MeasureLatencies() {
  ServiceInThisProcess service;
  Arrivals arrivals(service.port());
  std::vector<Clock::time_point> positions, satellites;
  const auto turn = [&] {
    positions.push_back(Clock::now());
    service.server().OnNewPosition(Fix());
    satellites.push_back(Clock::now());
    service.server().OnSatelliteList(OneSatellite());
  };
  turn();
  if (!Eventually([&] { return arrivals.Count() >= 5; }))
    throw std::runtime_error("the client is never served");
  auto next = Clock::now();
  for (int i = 1; i <= kLatencyTurns; ++i) {
    next += kLatencyPeriod;
    std::this_thread::sleep_until(next);
    turn();
  }
  const bool complete = Eventually([&] { return arrivals.Count() >= 5u * (kLatencyTurns + 1); });
  arrivals.Stop();
  if (!complete) {
    std::string counts;
    for (const char* address : {"$GPGGA", "$GPRMC", "$GPGSA", "$GPGSV", "$GPRTC"})
      counts.append(" ").append(address).append(" ").append(
          std::to_string(arrivals.Of(address).size()));
    throw std::runtime_error("sentences went missing:" + counts);
  }
  std::vector<double> milliseconds;
  const std::pair<const char*, const std::vector<Clock::time_point>*> events[] = {
      {"$GPGGA", &positions},
      {"$GPRMC", &positions},
      {"$GPRTC", &positions},
      {"$GPGSA", &satellites},
      {"$GPGSV", &satellites}};
  for (const auto& [address, times] : events) {
    const std::vector<Clock::time_point> arrived = arrivals.Of(address);
    for (std::size_t i = 1; i < arrived.size() && i < times->size(); ++i)
      milliseconds.push_back(
          std::chrono::duration<double, std::milli>(arrived[i] - (*times)[i]).count());
  }
  return milliseconds;
}

void BM_EventToClient(benchmark::State& state) {
  for (auto _ : state) {
    const std::vector<double> milliseconds = MeasureLatencies();
    LatencyMilliseconds() = milliseconds;
    state.SetIterationTime(Percentile(milliseconds, 0.5) / 1e3);
    state.counters["sentences"] = double(milliseconds.size());
    state.counters["median_ms"] = Percentile(milliseconds, 0.5);
    state.counters["p95_ms"] = Percentile(milliseconds, 0.95);
    state.counters["max_ms"] = Percentile(milliseconds, 1.0);
  }
}

BENCHMARK(BM_BridgeQuiet)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_BridgeServing)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_EventToClient)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::map<std::string, Usage>& usages = Usages();
  if (usages.count("quiet")) {
    const Usage& quiet = usages["quiet"];
    std::printf("\nquiet receiver, one client: %.2f %% of a core, busiest thread %.1f wake-ups/s\n",
                quiet.coreShare * 100, quiet.busiestWakes);
    std::printf("target: at most 50 wake-ups a second of any thread: %s\n",
                quiet.busiestWakes <= 50 ? "met" : "NOT met");
  }
  if (usages.count("serving")) {
    const Usage& serving = usages["serving"];
    std::printf(
        "receiver at 1 Hz, one client: %.2f %% of a core, busiest thread %.1f wake-ups/s, "
        "%zu sentences\n",
        serving.coreShare * 100, serving.busiestWakes, serving.sentences);
    std::printf("target: under 1 %% of a core: %s\n", serving.coreShare < 0.01 ? "met" : "NOT met");
  }
  const std::vector<double>& latencies = LatencyMilliseconds();
  if (!latencies.empty())
    std::printf("event to client: median %.3f ms, 95th percentile %.3f ms, max %.3f ms\n",
                Percentile(latencies, 0.5), Percentile(latencies, 0.95),
                Percentile(latencies, 1.0));
  return 0;
}
