// The photo queue's stamping beside plain Qt doing the same in the same
// run: 20 JPEG photos of 4000 x 3000 pixels, each decoded, stamped with the
// time at the top-left and the coordinates at the bottom-left corner in
// red, encoded and written to a temporary file that is renamed over the
// photo. Ours goes through CPhotoQueue::ProcessPhoto; the reference uses
// QImageReader, QPainter text and QImageWriter directly. The ratio is
// printed at the end (target: at most 1.2).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <cstdio>
#include <string>
#include <vector>

#include "bench_ratio.h"
#include "geo_path.h"
#include "photos/photo_queue.h"
#include "temp_folder.h"

namespace {

constexpr int kPhotos = 20;
constexpr int kWidth = 4000;
constexpr int kHeight = 3000;
const wchar_t kTime[] = L"2026年 3月 7日 9时 5分";
const wchar_t kCoordinates[] = L"坐标:\n横坐标:501234.5000000\n纵坐标:3001234.2500000";

// Photos with some detail, so the codec has real work.
std::vector<std::string> WritePhotos(const ombrix_test::TempFolder& folder) {
  QImage picture(kWidth, kHeight, QImage::Format_RGB32);
  for (int y = 0; y < kHeight; ++y) {
    QRgb* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
    for (int x = 0; x < kWidth; ++x)
      row[x] = qRgb(x * 255 / kWidth, y * 255 / kHeight, (x ^ y) & 0xFF);
  }
  std::vector<std::string> paths;
  for (int i = 0; i < kPhotos; ++i) {
    paths.push_back(folder.join("photo" + std::to_string(i) + ".jpg"));
    if (!picture.save(QString::fromStdString(paths.back()), "JPG")) std::abort();
  }
  return paths;
}

void ProcessPhotos(benchmark::State& state, const std::vector<std::string>& paths) {
  const RECT reference{0, 0, 480, 640};
  for (auto _ : state)
    for (const std::string& path : paths) {
      const PhotoQueueItem item{Geo_PathFromNative(path).toWString(), {kTime, kCoordinates}};
      if (!CPhotoQueue::ProcessPhoto(item, reference)) state.SkipWithError("not stamped");
    }
}

void PlainQt(benchmark::State& state, const std::vector<std::string>& paths) {
  QFont font("Times New Roman");
  font.setPixelSize(20 * kWidth / 480);
  font.setWeight(QFont::DemiBold);
  for (auto _ : state)
    for (const std::string& path : paths) {
      const QString name = QString::fromStdString(path);
      QImage image = QImageReader(name).read().convertToFormat(QImage::Format_RGB32);
      {
        QPainter painter(&image);
        painter.setFont(font);
        painter.setPen(Qt::red);
        painter.drawText(QRect(0, 0, image.width(), image.height()), Qt::AlignLeft | Qt::AlignTop,
                         QString::fromWCharArray(kTime));
        painter.drawText(QRect(0, 0, image.width(), image.height()),
                         Qt::AlignLeft | Qt::AlignBottom, QString::fromWCharArray(kCoordinates));
      }
      const QString temporary = name + ".new";
      QImageWriter writer(temporary, "JPG");
      if (!writer.write(image) || std::rename(temporary.toStdString().c_str(), path.c_str()) != 0)
        state.SkipWithError("not written");
    }
}

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  const ombrix_test::TempFolder folder;
  const std::vector<std::string> paths = WritePhotos(folder);
  benchmark::RegisterBenchmark("ProcessPhoto", ProcessPhotos, std::cref(paths))
      ->Unit(benchmark::kMillisecond)
      ->Iterations(2);
  benchmark::RegisterBenchmark("PlainQtStamp", PlainQt, std::cref(paths))
      ->Unit(benchmark::kMillisecond)
      ->Iterations(2);
  const ombrix_bench::Seconds seconds = ombrix_bench::RunAndKeepTimes();
  if (const auto r =
          ombrix_bench::Ratio(seconds, "ProcessPhoto/iterations:2", "PlainQtStamp/iterations:2"))
    std::printf("ProcessPhoto / plain Qt, 20 photos of 4000 x 3000: %.2f (target <= 1.2)\n", *r);
  return 0;
}
