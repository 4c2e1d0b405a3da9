/*
 * Puts an event filter on a box that shows the soft input panel on a mouse press.
 */
#include "dicts/panel_on_tap.h"

#include <QEvent>
#include <QWidget>

#include "ui/soft_input_panel.h"

namespace {

class PanelOnTap : public QObject {
 public:
  explicit PanelOnTap(QObject* parent) : QObject(parent) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::MouseButtonPress) SipShowIM(SIPF_ON);
    // The base returns false, so the box still gets the press.
    return QObject::eventFilter(watched, event);
  }
};

}  // namespace

void RaisePanelOnTap(QWidget* box) { box->installEventFilter(new PanelOnTap(box)); }
