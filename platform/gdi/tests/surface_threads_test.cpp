// The window surface takes blits from several threads at once while its
// owner reads it under the surface lock.
#include "gdi/gdi.h"
#include "gdi/select_guard.h"
#include "pixels.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

TEST(Surface, WorkerBlitsLandWhole) {
  constexpr int kWorkers = 4, kTile = 16, kRounds = 200;
  Canvas window(kWorkers * kTile, kTile, 0x000000);
  std::atomic<bool> done{false};
  std::vector<std::thread> workers;
  for (int w = 0; w < kWorkers; ++w) {
    // w is captured by value, because the loop changes it while the thread runs.
    workers.emplace_back([&, w] {
      // Each worker owns its context and bitmap; only window.dc is shared.
      HDC dc = CreateCompatibleDC(window.dc);
      HBITMAP bitmap = CreateCompatibleBitmap(dc, kTile, kTile);
      HGDIOBJ old = SelectObject(dc, bitmap);
      for (int round = 0; round < kRounds; ++round) {
        // Red tells the worker and green the round; with 200 rounds no colour repeats within a
        // tile.
        HBRUSH brush = CreateSolidBrush(RGB(w + 1, round % 256, 7));
        RECT r{0, 0, kTile, kTile};
        FillRect(dc, &r, brush);
        DeleteObject(brush);
        BitBlt(window.dc, w * kTile, 0, kTile, kTile, dc, 0, 0, SRCCOPY);
      }
      SelectObject(dc, old);
      DeleteObject(bitmap);
      DeleteDC(dc);
    });
  }
  std::thread reader([&] {
    while (!done) {
      // The lock is taken anew on each pass, which lets blits in between.
      SurfaceLock lock(window.dc);
      // A tile is never seen half written: its pixels agree.
      for (int w = 0; w < kWorkers; ++w) {
        // Opposite corners differ if a blit is caught midway, and both are black before the first
        // one.
        QRgb first = window.image.pixel(w * kTile, 0);
        EXPECT_EQ(window.image.pixel(w * kTile + kTile - 1, kTile - 1), first);
      }
    }
  });
  for (std::thread& t : workers) t.join();
  // Set only after the workers end, so the reader keeps checking throughout their blits.
  done = true;
  reader.join();
  // Round 199 must remain: tile 0 ends as RGB(1, 199, 7).
  for (int w = 0; w < kWorkers; ++w)
    EXPECT_EQ(OfColour(window.image, qRgb(w + 1, (kRounds - 1) % 256, 7) & 0xFFFFFF),
              Box(w * kTile, 0, (w + 1) * kTile, kTile));
}

}  // namespace
