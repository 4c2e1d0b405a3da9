/*
 * Finds a text's place in a combo box by binary search and inserts it there. The search relies on
 * the existing items already being in ListOrder's order, so a list filled by other means must be
 * sorted the same way.
 */
#include "ui/sorted_combo.h"

#include <QCollator>
#include <QComboBox>
#include <algorithm>

namespace {

// The results are ranks that Compare subtracts, so their numeric order is the order of the kinds.
int KindOf(QChar c) {
  if (c.isDigit()) {
    return 1;
  }
  if (c.isLetter()) {
    return c.script() == QChar::Script_Latin ? 2 : 3;
  }
  return 0;
}

class ListOrder {
 public:
  ListOrder() : m_pinyin(QLocale(QLocale::Chinese, QLocale::China)) {}

  int Compare(const QString& a, const QString& b) const {
    const qsizetype common = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < common; ++i) {
      const QChar x = a[i].toCaseFolded();
      const QChar y = b[i].toCaseFolded();
      if (x == y) {
        continue;
      }
      if (KindOf(x) != KindOf(y)) {
        return KindOf(x) - KindOf(y);
      }
      // Different characters that the collator holds equal decide nothing; the scan goes on, and
      // length settles a full tie.
      if (const int order = m_pinyin.compare(QStringView(&x, 1), QStringView(&y, 1))) {
        return order;
      }
    }
    return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
  }

 private:
  QCollator m_pinyin;
};

}  // namespace

int AddSortedString(QComboBox* combo, const QString& text) {
  const ListOrder order;
  int low = 0;
  int high = combo->count();
  while (low < high) {
    const int middle = (low + high) / 2;
    if (order.Compare(text, combo->itemText(middle)) < 0) {
      high = middle;
    } else {
      low = middle + 1;
    }
  }
  combo->insertItem(low, text);
  return low;
}
