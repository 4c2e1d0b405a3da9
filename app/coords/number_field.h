#pragma once
// Number boxes of the coordinate pages. A page reads every one of its boxes
// back after an edit of any, so a value shows in the shortest text that
// reads back as the same double: fewer digits would round the values the
// user did not touch. Texts are written and read the same in every locale.

class QLineEdit;

void ShowNumber(QLineEdit* box, double value);
// The number typed; a text that holds none reads as 0.
double ReadNumber(const QLineEdit* box);
// Whether the text differs from what ShowNumber last put there.
bool IsEdited(const QLineEdit* box);
