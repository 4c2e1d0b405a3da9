// 10,000 rows of 4 columns filled into the styled list and painted page by
// page, scrolling a page at a time, beside a stock QTableWidget with the
// same texts at the same size in the same run. Target: within 2x.
#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QScrollBar>
#include <QTableWidget>
#include <string>

#include "bench_ratio.h"
#include "ui/list_ctrl_cl.h"

namespace {

constexpr int kRows = 10000;
constexpr int kColumns = 4;
constexpr int kWidth = 240, kHeight = 320;
constexpr const wchar_t* kHeadings[kColumns] = {L"名称", L"类型", L"长度", L"备注"};

// Numbers run across the rows, so no two cells share a text: row 2, column 3 gets 2 * 4 + 3 = 11
// after its word.
std::wstring CellText(int row, int column) {
  static constexpr const wchar_t* kWords[kColumns] = {L"控制点", L"文本型", L"", L"已核查"};
  return kWords[column] + std::to_wstring(row * kColumns + column);
}

// Every page of the view rendered into `image`, one scroll step at a time.
void PaintPages(QAbstractItemView& view, QImage& image) {
  QScrollBar* bar = view.verticalScrollBar();
  // The loop has no condition because the end test follows the render, so a list that fits on one
  // page is still painted once. With a maximum of 25 and a page step of 10, value takes 0, 10, 20
  // and 30; setValue clamps the 30 to 25, which paints the last rows.
  for (int value = 0;; value += bar->pageStep()) {
    bar->setValue(value);
    view.viewport()->render(&image);
    if (value >= bar->maximum()) break;
  }
}

void StyledList(benchmark::State& state) {
  QImage image(kWidth, kHeight, QImage::Format_RGB32);
  for (auto _ : state) {
    // Built anew in each iteration, so construction and destruction count in the time along with
    // filling and painting.
    CListCtrlCl list;
    list.resize(kWidth, kHeight);
    list.ApplyDefaultStyle();
    for (int c = 0; c < kColumns; ++c) list.InsertColumn(c, kHeadings[c], LVCFMT_LEFT, 60);
    for (int r = 0; r < kRows; ++r) {
      list.InsertItem(r, CellText(r, 0).c_str());
      // Starts at column 1, as InsertItem has already given column 0 its text.
      for (int c = 1; c < kColumns; ++c) list.SetItemText(r, c, CellText(r, c).c_str());
    }
    int selected = 0;
    list.SelectRow(selected);
    list.show();
    PaintPages(list, image);
  }
}

void StockTable(benchmark::State& state) {
  QImage image(kWidth, kHeight, QImage::Format_RGB32);
  for (auto _ : state) {
    QTableWidget table(0, kColumns);
    table.resize(kWidth, kHeight);
    table.verticalHeader()->hide();
    // The hidden header still sets the row height.
    table.verticalHeader()->setDefaultSectionSize(19);
    table.setSelectionBehavior(QAbstractItemView::SelectRows);
    // Scroll values count rows here, so the page step in PaintPages is a number of rows.
    table.setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    for (int c = 0; c < kColumns; ++c) {
      table.setHorizontalHeaderItem(c, new QTableWidgetItem(QString::fromWCharArray(kHeadings[c])));
      table.setColumnWidth(c, 60);
    }
    for (int r = 0; r < kRows; ++r) {
      // The row must exist before setItem can place cells in it; the table then owns the items.
      table.insertRow(r);
      for (int c = 0; c < kColumns; ++c)
        table.setItem(r, c, new QTableWidgetItem(QString::fromStdWString(CellText(r, c))));
    }
    table.selectRow(0);
    table.show();
    PaintPages(table, image);
  }
}

BENCHMARK(StyledList)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(StockTable)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  // Must precede the QApplication, which picks its platform plugin when constructed.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const ombrix_bench::Seconds seconds = ombrix_bench::RunAndKeepTimes();
  // Google Benchmark appends the fixed iteration count to the name, so these labels must change
  // together with Iterations(3) above.
  if (const auto r =
          ombrix_bench::Ratio(seconds, "StyledList/iterations:3", "StockTable/iterations:3"))
    std::printf(
        "10,000 rows filled and painted: styled list / QTableWidget = %.2f (target <= 2.00)\n", *r);
  benchmark::Shutdown();
  return 0;
}
