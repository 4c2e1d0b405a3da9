// Scoped selection of an object into a device context: the previous object
// is selected back when the guard leaves scope, so a created object is out
// of the context again before its owner deletes it.
#pragma once

#include "gdi/gdi.h"

class SelectGuard {
 public:
  SelectGuard(HDC dc, HGDIOBJ object) : m_dc(dc), m_previous(SelectObject(dc, object)) {}
  ~SelectGuard() {
    if (m_previous) SelectObject(m_dc, m_previous);
  }
  SelectGuard(const SelectGuard&) = delete;
  SelectGuard& operator=(const SelectGuard&) = delete;

  HGDIOBJ Previous() const { return m_previous; }  // null when the selection failed

 private:
  HDC m_dc;
  HGDIOBJ m_previous;
};

// Holds a window surface's mutex while its owner reads or replaces pixels.
class SurfaceLock {
 public:
  explicit SurfaceLock(HDC surface) : m_surface(surface) { LockSurface(m_surface); }
  ~SurfaceLock() { UnlockSurface(m_surface); }
  SurfaceLock(const SurfaceLock&) = delete;
  SurfaceLock& operator=(const SurfaceLock&) = delete;

 private:
  HDC m_surface;
};
