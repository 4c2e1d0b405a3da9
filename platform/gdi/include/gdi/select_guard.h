// Scoped selection of an object into a device context: the previous object
// is selected back when the guard leaves scope, so a created object is out
// of the context again before its owner deletes it.
#pragma once

#include "gdi/gdi.h"

class SelectGuard {
 public:
  SelectGuard(HDC dc, HGDIOBJ object) : dc_(dc), previous_(SelectObject(dc, object)) {}
  ~SelectGuard() {
    if (previous_) SelectObject(dc_, previous_);
  }
  SelectGuard(const SelectGuard&) = delete;
  SelectGuard& operator=(const SelectGuard&) = delete;

  HGDIOBJ Previous() const { return previous_; }  // null when the selection failed

 private:
  HDC dc_;
  HGDIOBJ previous_;
};

// Holds a window surface's mutex while its owner reads or replaces pixels.
class SurfaceLock {
 public:
  explicit SurfaceLock(HDC surface) : surface_(surface) { LockSurface(surface_); }
  ~SurfaceLock() { UnlockSurface(surface_); }
  SurfaceLock(const SurfaceLock&) = delete;
  SurfaceLock& operator=(const SurfaceLock&) = delete;

 private:
  HDC surface_;
};
