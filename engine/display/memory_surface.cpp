/*
 * Pairs a memory context with a replaceable bitmap: Create comes first, MakeBitmap may follow
 * repeatedly, and Release empties it again.
 */
#include "display/memory_surface.h"

namespace korvath_map {

void MemorySurface::Create(HDC window) {
  Release();
  m_window = window;
  m_dc = CreateCompatibleDC(window);
}

bool MemorySurface::MakeBitmap(int width, int height) {
  if (!m_dc) return false;
  HBITMAP made = CreateCompatibleBitmap(m_window, width, height);
  if (!made) return false;
  HGDIOBJ previous = SelectObject(m_dc, made);
  if (!previous) {
    DeleteObject(made);
    return false;
  }
  // Only the first bitmap displaces the default one; later ones displace our own, so m_saved must
  // not be overwritten then.
  if (m_bitmap)
    DeleteObject(m_bitmap);  // out of the context now
  else
    m_saved = previous;
  m_bitmap = made;
  return true;
}

void MemorySurface::Release() {
  if (m_dc) {
    if (m_bitmap) SelectObject(m_dc, m_saved);
    DeleteDC(m_dc);
  }
  if (m_bitmap) DeleteObject(m_bitmap);
  m_window = nullptr;
  m_dc = nullptr;
  m_saved = nullptr;
  m_bitmap = nullptr;
}

}  // namespace korvath_map
