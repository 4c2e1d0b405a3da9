// screenshot OUT.png [SECONDS [RRGGBB COUNT]]: waits until the display
// shows something other than its empty background (and, with RRGGBB, at
// least COUNT pixels of that colour: a marker the picture is meant to
// show) and has not changed
// for two seconds, then saves it to OUT.png. A blinking text caret is no
// change: a focused edit box never stands still otherwise. Gives up after
// SECONDS (default 60) with exit status 1. The display is the one DISPLAY
// names (the xcb platform).
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QThread>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int kPollMs = 250;
constexpr int kSettledPolls = 8;  // two seconds without a change

QImage GrabDisplay() {
  QScreen* screen = QGuiApplication::primaryScreen();
  return screen ? screen->grabWindow(0).toImage() : QImage();
}

// One colour all over: nothing drawn yet.
bool IsBlank(const QImage& image) {
  if (image.isNull()) return true;
  const QRgb first = image.pixel(0, 0);
  for (int y = 0; y < image.height(); y += 4)
    for (int x = 0; x < image.width(); x += 4)
      if (image.pixel(x, y) != first) return false;
  return true;
}

bool Shows(const QImage& image, QRgb colour, int count) {
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if ((image.pixel(x, y) & 0xFFFFFF) == colour && --count <= 0) return true;
  return false;
}

// The same picture, but for at most a caret's thin upright stroke.
bool IsSettled(const QImage& now, const QImage& last) {
  if (now.size() != last.size()) return false;
  constexpr int kCaretWidth = 3;
  int left = now.width(), right = -1;
  for (int y = 0; y < now.height(); ++y)
    for (int x = 0; x < now.width(); ++x)
      if (now.pixel(x, y) != last.pixel(x, y)) {
        left = std::min(left, x);
        right = std::max(right, x);
      }
  return right - left < kCaretWidth;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: screenshot OUT.png [SECONDS [RRGGBB COUNT]]\n");
    return 2;
  }
  QGuiApplication application(argc, argv);
  const auto limit = std::chrono::seconds(argc > 2 ? std::atoi(argv[2]) : 60);
  const auto end = std::chrono::steady_clock::now() + limit;
  const bool marked = argc > 4;
  const QRgb marker = marked ? QRgb(std::strtoul(argv[3], nullptr, 16)) : 0;
  const int markerPixels = marked ? std::atoi(argv[4]) : 0;
  QImage last;
  int unchanged = 0;
  while (std::chrono::steady_clock::now() < end) {
    const QImage now = GrabDisplay();
    const bool showing = !IsBlank(now) && (!marked || Shows(now, marker, markerPixels));
    unchanged = (showing && IsSettled(now, last)) ? unchanged + 1 : 0;
    last = now;
    if (unchanged >= kSettledPolls) return last.save(QString::fromLocal8Bit(argv[1])) ? 0 : 1;
    QThread::msleep(kPollMs);
  }
  std::fprintf(stderr, "screenshot: the display did not settle\n");
  return 1;
}
