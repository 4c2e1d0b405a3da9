/*
 * Puts FakeLayer's factory into any program that links this object file.
 */
#include "fake_layer.h"

#include "core/gis_class_registry.h"

namespace korvath_map::test {
namespace {
// Has internal linkage, so its construction at static initialization is its only effect.
Gis_FactoryOf<FakeLayer> g_fakeLayerFactory;
}
}  // namespace korvath_map::test
