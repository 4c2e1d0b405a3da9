// The upload worker and the timer thread sharing the link: the send lock,
// direct sends of large records, and what happens when the connection goes.

#include <fcntl.h>

#include <algorithm>
#include <atomic>
#include <thread>

#include "geo_sync.h"
#include "link_fixture.h"

namespace {

size_t countType(const std::vector<std::string>& frames, int type) {
  return size_t(std::count_if(frames.begin(), frames.end(), [&](const std::string& l) {
    return ombrix_test::JsonField(l, "type") == std::to_string(type);
  }));
}

bool serverSaw(const DataServer& server, const char* event, size_t times = 1) {
  return server.waitLog([&](const std::vector<std::string>& lines) {
    return size_t(std::count_if(lines.begin(), lines.end(), [&](const std::string& l) {
             return ombrix_test::JsonField(l, "event") == event;
           })) >= times;
  });
}

// A gathered feature (type 13) with a 5 MB picture block, as the worker
// sends it: the head, each block in pieces, then checksum and brace.
struct Upload {
  std::vector<uint8_t> head;                 // '{', header, fixed body
  std::vector<std::vector<uint8_t>> blocks;  // geometry, attributes, pictures
  std::vector<uint8_t> tail;                 // XOR, '}'
};

Upload makeUpload(uint16_t seq, uint16_t id) {
  Upload u;
  u.blocks = {std::vector<uint8_t>(1000, 0x01), std::vector<uint8_t>(100, 0x61),
              std::vector<uint8_t>(5u << 20)};
  for (size_t i = 0; i < u.blocks[2].size(); ++i) u.blocks[2][i] = uint8_t(i * 31 + 7);
  Body body;
  body.text("rec-1", 32)
      .text("layer", 128)
      .text("proj", 128)
      .u32(1)
      .u32(2)
      .u32(uint32_t(u.blocks[0].size()))
      .u32(uint32_t(u.blocks[1].size()))
      .u32(uint32_t(u.blocks[2].size()))
      .u32(3)
      .u16(4);
  size_t total = 12 + body.bytes.size();
  for (auto& b : u.blocks) total += b.size();
  Body header;
  header.u32(uint32_t(total)).u16(13).u16(seq).u16(id).u16(1000).raw(body.bytes);
  u.head = {0x7B};
  u.head.insert(u.head.end(), header.bytes.begin(), header.bytes.end());
  uint8_t x = 0;
  for (size_t i = 1; i < u.head.size(); ++i) x ^= u.head[i];
  for (auto& b : u.blocks)
    for (uint8_t v : b) x ^= v;
  u.tail = {x, 0x7D};
  return u;
}

// The worker's pass over one record, as the main program sends it.
void sendUpload(CMapComm& link, Upload& u) {
  while (!link.lockSend(1)) std::this_thread::yield();
  link.sendMemery(u.head.data(), int32_t(u.head.size()));
  for (auto& b : u.blocks)
    for (size_t at = 0; at < b.size(); at += 65536)
      link.sendMemery(b.data() + at, int32_t(std::min<size_t>(65536, b.size() - at)));
  link.sendMemery(u.tail.data(), 2);
  link.unlockSend();
}

std::vector<uint8_t> positionFrame(CMapComm& link) {
  Body b;
  b.u32(link.id).u32(116000000).u32(39000000).u16(0).u16(0).u32(0).u8(0).text("", 32).text("", 32);
  return makeFrame(11, b.bytes, link.get_sendSeq(), link.id, 1000);
}

}  // namespace

TEST_F(LinkTest, WorkerStreamsFiveMegabytesWhileTheTimerSendsFrames) {
  startServer();
  ASSERT_TRUE(connect());
  link.setIdFrom(0x0102);
  link.setLog(true);
  Upload upload = makeUpload(link.get_sendSeq(), link.id);
  std::atomic<bool> workerDone{false};
  std::thread worker([&] {
    link.isSendSta();  // as the worker asks before a pass; the timer may hold the lock
    sendUpload(link, upload);
    workerDone = true;
  });
  int queued = 0;
  while (!workerDone || queued < 100) {
    if (queued < 100 && link.lockSend(5)) {
      std::vector<uint8_t> f = positionFrame(link);
      link.appendSendBuf(f.data(), int32_t(f.size()));
      link.unlockSend();
      ++queued;
    }
    if (queued % 10 == 0) link.exKeepLiveX();
    link.exRecvX();
    link.exSendX();
  }
  worker.join();
  while (link.isSendSta()) {
  }
  link.exSendX();
  ASSERT_TRUE(server->waitLog(
      [&](const std::vector<std::string>& lines) {
        return countType(lines, 13) == 1 && countType(lines, 11) == 100;
      },
      std::chrono::seconds(30)));
  for (const std::string& l : server->logLines()) {
    EXPECT_TRUE(ombrix_test::JsonField(l, "garbage").empty()) << l;
    if (!ombrix_test::JsonField(l, "type").empty()) {
      EXPECT_EQ(ombrix_test::JsonField(l, "errors"), "[]") << l;
    }
    if (ombrix_test::JsonField(l, "type") == "13") {
      EXPECT_EQ(ombrix_test::JsonField(l, "size"), std::to_string((5u << 20) + 1100 + 329));
    }
  }
  EXPECT_EQ(observer.lossCount(), 0u);
}

// An observer that appends a frame when told of the loss, as the main
// program may: it must get the send lock then.
class LockingObserver : public RecordingObserver {
 public:
  explicit LockingObserver(CMapComm& l) : link(l) {}
  bool update(uint32_t value, int32_t type, void* record, uint16_t idFrom, uint16_t idTo) override {
    if (value == 0xFFFFFFFFu) {
      gotLock = link.lockSend(200);
      if (gotLock) link.unlockSend();
    }
    return RecordingObserver::update(value, type, record, idFrom, idTo);
  }
  CMapComm& link;
  std::atomic<bool> gotLock{false};
};

TEST_F(LinkTest, FailedDirectSendIsReportedOnceAndAfterTheLockIsFree) {
  startServer({"{\"close\":true}"});
  LockingObserver locking(link);
  link.unregObsver(&observer);
  link.regObsver(&locking);
  ASSERT_TRUE(connect());
  ASSERT_TRUE(serverSaw(*server, "close"));
  std::vector<uint8_t> piece(65536, 0x33);
  ASSERT_TRUE(link.lockSend(100));
  bool sent = true;
  for (int i = 0; i < 200 && sent; ++i) sent = link.sendMemery(piece.data(), int32_t(piece.size()));
  EXPECT_FALSE(sent);
  EXPECT_FALSE(link.sendMemery(piece.data(), 10));
  EXPECT_EQ(locking.lossCount(), 0u);  // not while the lock is held
  link.unlockSend();
  EXPECT_EQ(locking.lossCount(), 1u);
  EXPECT_TRUE(locking.gotLock);
  // Later sends on the lost link fail without another notice.
  ASSERT_TRUE(link.lockSend(100));
  EXPECT_FALSE(link.sendMemery(piece.data(), 10));
  link.unlockSend();
  // What is handed in meanwhile waits for a connection, without a notice.
  queueFrame(link, piece);
  link.exSendX();
  EXPECT_EQ(link.sendBuf.used, int32_t(piece.size()));
  EXPECT_EQ(locking.lossCount(), 1u);
  link.regObsver(&observer);
  link.unregObsver(&locking);
}

TEST_F(LinkTest, AnAbortedRecordEndsItsConnectionOnlyAndTheLossIsToldAfterTheLock) {
  startServer();
  ASSERT_TRUE(connect());
  link.setLog(true);
  std::vector<uint8_t> record = makeFrame(13, std::vector<uint8_t>(400, 0x21), 0, 0x0102, 1000);
  ASSERT_TRUE(link.lockSend(100));
  ASSERT_TRUE(link.sendMemery(record.data(), 200));
  link.abortSend();  // the rest cannot be had
  EXPECT_FALSE(link.sendMemery(record.data() + 200, 10));
  EXPECT_EQ(observer.lossCount(), 0u);
  link.unlockSend();
  EXPECT_EQ(observer.lossCount(), 1u);
  ASSERT_TRUE(serverSaw(*server, "close"));
  std::string incomplete;
  for (const std::string& l : server->logLines())
    if (ombrix_test::JsonField(l, "event") == "incomplete") incomplete = l;
  EXPECT_EQ(ombrix_test::JsonField(incomplete, "received"), "200") << incomplete;
  // A hold from before a reconnect aborts nothing of the new connection.
  ASSERT_TRUE(link.lockSend(100));
  ASSERT_TRUE(connect());
  link.setLog(true);
  link.abortSend();
  link.unlockSend();
  EXPECT_EQ(observer.lossCount(), 1u);
  queueFrame(link, record);
  link.exSendX();
  ASSERT_TRUE(server->waitLog([](const std::vector<std::string>& lines) {
    return std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
      return ombrix_test::JsonField(l, "type") == "13" &&
             ombrix_test::JsonField(l, "errors") == "[]";
    });
  }));
}

TEST_F(LinkTest, DescriptorOfALostLinkStaysOpenWhileTheWorkerHoldsTheLock) {
  startServer({sendHexStep(makeFrame(2, Body().u32(1).u32(10).u32(0).bytes))});
  ASSERT_TRUE(connect());
  ASSERT_TRUE(pumpUntil(link, [&] { return !observer.notices().empty(); }));
  const int oldFd = int(observer.notices()[0].value);  // decoded messages carry the handle
  ASSERT_TRUE(link.lockSend(100));                     // the worker's hold
  std::thread ui([&] {
    link.disCon();  // the login was refused, say
    EXPECT_TRUE(link.connSvr(L"127.0.0.1", server->port(), false));
  });
  ui.join();
  EXPECT_EQ(observer.lossCount(), 1u);
  EXPECT_NE(fcntl(oldFd, F_GETFD), -1);  // not closed: its number cannot be reused yet
  // The rest of the worker's record goes nowhere, least of all into the
  // new connection.
  std::vector<uint8_t> rest(1000, 0x44);
  EXPECT_FALSE(link.sendMemery(rest.data(), int32_t(rest.size())));
  link.unlockSend();
  EXPECT_EQ(fcntl(oldFd, F_GETFD), -1);
  EXPECT_EQ(observer.lossCount(), 1u);
  ASSERT_TRUE(serverSaw(*server, "connect", 2));
  for (const std::string& l : server->logLines())
    EXPECT_TRUE(ombrix_test::JsonField(l, "garbage").empty()) << l;
}

TEST_F(LinkTest, SendLockBetweenTimerAndWorker) {
  startServer();
  ASSERT_TRUE(connect());
  link.setLog(true);
  EXPECT_FALSE(link.isSendSta());
  EXPECT_TRUE(link.lockSend(0));  // isSendSta left it free
  std::vector<uint8_t> frame = makeFrame(11, std::vector<uint8_t>(85, 0), 1, 0, 1000);
  EXPECT_TRUE(link.appendSendBuf(frame.data(), int32_t(frame.size())));
  EXPECT_FALSE(link.appendSendBuf(nullptr, 5));
  const int32_t held = link.sendBuf.used;
  std::thread timer([&] {
    EXPECT_TRUE(link.isSendSta());
    link.exSendX();  // the worker holds the lock: nothing happens
  });
  timer.join();
  EXPECT_EQ(link.sendBuf.used, held);
  link.unlockSend();
  link.exSendX();
  EXPECT_EQ(link.sendBuf.used, 0);
  ASSERT_TRUE(
      server->waitLog([](const std::vector<std::string>& l) { return countType(l, 11) == 1; }));
}

TEST(LinkSequence, DistinctAcrossThreadsAndWrapsAfter65535) {
  CMapComm link;
  std::vector<uint16_t> a, b;
  std::thread t1([&] {
    for (int i = 0; i < 30000; ++i) a.push_back(link.get_sendSeq());
  });
  std::thread t2([&] {
    for (int i = 0; i < 30000; ++i) b.push_back(link.get_sendSeq());
  });
  t1.join();
  t2.join();
  std::vector<uint16_t> all(a);
  all.insert(all.end(), b.begin(), b.end());
  std::sort(all.begin(), all.end());
  EXPECT_EQ(std::adjacent_find(all.begin(), all.end()), all.end());
  uint16_t last = link.get_sendSeq();
  for (int i = 0; i < 65536; ++i) {
    const uint16_t next = link.get_sendSeq();
    EXPECT_EQ(next, uint16_t(last + 1));
    last = next;
  }
}

namespace {

// Frame `index` of appender `who`: a body of its own so that every frame
// is known by its bytes, and small enough for the simulator to log them.
std::vector<uint8_t> appenderFrame(int who, int index) {
  Body b;
  b.u32(uint32_t(who))
      .u32(uint32_t(index))
      .raw(std::vector<uint8_t>(100 + index % 50, uint8_t(who)));
  return makeFrame(uint16_t(40 + who), b.bytes, uint16_t(index), 0x0102, 1000);
}

}  // namespace

TEST_F(LinkTest, AppendsOnTwoThreadsBesideTheSendStepArriveWholeAndInOrder) {
  startServer();
  ASSERT_TRUE(connect());
  link.setLog(true);
  constexpr int kFrames = 300;
  std::atomic<int> running{2};
  // Appender 0 holds the send lock around each append, as the upload
  // worker does for an arrival report; appender 1 is a builder of the
  // interface thread, which never takes it.
  auto append = [&](int who) {
    for (int i = 0; i < kFrames; ++i) {
      std::vector<uint8_t> f = appenderFrame(who, i);
      const bool locked = who == 0;
      if (locked)
        while (!link.lockSend(1)) {
        }
      EXPECT_TRUE(link.appendSendBuf(f.data(), int32_t(f.size())));
      if (locked) link.unlockSend();
    }
    --running;
  };
  std::thread worker(append, 0);
  std::thread builder(append, 1);
  while (running > 0) {
    link.exRecvX();
    link.exSendX();
  }
  worker.join();
  builder.join();
  link.exSendX();
  ASSERT_TRUE(server->waitLog([&](const std::vector<std::string>& lines) {
    return countType(lines, 40) + countType(lines, 41) == 2 * kFrames;
  }));
  int next[2] = {0, 0};
  for (const std::string& l : server->logLines()) {
    EXPECT_TRUE(ombrix_test::JsonField(l, "garbage").empty()) << l;
    const std::string type = ombrix_test::JsonField(l, "type");
    if (type.empty()) continue;
    EXPECT_EQ(ombrix_test::JsonField(l, "errors"), "[]") << l;
    const int who = std::stoi(type) - 40;
    ASSERT_TRUE(who == 0 || who == 1) << l;
    EXPECT_EQ(ombrix_test::JsonField(l, "hex"),
              ombrix_test::HexOf(appenderFrame(who, next[who]++)));
  }
  EXPECT_EQ(next[0], kFrames);
  EXPECT_EQ(next[1], kFrames);
}

// The worker holds the lock until the append is done: an append that
// waited for it would wait out the worker's minute.
TEST_F(LinkTest, AnAppendNeverWaitsForAWorkerHoldingTheSendLock) {
  startServer();
  ASSERT_TRUE(connect());
  link.setLog(true);
  Geo_Event held(true), appended(true);
  std::atomic<bool> released{false};
  std::thread worker([&] {
    ASSERT_TRUE(link.lockSend(1000));
    held.set();
    appended.waitFor(60000);
    released = true;
    link.unlockSend();
  });
  ASSERT_TRUE(held.waitFor(60000));
  std::vector<uint8_t> frame = appenderFrame(1, 0);
  EXPECT_TRUE(link.appendSendBuf(frame.data(), int32_t(frame.size())));
  EXPECT_FALSE(released);
  appended.set();
  worker.join();
  link.exSendX();
  EXPECT_TRUE(
      server->waitLog([](const std::vector<std::string>& l) { return countType(l, 41) == 1; }));
}
