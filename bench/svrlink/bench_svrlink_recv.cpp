// The link's receive path on loopback against a plain loop of poll and
// 1,024-byte recv over the same bytes, in the same run:
//   one large frame (1 MB and 10 MB, to show time linear in frame size)
//   and 100,000 small frames.
// A sender thread writes the prepared bytes into a loopback connection; the
// link splits and decodes them and hands every record to an observer that
// counts. At the end the ratios link/plain and 10 MB/1 MB are printed.

#include <benchmark/benchmark.h>
#include <poll.h>
#include <sys/socket.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "bench_ratio.h"
#include "geo_socket.h"
#include "map_comm.h"

namespace {

std::vector<uint8_t> frame(uint16_t type, const std::vector<uint8_t>& body) {
  std::vector<uint8_t> f;
  f.reserve(body.size() + 15);
  f.push_back(0x7B);
  const uint32_t length = uint32_t(12 + body.size());
  const uint8_t header[12] = {uint8_t(length >> 24),
                              uint8_t(length >> 16),
                              uint8_t(length >> 8),
                              uint8_t(length),
                              uint8_t(type >> 8),
                              uint8_t(type),
                              0,
                              1,
                              0x03,
                              0xE8,
                              0x01,
                              0x02};
  f.insert(f.end(), header, header + 12);
  f.insert(f.end(), body.begin(), body.end());
  uint8_t x = 0;
  for (size_t i = 1; i < f.size(); ++i) x ^= f[i];
  f.push_back(x);
  f.push_back(0x7D);
  return f;
}

// Task data (type 6) with `size` bytes attached.
std::vector<uint8_t> largeFrame(size_t size) {
  std::vector<uint8_t> body(136 + size, 0x20);
  const uint32_t n = uint32_t(size);
  body[132] = uint8_t(n >> 24);
  body[133] = uint8_t(n >> 16);
  body[134] = uint8_t(n >> 8);
  body[135] = uint8_t(n);
  return frame(6, body);
}

// Login answers (type 2), 27 bytes each.
std::vector<uint8_t> smallFrames(int count) {
  const std::vector<uint8_t> one = frame(2, std::vector<uint8_t>(12, 0));
  std::vector<uint8_t> all;
  for (int i = 0; i < count; ++i) all.insert(all.end(), one.begin(), one.end());
  return all;
}

class Counter : public obsver {
 public:
  bool update(uint32_t, int32_t, void*, uint16_t, uint16_t) override {
    ++records;
    return true;
  }
  long records = 0;
};

// A listening socket and a thread that accepts one connection and writes
// the bytes into it.
class Sender {
 public:
  explicit Sender(const std::vector<uint8_t>& bytes) {
    server.createTcpServer(0);
    server.localAddress(nullptr, &port);
    thread = std::thread([this, &bytes] {
      if (server.accept(peer)) peer.sendAll(bytes.data(), int32_t(bytes.size()), 0);
    });
  }
  ~Sender() {
    thread.join();
    peer.close(false);
    server.close(false);
  }
  Geo_Socket server, peer;
  uint16_t port = 0;
  std::thread thread;
};

ombrix_bench::KeptTimes secondsPerRun;  // label -> mean seconds of one run, for each run

void record(benchmark::State& state, const std::string& label, double seconds, size_t bytes,
            long frames) {
  secondsPerRun.Add(label, seconds / double(state.iterations()));
  state.SetBytesProcessed(int64_t(bytes) * state.iterations());
  state.counters["frames/s"] =
      benchmark::Counter(double(frames) * state.iterations(), benchmark::Counter::kIsRate);
  state.SetLabel(label);
}

void runLink(benchmark::State& state, const std::vector<uint8_t>& bytes, long frames,
             const std::string& label) {
  CMapComm link;
  Counter counter;
  link.regObsver(&counter);
  double seconds = 0;
  for (auto _ : state) {
    counter.records = 0;
    Sender sender(bytes);
    const auto start = std::chrono::steady_clock::now();
    link.connSvr(L"127.0.0.1", sender.port, false);
    while (counter.records < frames) link.exRecvX();
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    link.disCon();
  }
  link.unregObsver(&counter);
  record(state, label, seconds, bytes.size(), frames);
}

void runPlain(benchmark::State& state, const std::vector<uint8_t>& bytes, long frames,
              const std::string& label) {
  double seconds = 0;
  for (auto _ : state) {
    Sender sender(bytes);
    const auto start = std::chrono::steady_clock::now();
    Geo_Socket s;
    s.connectTcp(L"127.0.0.1", sender.port);
    std::vector<uint8_t> kept;  // what a reader must keep of the stream
    kept.reserve(bytes.size());
    unsigned char block[1024];
    while (kept.size() < bytes.size()) {
      pollfd entry{int(s.getHandle()), POLLIN, 0};
      if (poll(&entry, 1, 1) <= 0) continue;
      const int32_t n = s.recv(block, sizeof block, 0);
      if (n <= 0) break;
      kept.insert(kept.end(), block, block + n);
    }
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    s.close(false);
  }
  record(state, label, seconds, bytes.size(), frames);
}

void BM_LinkLargeFrame(benchmark::State& state) {
  const auto bytes = largeFrame(size_t(state.range(0)) << 20);
  runLink(state, bytes, 1, "link " + std::to_string(state.range(0)) + " MB");
}
void BM_PlainLargeFrame(benchmark::State& state) {
  const auto bytes = largeFrame(size_t(state.range(0)) << 20);
  runPlain(state, bytes, 1, "plain " + std::to_string(state.range(0)) + " MB");
}
void BM_LinkSmallFrames(benchmark::State& state) {
  const auto bytes = smallFrames(int(state.range(0)));
  runLink(state, bytes, long(state.range(0)), "link small");
}
void BM_PlainSmallFrames(benchmark::State& state) {
  const auto bytes = smallFrames(int(state.range(0)));
  runPlain(state, bytes, long(state.range(0)), "plain small");
}

BENCHMARK(BM_LinkLargeFrame)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PlainLargeFrame)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LinkSmallFrames)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PlainSmallFrames)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // With repetitions, a label stands for the median of its runs.
  const ombrix_bench::Seconds seconds = secondsPerRun.Medians();
  auto ratio = [&seconds](const char* a, const char* b) {
    if (const auto r = ombrix_bench::Ratio(seconds, a, b))
      std::printf("%-26s %6.2fx\n", (std::string(a) + " / " + b).c_str(), *r);
  };
  std::printf("\nratios (targets: link within 3x of plain; 10 MB within 12x of 1 MB)\n");
  ratio("link 10 MB", "plain 10 MB");
  ratio("link 1 MB", "plain 1 MB");
  ratio("link small", "plain small");
  ratio("link 10 MB", "link 1 MB");
  return 0;
}
