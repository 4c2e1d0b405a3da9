/*
 * Qt stacks override cursors, so each guard pushes one and pops one; the count only serves
 * IsShown.
 */
#include "ui/wait_cursor.h"

#include <QCursor>
#include <QGuiApplication>

namespace {

int g_depth = 0;

}  // namespace

CWaitCursor::CWaitCursor() {
  QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  ++g_depth;
}

CWaitCursor::~CWaitCursor() {
  --g_depth;
  QGuiApplication::restoreOverrideCursor();
}

bool CWaitCursor::IsShown() { return g_depth > 0; }
