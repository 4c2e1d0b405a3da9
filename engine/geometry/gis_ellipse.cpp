/*
 * Holds only the class registration; the ellipse's own methods are inline.
 */
#include "geometry/gis_ellipse.h"

#include "core/gis_class_registry.h"

GIS_REGISTER_CLASS(Gis_Ellipse)
