#pragma once
// What the three cell editors do alike to the list they lie on.

#include <QWidget>
#include <string>

class CRichListCtrl;

// Writes the text into the cell at once, past a pending skip of the list.
void WriteCellText(CRichListCtrl* list, int row, int column, const std::wstring& text);
// The end-of-edit notification to the list: row, column and text.
void SendEndLabelEdit(CRichListCtrl* list, int row, int column, const std::wstring& text);
// The close request an editor posts itself: the window goes once the event
// loop comes round, unless it has gone already.
void PostCloseRequest(QWidget* window);
