// The system colours and metrics the owner-drawn controls ask for. The
// handheld took them from the user's theme; here they are one fixed table in
// the classic grey look, so that every control draws the same everywhere.
#include "gdi/owner_draw.h"
#include "gdi_object.h"

#include <array>

namespace {

struct SysColour {
  int index;
  COLORREF colour;
};

// 3D light equals the face, as in the classic look: a raised outer ring
// shows its light side only as the face.
constexpr std::array<SysColour, 11> kTable = {{
    {COLOR_WINDOW, RGB(255, 255, 255)},
    {COLOR_WINDOWTEXT, RGB(0, 0, 0)},
    {COLOR_HIGHLIGHT, RGB(10, 36, 106)},
    {COLOR_HIGHLIGHTTEXT, RGB(255, 255, 255)},
    {COLOR_BTNFACE, RGB(212, 208, 200)},
    {COLOR_BTNSHADOW, RGB(128, 128, 128)},
    {COLOR_GRAYTEXT, RGB(128, 128, 128)},
    {COLOR_BTNTEXT, RGB(0, 0, 0)},
    {COLOR_BTNHIGHLIGHT, RGB(255, 255, 255)},
    {COLOR_3DDKSHADOW, RGB(64, 64, 64)},
    {COLOR_3DLIGHT, RGB(212, 208, 200)},
}};

const SysColour* Find(int index) {
  for (const SysColour& c : kTable)
    if (c.index == index) return &c;
  return nullptr;
}

// One brush per table entry, made on first use and never freed.
struct SysBrushes {
  std::array<GdiObject*, kTable.size()> brushes{};
  SysBrushes() {
    for (size_t i = 0; i < kTable.size(); ++i) {
      brushes[i] = NewObject(ObjectKind::Brush);
      brushes[i]->stock = true;
      brushes[i]->look.solid = kTable[i].colour;
    }
  }
};

}  // namespace

extern "C" {

COLORREF GetSysColor(int index) {
  const SysColour* c = Find(index);
  return c ? c->colour : 0;
}

HBRUSH GetSysColorBrush(int index) {
  static const SysBrushes set;
  const SysColour* c = Find(index);
  return c ? set.brushes[size_t(c - kTable.data())] : nullptr;
}

int GetSystemMetrics(int index) {
  switch (index) {
    case SM_CXEDGE:
    case SM_CYEDGE:
      return 2;
  }
  return 0;
}

}  // extern "C"
