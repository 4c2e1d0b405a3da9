/*
 * Lifts a row of controls by the height the host lacks and shortens the list by the same amount,
 * always working from the template places, so repeated calls do not add up.
 */
#include "ui/page_fit.h"

#include <QWidget>
#include <algorithm>

#include "ui/screen_metrics.h"

void FitListAboveBottomRow(const PlacedControl& list, std::initializer_list<PlacedControl> row,
                           int height) {
  int bottom = 0;
  // QRect::bottom() is the last row inside the rectangle, hence the + 1.
  for (const PlacedControl& placed : row)
    bottom = std::max(bottom, MapDialogRect(placed.dialogUnits).bottom() + 1);
  // With the row ending at 230, a height of 200 gives -30 and a height of 260 gives 0.
  const int shift = std::min(0, height - bottom);
  for (const PlacedControl& placed : row)
    placed.control->setGeometry(MapDialogRect(placed.dialogUnits).translated(0, shift));
  QRect listPlace = MapDialogRect(list.dialogUnits);
  listPlace.setBottom(listPlace.bottom() + shift);
  list.control->setGeometry(listPlace);
}
