#pragma once
// The lists of combo boxes that keep their texts sorted, in the order the
// device sorts them for the Chinese locale: character by character,
// without regard to case; symbols before digits, digits before Latin
// letters, Latin letters before Chinese and the other scripts; Chinese by
// pinyin. A shorter text goes before a longer one it begins, and a text
// equal to others goes after them.

#include <QString>

class QComboBox;

// Inserts `text` at its place in the sorted list; its index.
int AddSortedString(QComboBox* combo, const QString& text);
