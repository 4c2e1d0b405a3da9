// The order of sorted combo-box lists.
#include <gtest/gtest.h>

#include <QComboBox>

#include "ui/sorted_combo.h"

namespace {

TEST(SortedCombo, KeepsTheDevicesOrderWhateverTheOrderOfAdding) {
  const struct {
    QStringList added;
    QStringList listed;
  } cases[] = {
      // symbols, digits, Latin, Chinese by pinyin (bei, kong, zhong)
      {{"中山路", "P2", "北门", "_1", "控制点", "3号"},
       {"_1", "3号", "P2", "北门", "控制点", "中山路"}},
      // letter case aside, "1" before "2" whatever follows, the shorter first
      {{"b", "P2", "p10", "A", "P1", "P"}, {"A", "b", "P", "P1", "p10", "P2"}},
      // equal texts keep the order they came in
      {{"pt", "PT", "Pt"}, {"pt", "PT", "Pt"}},
      {{"北门2", "北门", "北京", "白塔"}, {"白塔", "北京", "北门", "北门2"}},
      {{}, {}},
  };
  for (const auto& c : cases) {
    QComboBox combo;
    for (const QString& text : c.added) {
      const int index = AddSortedString(&combo, text);
      EXPECT_EQ(combo.itemText(index), text);
    }
    QStringList listed;
    for (int i = 0; i < combo.count(); ++i) {
      listed << combo.itemText(i);
    }
    EXPECT_EQ(listed, c.listed) << c.added.join(u',').toStdString();
  }
}

}  // namespace
