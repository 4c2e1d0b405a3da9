#include "display/gis_simple_point_symbol.h"

#include "core/gis_class_registry.h"

namespace korvath_map {

void Gis_SimplePointSymbol::DrawAt(const PointPass& pass, int32_t x, int32_t y) {
  const double scale = m_placement.scale;
  int32_t r = pass.rc.Pixels(scale * m_style.size * 0.5);
  if (r < 1) r = 1;
  // The centre is the shape point (0, 0), which the angle leaves in place.
  const POINT c = pass.Place(x, y, TurnAndMove({0, 0}, m_style, m_placement, scale));
  Ellipse(pass.dc, TruncToDevice(static_cast<double>(c.x) - r),
          TruncToDevice(static_cast<double>(c.y) - r), TruncToDevice(static_cast<double>(c.x) + r),
          TruncToDevice(static_cast<double>(c.y) + r));
}

}  // namespace korvath_map

GIS_REGISTER_CLASS(Gis_SimplePointSymbol)
