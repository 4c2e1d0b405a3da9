#pragma once
// The window of a message box as the handheld shows one: no system frame
// (the device has none to give, and the program's windows are frameless),
// so it draws its own edge and carries the caption in the dialogs' title
// strip; the icon, the text and the buttons below in the dialogs' font,
// as wide as the text needs but never wider than the screen, and centred
// on it.

#include <QMessageBox>

class CTitleStrip;

class CFramedMessageBox : public QMessageBox {
 public:
  CFramedMessageBox(Icon icon, const QString& caption, const QString& text, QWidget* owner);

 protected:
  void showEvent(QShowEvent* event) override;
  bool event(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  int EdgeWidth() const;
  void FitToScreen();

  CTitleStrip* m_title;
};
