// Ten layer names filled into the command bands' combo box, beside a stock
// QComboBox given the same names and selection, its drop-down list widened
// to the widest name as Qt measures it, in the same run. The fill must not
// stall the UI thread: target within 3x of the stock fill.
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QMainWindow>
#include <QStyle>
#include <string>
#include <vector>

#include "bench_ratio.h"
#include "frame/cmd_band_helper.h"

namespace {

std::vector<std::wstring> TenNames() {
  std::vector<std::wstring> names;
  for (int i = 0; i < 10; ++i) names.push_back(L"图层" + std::to_wstring(i));
  return names;
}

void FillCombo(benchmark::State& state) {
  QMainWindow frame;
  CCmdBandHelper bands;
  bands.Create(&frame);
  const std::vector<std::wstring> names = TenNames();
  for (auto _ : state) bands.FillCombo(names, names[7]);
}

void StockCombo(benchmark::State& state) {
  QComboBox combo;
  const std::vector<std::wstring> names = TenNames();
  for (auto _ : state) {
    combo.clear();
    for (const std::wstring& name : names) combo.addItem(QString::fromStdWString(name));
    combo.view()->setMinimumWidth(combo.view()->sizeHintForColumn(0) +
                                  combo.style()->pixelMetric(QStyle::PM_ScrollBarExtent));
    combo.setCurrentIndex(7);
  }
}

BENCHMARK(FillCombo)->Unit(benchmark::kMicrosecond);
BENCHMARK(StockCombo)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const ombrix_bench::Seconds seconds = ombrix_bench::RunAndKeepTimes();
  if (const auto r = ombrix_bench::Ratio(seconds, "FillCombo", "StockCombo"))
    std::printf(
        "ten names into the layer combo box: FillCombo / QComboBox = %.2f (target <= 3.00)\n", *r);
  benchmark::Shutdown();
  return 0;
}
