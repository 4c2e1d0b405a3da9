#pragma once
// Pens, brushes and fonts made for one drawing step: selected into the
// context for a scope, then selected out and deleted.

#include <optional>

#include "gdi/gdi.h"
#include "gdi/select_guard.h"

// The parts of a font request the program's painters set; the rest of the
// LOGFONT stays zero.
struct FontRequest {
  const wchar_t* face;
  LONG height;  // cell height
  LONG width = 0;
  LONG weight = FW_NORMAL;
  LONG escapement = 0;  // tenths of a degree, counter-clockwise
  BYTE charSet = 0;
};

HFONT MakeFont(const FontRequest& request);

class ScopedGdiObject {
 public:
  ScopedGdiObject(HDC dc, HGDIOBJ made) : m_made(made) { m_guard.emplace(dc, made); }
  ScopedGdiObject(HDC dc, const FontRequest& font) : ScopedGdiObject(dc, MakeFont(font)) {}
  ~ScopedGdiObject() {
    m_guard.reset();
    DeleteObject(m_made);
  }
  ScopedGdiObject(const ScopedGdiObject&) = delete;
  ScopedGdiObject& operator=(const ScopedGdiObject&) = delete;

 private:
  HGDIOBJ m_made;
  std::optional<SelectGuard> m_guard;
};
