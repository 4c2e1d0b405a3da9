/*
 * Registers the five list classes with the engine's class registry.
 */
#include "core/gis_lists.h"

#include "core/gis_class_registry.h"

GIS_REGISTER_CLASS(Gis_IntArray)
GIS_REGISTER_CLASS(Gis_DoubleArray)
GIS_REGISTER_CLASS(Gis_StringArray)
GIS_REGISTER_CLASS(Gis_ObjArray)
GIS_REGISTER_CLASS(Gis_PersistArray)
