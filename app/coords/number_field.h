#pragma once
// Number boxes of the coordinate pages. A page reads every one of its boxes
// back after an edit of any, so a value shows in the shortest text that
// reads back as the same double: fewer digits would round the values the
// user did not touch. Texts are written and read the same in every locale.

class QLineEdit;

void ShowNumber(QLineEdit* box, double value);
// The same for a value that passed through a stored text or a change of
// unit: rounded to the `decimals` the field holds first, so that a typed 1
// comes back as "1", not as the noise of the conversion.
void ShowNumber(QLineEdit* box, double value, int decimals);
// The number typed; a text that holds none reads as 0.
double ReadNumber(const QLineEdit* box);
// Whether the user typed into the box since ShowNumber last filled it: a
// rounded value retyped as shown is taken as typed.
bool IsEdited(const QLineEdit* box);
