/*
 * Computes the rectangle's measures and registers its class.
 */
#include "geometry/gis_envelope.h"

#include <cmath>

#include "core/gis_class_registry.h"

namespace korvath_map {

void Gis_Envelope::GetArea(double* out) {
  *out = std::fabs((m_rect.top - m_rect.bottom) * (m_rect.right - m_rect.left));
}

// Each side is made absolute before adding, or height 2 and width -2 would cancel to 0 instead of
// giving 8.
void Gis_Envelope::GetPerimeter(double* out) {
  *out = (std::fabs(m_rect.top - m_rect.bottom) + std::fabs(m_rect.right - m_rect.left)) * 2;
}

}  // namespace korvath_map

GIS_REGISTER_CLASS(Gis_Envelope)
