#pragma once
// The strip across the top of every dialog, where the device draws the
// title bar of the dialog shown: the caption on the left and an OK button
// on the right, when the strip is given something for it to do.

#include <QWidget>
#include <functional>

class QLabel;
class QPushButton;

class CTitleStrip : public QWidget {
 public:
  // The OK button's object name; it is no control of the template.
  static constexpr const char* kOkName = "TitleOK";

  CTitleStrip(QWidget* parent, std::function<void()> onOk);
  void SetCaption(const QString& caption);

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  QLabel* m_caption;
  QPushButton* m_ok = nullptr;
};
