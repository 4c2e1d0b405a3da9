#include "gis_ellipse.h"

#include "gis_class_registry.h"

GIS_REGISTER_CLASS(Gis_Ellipse)
