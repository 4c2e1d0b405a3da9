#pragma once
// File-type filters as the program writes them, converted to Qt's form.
//
// The program's form is pairs of a description and its patterns, each
// part ended by '|', the list ended by an empty part ("||"); patterns are
// separated by ';':
//   "控制点(*.csv)|*.csv|All Files (*.*)|*.*||"
// Qt's form is "description (pattern pattern)" entries separated by ";;":
//   "控制点(*.csv) (*.csv);;All Files (*.*) (*)"
// Qt reads the patterns from the last parentheses; the file dialogs hide
// them, so the user sees the program's descriptions unchanged. "*.*"
// means every file, as on the handheld, and becomes "*". The first empty
// part ends the list, wherever it stands; a pair whose patterns are only
// separators is left out; a list without its ending is read to its end.

#include <QString>

QString QtFileFilter(const wchar_t* filter);
