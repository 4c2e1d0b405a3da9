#pragma once
// What the two line symbols (the pen line and the point line) share: the
// offset of the drawn line from the geometry, the placement an owning
// composite imposes, the dash template they draw or place points along,
// the template's part of their records, and the paths they take from a
// geometry.

#include <vector>

#include "display/gis_symbol.h"
#include "itf_line_symbols.h"
#include "itf_paths.h"

namespace korvath_map {

// What an owning composite line symbol imposes; never persisted or cloned.
struct LinePlacement {
  double offset = 0.0;  // mm, added to the scaled offset
  double scale = 1.0;   // times the offset (and the pen width, by its whole part)
};

// The paths a line symbol draws of one geometry.
struct LinePaths {
  bool polyline = false;                    // false: one path on its own
  std::vector<Gis_ObjPtr<ITF_Path>> paths;  // in order
};

// A path itself, or the parts of a polyline: true. Every other type holds
// nothing a line symbol draws: false.
bool PathsOf(ITF_Geometry* geometry, LinePaths& out);

// The template's part of a line symbol record: u8 has-template (1 when
// the symbol holds one), then, only then, the template's member record.
void WriteDashTemplate(ITF_StreamX* stream, ITF_LineSimpleTemplate* dashes,
                       Gis_PersistContext* context);
// False when the record is cut short; `out` is null unless the byte is set
// and the member record gives a template.
bool ReadDashTemplate(ITF_StreamX* stream, Gis_PersistContext* context,
                      Gis_ObjPtr<ITF_LineSimpleTemplate>& out);

template <class Derived, class Itf>
class Gis_LineSymbolOf : public Gis_Symbol<Derived, Itf> {
  using Base = Gis_Symbol<Derived, Itf>;

 public:
  static constexpr int32_t kKind = kSymbolLine;

  int SetOffset(const double* mm) override {
    if (!mm) return 0;
    m_offset = *mm;
    return 1;
  }
  int GetOffset(double* out) override {
    if (!out) return 0;
    *out = m_offset;
    return 1;
  }
  int SetPlacement(const double* offset, const double* scale) override {
    if (!offset || !scale) return 0;
    m_placement = {*offset, *scale};
    return 1;
  }
  int GetTemplate(ITF_LineSimpleTemplate** out) override {
    if (!out) return 0;
    *out = nullptr;
    if (!m_dashes) return 0;
    m_dashes->AddRef();
    *out = m_dashes.get();
    return 1;
  }

 protected:
  Gis_LineSymbolOf(int32_t id, const wchar_t* name, COLORREF colour) : Base(id, name, colour) {}
  ~Gis_LineSymbolOf() = default;

  // The sideways shift of the drawn line in mm: the offset as the
  // placement scales and moves it.
  double EffectiveOffset() const { return m_placement.scale * m_offset + m_placement.offset; }

  double m_offset = 0.0;                        // mm; the side as DrawPath takes it
  LinePlacement m_placement;                    // from an owning composite
  Gis_ObjPtr<ITF_LineSimpleTemplate> m_dashes;  // shared with other holders
};

}  // namespace korvath_map
