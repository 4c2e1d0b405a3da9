#include "coords/number_field.h"

#include <QLineEdit>

#include "geo_number_text.h"

void ShowNumber(QLineEdit* box, double value) {
  // Also clears the box's modified flag: nothing typed yet.
  box->setText(QString::fromStdString(Geo_ShortestText(value)));
}

void ShowNumber(QLineEdit* box, double value, int decimals) {
  const double rounded = Geo_TextToDouble(Geo_FixedText(value, decimals));
  // A small negative value rounded away is 0, not "-0".
  ShowNumber(box, rounded == 0 ? 0.0 : rounded);
}

double ReadNumber(const QLineEdit* box) { return Geo_TextToDouble(box->text().toStdWString()); }

bool IsEdited(const QLineEdit* box) { return box->isModified(); }
