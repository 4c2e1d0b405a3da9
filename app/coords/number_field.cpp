#include "number_field.h"

#include <QLineEdit>
#include <QVariant>

#include "geo_number_text.h"

namespace {

constexpr const char* kShownText = "shownNumber";

}  // namespace

void ShowNumber(QLineEdit* box, double value) {
  const QString text = QString::fromStdString(Geo_ShortestText(value));
  box->setProperty(kShownText, text);
  box->setText(text);
}

double ReadNumber(const QLineEdit* box) { return Geo_TextToDouble(box->text().toStdWString()); }

bool IsEdited(const QLineEdit* box) { return box->text() != box->property(kShownText).toString(); }
