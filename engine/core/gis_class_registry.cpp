/*
 * Keeps one process-wide map from class name to factory; factory constructors fill it, and
 * creation by name delegates to the factory found.
 */
#include "core/gis_class_registry.h"

namespace korvath_map {

_ClassFactory::_ClassFactory(const wchar_t* className) : m_className(className) {
  // The name is already set and serves as the key; m_registered is still 0, so RegisterFactory
  // does not refuse.
  m_registered = RegisterFactory(GetClassRegistry(), this);
}

Gis_ClassRegistry& GetClassRegistry() {
  static Gis_ClassRegistry registry;
  return registry;
}

int RegisterFactory(Gis_ClassRegistry& registry, _ClassFactory* factory) {
  if (factory->Registered() != 0) return 0;
  registry[factory->ClassName()] = factory;
  return 1;
}

void CreateObjectByName(const wchar_t* className, Gis_ObjPtr<ITF_Obj>* out) {
  const Gis_ClassRegistry& registry = GetClassRegistry();
  auto found = className ? registry.find(className) : registry.end();
  if (found == registry.end()) {
    *out = nullptr;
    return;
  }
  found->second->CreateInstance(out);
}

}  // namespace korvath_map
