/*
 * Turns whole-number shares into pixel widths, column by column, within the list's width less its
 * frame and a scroll bar.
 */
#include "ui/list_column_shares.h"

#include <QStyle>
#include <QTableView>
#include <algorithm>
#include <numeric>

void ShareColumnWidths(QTableView& list, std::initializer_list<int> shares) {
  const int total = std::accumulate(shares.begin(), shares.end(), 0);
  if (total <= 0) return;
  const int inside = list.width() - 2 * list.frameWidth() -
                     list.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &list);
  const int columns = std::min(int(shares.size()), list.model()->columnCount());
  int left = inside, column = 0;
  for (const int share : shares) {
    if (column == columns) break;
    // Shares {3, 3, 2} of 101 pixels give 37, 37 and the remaining 27, so no pixel is lost to
    // division.
    const int width = column + 1 == columns ? left : inside * share / total;
    list.setColumnWidth(column++, std::max(width, 0));
    left -= width;
  }
}
