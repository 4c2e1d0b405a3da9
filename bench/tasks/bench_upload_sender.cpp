// The upload queue's sender thread streaming 200 collected features with a
// 1 MB photo each to a discard sink on 127.0.0.1, beside a plain loop of
// send calls writing as many bytes in the same pieces (each photo read from
// its file) to the same sink, in the same run. Times run from the start of
// the sending until the sink holds every byte. Printed at the end: MB/s of
// both and their ratio (target: the sender within 1.5x of the plain loop).

#include <benchmark/benchmark.h>
#include <poll.h>
#include <stdlib.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "bench_ratio.h"
#include "geo_socket.h"
#include "map_comm.h"
#include "upload/data_backup_sender.h"

namespace {

namespace fs = std::filesystem;

constexpr int kRecords = 200;
constexpr std::size_t kPhotoBytes = 1u << 20;
constexpr std::size_t kPieceBytes = 64 * 1024;

// The photo files, one a record, in a folder of their own.
class Photos {
 public:
  Photos() {
    char pattern[] = "/tmp/ombrix-upload-bench-XXXXXX";
    folder = mkdtemp(pattern);
    std::vector<char> content(kPhotoBytes);
    for (std::size_t i = 0; i < content.size(); ++i) content[i] = static_cast<char>(i * 131 >> 5);
    for (int n = 0; n < kRecords; ++n) {
      paths.push_back(folder / ("photo" + std::to_string(n) + ".jpg"));
      std::ofstream(paths.back(), std::ios::binary)
          .write(content.data(), std::streamsize(content.size()));
    }
  }
  ~Photos() { fs::remove_all(folder); }
  fs::path folder;
  std::vector<fs::path> paths;
};

const Photos& ThePhotos() {
  static const Photos photos;
  return photos;
}

// A collected feature as the queue holds it: a line, a short attribute
// text and the photo.
GatherSendItem Item(const fs::path& photo) {
  GatherSendItem item;
  item.record.geometry.assign(57, 1);
  item.record.attributes = std::string("名称*#*字符型*#*杆") + '\0';
  item.photoPaths.push_back(Geo_string(photo.wstring().c_str()));
  return item;
}

// Bytes of the frame of `item`: delimiters, header, head, blocks, photo
// records.
std::size_t FrameBytes(const GatherSendItem& item, const fs::path& photo) {
  return 1 + 12 + 314 + item.record.geometry.size() + item.record.attributes.size() + 4 +
         photo.filename().string().size() + 1 + kPhotoBytes + 2;
}

// Accepts connections one after another and drops what they bring,
// counting it.
class DiscardSink {
 public:
  DiscardSink() {
    server.createTcpServerOn(L"127.0.0.1", 0);
    server.localAddress(nullptr, &port);
    thread = std::thread([this] { Serve(); });
  }
  ~DiscardSink() {
    stop = true;
    thread.join();
    server.close(false);
  }
  // Waits until `total` bytes came in all.
  void WaitFor(std::uint64_t total) const {
    while (received.load() < total) std::this_thread::yield();
  }
  std::uint16_t port = 0;
  std::atomic<std::uint64_t> received{0};

 private:
  void Serve() {
    std::vector<char> buffer(kPieceBytes);
    while (!stop) {
      pollfd entry{int(server.getHandle()), POLLIN, 0};
      if (poll(&entry, 1, 50) <= 0) continue;
      Geo_Socket peer;
      if (!server.accept(peer)) continue;
      for (std::int32_t n; (n = peer.recv(buffer.data(), std::int32_t(buffer.size()), 0)) > 0;)
        received += std::uint64_t(n);
      peer.close(false);
    }
  }
  Geo_Socket server;
  std::thread thread;
  std::atomic<bool> stop{false};
};

DiscardSink& TheSink() {
  static DiscardSink sink;
  return sink;
}

ombrix_bench::KeptTimes secondsPerRun;  // label -> seconds of one run, for each run
std::uint64_t bytesPerRun = 0;

void Record(benchmark::State& state, const std::string& label, double seconds) {
  secondsPerRun.Add(label, seconds / double(state.iterations()));
  state.SetBytesProcessed(std::int64_t(bytesPerRun) * state.iterations());
  state.SetLabel(label);
}

void BM_SenderThread(benchmark::State& state) {
  const Photos& photos = ThePhotos();
  DiscardSink& sink = TheSink();
  double seconds = 0;
  for (auto _ : state) {
    CMapComm link;
    link.connSvr(L"127.0.0.1", sink.port, false);
    link.setLog(true);
    CDataBackupSender sender;
    bytesPerRun = 0;
    for (const fs::path& photo : photos.paths) {
      const GatherSendItem item = Item(photo);
      bytesPerRun += FrameBytes(item, photo);
      sender.GatherQueue().push(item);
    }
    const std::uint64_t target = sink.received.load() + bytesPerRun;
    const auto start = std::chrono::steady_clock::now();
    sender.Start(&link);
    sink.WaitFor(target);
    const double run =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(run);
    seconds += run;
    sender.Stop();
  }
  Record(state, "sender thread", seconds);
}

void BM_PlainSends(benchmark::State& state) {
  const Photos& photos = ThePhotos();
  DiscardSink& sink = TheSink();
  double seconds = 0;
  const char tail[2] = {0, 0x7D};
  std::vector<char> piece(kPieceBytes);
  for (auto _ : state) {
    Geo_Socket socket;
    socket.connectTcp(L"127.0.0.1", sink.port);
    const std::uint64_t target = sink.received.load() + bytesPerRun;
    const auto start = std::chrono::steady_clock::now();
    for (const fs::path& photo : photos.paths) {
      // The frame's bytes before the photo's content.
      const std::vector<char> head(FrameBytes(Item(photo), photo) - kPhotoBytes - 2, 0);
      socket.sendAll(head.data(), std::int32_t(head.size()), 0);
      std::FILE* file = std::fopen(photo.c_str(), "rb");
      for (std::size_t n; (n = std::fread(piece.data(), 1, piece.size(), file)) > 0;)
        socket.sendAll(piece.data(), std::int32_t(n), 0);
      std::fclose(file);
      socket.sendAll(tail, sizeof tail, 0);
    }
    sink.WaitFor(target);
    const double run =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(run);
    seconds += run;
    socket.close(false);
  }
  Record(state, "plain sends", seconds);
}

// The sender first: it sets the bytes of a run that the plain loop sends.
BENCHMARK(BM_SenderThread)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainSends)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  const ombrix_bench::Seconds seconds = secondsPerRun.Medians();
  const double megabytes = double(bytesPerRun) / (1024.0 * 1024.0);
  std::printf("\n");
  for (const char* label : {"sender thread", "plain sends"})
    if (seconds.count(label))
      std::printf("%-14s %8.1f MB/s\n", label, megabytes / seconds.at(label));
  if (const auto r = ombrix_bench::Ratio(seconds, "sender thread", "plain sends"))
    std::printf("sender thread / plain sends %6.2fx (target: within 1.5x)\n", *r);
  return 0;
}
