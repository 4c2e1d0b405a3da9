#pragma once
// Texts shown cut: a caption, label, value or column title wider or taller
// than the room its control gives it at the control's font, so the screen
// shows only part of it (or an ellipsis in its place). The command tour and
// the dialogs' layout tests look for them on every window and page they
// show.

#include <QSize>
#include <QString>
#include <string>
#include <vector>

class QWidget;

struct CutText {
  QWidget* control;  // the control that shows the text
  int part;          // the tab or column of the control; -1 for the control itself
  QString text;
  QSize needed;  // the text's width and height at its font
  QSize room;    // the room the control leaves the text
};

// Every text cut inside `window`, the window itself included: labels, push
// buttons, check and radio boxes, line edits, the current entry of combo
// boxes, group box titles, tab captions, the column titles of lists as far
// as the list shows them, and the cells of the styled lists that a centred
// or right-aligned column shows without their start. Controls not shown
// are left out, and so are texts a control scrolls through by design: an
// edit box with the input focus.
std::vector<CutText> FindCutTexts(QWidget* window);

// Why the screen's fixed sizes cut this text, where they do; null for a
// text that must fit.
const char* ForcedCutReason(const CutText& cut);

// The template id of the dialog or page `control` lies on; 0 outside any.
unsigned DialogTemplateOf(const QWidget* control);

// "dialog 150, control 1016: "text" needs 80x14, has 62x14", with the
// column or tab when the text is one.
std::string DescribeCutText(const CutText& cut);
