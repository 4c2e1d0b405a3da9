#pragma once
// A memory device context with a bitmap of its own selected into it: what
// the screen display builds its pictures in (the base image, the
// composition, the pan frame) and what each of its caches draws into.
//
// The context is made compatible with the window's context. The bitmap it
// held first (its default one) is kept and selected back before the
// context or a bitmap of ours is deleted: a bitmap is never deleted while
// a context holds it.

#include <gdi/gdi.h>

namespace korvath_map {

class MemorySurface {
 public:
  MemorySurface() = default;
  ~MemorySurface() { Release(); }
  MemorySurface(const MemorySurface&) = delete;
  MemorySurface& operator=(const MemorySurface&) = delete;

  // A new context compatible with `window` (what was held is released
  // first), without a bitmap of its own until MakeBitmap.
  void Create(HDC window);
  // A new width x height bitmap in place of the one before, which is
  // deleted; false, and nothing changed, without a context or when the
  // bitmap cannot be made.
  bool MakeBitmap(int width, int height);
  // Deletes the context and our bitmap.
  void Release();

  HDC Dc() const { return m_dc; }
  // The bitmap the context held before our first one (null before).
  HBITMAP SavedBitmap() const { return m_saved; }

 private:
  HDC m_window = nullptr;      // what the context and bitmaps are compatible with; not owned
  HDC m_dc = nullptr;          // owned
  HBITMAP m_saved = nullptr;   // the context's default bitmap
  HBITMAP m_bitmap = nullptr;  // owned, selected into m_dc
};

}  // namespace korvath_map
