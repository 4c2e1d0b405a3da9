#include "gis_envelope.h"

#include <cmath>

#include "gis_class_registry.h"

namespace korvath_map {

void Gis_Envelope::GetArea(double* out) {
  *out = std::fabs((rect_.top - rect_.bottom) * (rect_.right - rect_.left));
}

void Gis_Envelope::GetPerimeter(double* out) {
  *out = (std::fabs(rect_.top - rect_.bottom) + std::fabs(rect_.right - rect_.left)) * 2;
}

}  // namespace korvath_map

GIS_REGISTER_CLASS(Gis_Envelope)
