/*
 * Enters the nine ordered map classes in the class registry, one registration for each key and
 * value pairing.
 */
#include "core/gis_maps.h"

#include "core/gis_class_registry.h"

GIS_REGISTER_CLASS(Gis_IntMapInt)
GIS_REGISTER_CLASS(Gis_IntMapDouble)
GIS_REGISTER_CLASS(Gis_IntMapString)
GIS_REGISTER_CLASS(Gis_IntMapObj)
GIS_REGISTER_CLASS(Gis_IntMapPersist)
GIS_REGISTER_CLASS(Gis_StringMapInt)
GIS_REGISTER_CLASS(Gis_StringMapDouble)
GIS_REGISTER_CLASS(Gis_StringMapObj)
GIS_REGISTER_CLASS(Gis_StringMapPersist)
