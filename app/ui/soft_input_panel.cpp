#include "ui/soft_input_panel.h"

#include <QGuiApplication>
#include <QInputMethod>

namespace {

bool g_shown = false;

}  // namespace

BOOL SipShowIM(DWORD flags) {
  g_shown = (flags & SIPF_ON) != 0;
  // The last dialog may lower the panel while the application goes away.
  if (qGuiApp) {
    if (g_shown) {
      QGuiApplication::inputMethod()->show();
    } else {
      QGuiApplication::inputMethod()->hide();
    }
  }
  return TRUE;
}

bool SipIsShown() { return g_shown; }
