// The frame's photo queue with its worker thread, on photos in a temporary
// folder: what is pending and when, the order of stamping, the idle wait,
// stopping with photos still queued, failed stamping, and readers that
// open a photo while it is being rewritten. Stamping is slowed or held
// through the imaging layer's hook.

#include <gtest/gtest.h>

#include <QImage>
#include <QString>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <fstream>
#include <functional>
#include <mutex>
#include <thread>

#include "geo_path.h"
#include "imaging/photo_stamp.h"
#include "photos/photo_queue.h"
#include "temp_folder.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// Lets the stamping thread through one hook call at a time.
class Gate {
 public:
  void Pass() {
    std::unique_lock<std::mutex> lock(m_lock);
    ++m_waiting;
    m_changed.notify_all();
    m_changed.wait(lock, [this] { return m_opened > 0 || m_open; });
    if (!m_open) --m_opened;
    --m_waiting;
  }
  // Waits until the stamping thread stands at the gate.
  bool AwaitArrival() {
    std::unique_lock<std::mutex> lock(m_lock);
    return m_changed.wait_for(lock, 10s, [this] { return m_waiting > 0; });
  }
  void OpenOnce() {
    std::lock_guard<std::mutex> lock(m_lock);
    ++m_opened;
    m_changed.notify_all();
  }
  void OpenForGood() {
    std::lock_guard<std::mutex> lock(m_lock);
    m_open = true;
    m_changed.notify_all();
  }

 private:
  std::mutex m_lock;
  std::condition_variable m_changed;
  int m_waiting = 0;
  int m_opened = 0;
  bool m_open = false;
};

class PhotoQueueTest : public ::testing::Test {
 protected:
  void TearDown() override {
    gate.OpenForGood();
    queue.Stop();
    imaging::SetStampHook({});
  }

  std::wstring Photo(const char* name, int width = 160, int height = 120) const {
    const std::string path = folder.path() + "/" + name;
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(0x808080);
    EXPECT_TRUE(image.save(QString::fromStdString(path)));
    return Geo_PathFromNative(path).toWString();
  }
  static std::string Bytes(const std::wstring& path) {
    std::ifstream in(Geo_PathToNative(path), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  static PhotoQueueItem Item(const std::wstring& path) {
    return {path, {L"2026年 3月 7日 9时 5分", L"坐标:\n横坐标:1.0\n纵坐标:2.0"}};
  }
  // Waits until `done` holds, at most `limit`.
  static bool WaitFor(const std::function<bool()>& done, Clock::duration limit = 10s) {
    const auto deadline = Clock::now() + limit;
    while (!done()) {
      if (Clock::now() > deadline) return false;
      std::this_thread::sleep_for(5ms);
    }
    return true;
  }
  void HoldStamping() {
    imaging::SetStampHook([this] { gate.Pass(); });
  }

  const ombrix_test::TempFolder folder;
  Gate gate;
  CPhotoQueue queue;
};

// A queued photo is not pending; the worker takes the photos in queue
// order, each pending exactly while it is stamped.
TEST_F(PhotoQueueTest, PhotosArePendingOnlyWhileStampedAndGoInQueueOrder) {
  const std::wstring a = Photo("a.jpg"), b = Photo("b.bmp");
  const std::string takenA = Bytes(a), takenB = Bytes(b);
  HoldStamping();
  queue.AddPhotos({Item(a), Item(b)});
  EXPECT_FALSE(queue.IsPending(a));
  EXPECT_FALSE(queue.IsPending(b));
  queue.Start(QRect(0, 0, 480, 640));

  ASSERT_TRUE(gate.AwaitArrival());
  EXPECT_TRUE(queue.IsPending(a));
  EXPECT_FALSE(queue.IsPending(b));
  EXPECT_EQ(Bytes(b), takenB);
  gate.OpenOnce();
  ASSERT_TRUE(WaitFor([&] { return queue.IsPending(b); }));
  EXPECT_FALSE(queue.IsPending(a));
  EXPECT_NE(Bytes(a), takenA);
  EXPECT_EQ(Bytes(b), takenB);
  gate.OpenOnce();
  ASSERT_TRUE(WaitFor([&] { return !queue.IsPending(b); }));
  ASSERT_TRUE(WaitFor([&] { return Bytes(b) != takenB; }));
}

// Once the worker found the queue empty it idles; a photo queued then is
// still taken, once its idle wait of three seconds ends.
TEST_F(PhotoQueueTest, APhotoQueuedWhileTheWorkerIdlesIsTakenWithinItsWait) {
  const std::wstring photo = Photo("idle.jpg");
  const std::string taken = Bytes(photo);
  queue.Start(QRect(0, 0, 240, 320));
  ASSERT_TRUE(WaitFor([&] { return queue.IsIdle(); }));
  queue.AddPhotos({Item(photo)});
  EXPECT_TRUE(WaitFor([&] { return Bytes(photo) != taken; }, 30s));
}

// Stop wakes the idle worker at once; the photos it had not taken stay as
// they were and nothing is left pending.
TEST_F(PhotoQueueTest, StopReturnsPromptlyAndLeavesQueuedPhotosUnstamped) {
  const std::wstring a = Photo("s1.jpg"), b = Photo("s2.jpg");
  const std::string takenA = Bytes(a), takenB = Bytes(b);
  queue.Start(QRect(0, 0, 240, 320));
  ASSERT_TRUE(WaitFor([&] { return queue.IsIdle(); }));
  queue.AddPhotos({Item(a), Item(b)});
  const auto begin = Clock::now();
  queue.Stop();
  // A worker left asleep would hold Stop for the rest of its 3 s wait.
  EXPECT_LT(Clock::now() - begin, 2s);
  EXPECT_FALSE(queue.IsRunning());
  EXPECT_EQ(Bytes(a), takenA);
  EXPECT_EQ(Bytes(b), takenB);
  EXPECT_FALSE(queue.IsPending(a));
}

// A photo that cannot be stamped stays as taken, is no longer pending, and
// the worker goes on with the next one.
TEST_F(PhotoQueueTest, AFailedStampingLeavesThePhotoAsTaken) {
  const std::wstring broken = Geo_PathFromNative(folder.path() + "/broken.jpg").toWString();
  std::ofstream(Geo_PathToNative(broken), std::ios::binary) << "no picture";
  const std::wstring missing = Geo_PathFromNative(folder.path() + "/missing.jpg").toWString();
  const std::wstring good = Photo("good.jpg");
  const std::string taken = Bytes(good);
  queue.AddPhotos({Item(broken), Item(missing), Item(good)});
  queue.Start(QRect(0, 0, 240, 320));
  ASSERT_TRUE(WaitFor([&] { return Bytes(good) != taken; }));
  EXPECT_EQ(Bytes(broken), "no picture");
  EXPECT_FALSE(queue.IsPending(broken));
  EXPECT_FALSE(queue.IsPending(missing));
}

// The stamped photo replaces the file in one step: a reader that opens it
// at any moment decodes a whole photo of the size taken.
TEST_F(PhotoQueueTest, AReaderDuringStampingAlwaysDecodesAWholePhoto) {
  const std::wstring photo = Photo("read.jpg", 1200, 900);
  const std::string taken = Bytes(photo);
  const QString native = QString::fromStdString(Geo_PathToNative(photo));
  std::atomic<bool> stamped{false};
  std::atomic<int> reads{0}, whole{0};
  std::thread reader([&] {
    while (!stamped) {
      const QImage image(native);
      if (image.size() == QSize(1200, 900)) ++whole;
      ++reads;
    }
  });
  EXPECT_TRUE(WaitFor([&] { return reads > 0; }));  // reading before the stamping begins
  queue.AddPhotos({Item(photo), Item(photo), Item(photo)});
  queue.Start(QRect(0, 0, 240, 320));
  EXPECT_TRUE(WaitFor([&] { return Bytes(photo) != taken && !queue.IsPending(photo); }));
  stamped = true;
  reader.join();
  EXPECT_GT(reads.load(), 0);
  EXPECT_EQ(whole.load(), reads.load());
}

}  // namespace
