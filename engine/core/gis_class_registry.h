#pragma once
// Class factories and the process-wide registry from class name to factory.
//
// Every registered class has one static factory object in the library,
// `_ClassFactory_Gis_<name>`, made by GIS_REGISTER_CLASS next to the class.
// Its constructor registers it, so the registry is complete before any
// entry point of the library can run. The registry is created by the first
// registration (function-local static) and destroyed at process exit; it is
// only read after static initialisation, so it needs no lock.

#include <map>
#include <new>
#include <string>

#include "itf_obj.h"

namespace korvath_map {

class _ClassFactory {
 public:
  // Slot 0: a new object in its default state, held only by *out; the
  // result is its reference count (1), or 0 with *out null when it could
  // not be made.
  virtual uint32_t CreateInstance(Gis_ObjPtr<ITF_Obj>* out) = 0;

  const wchar_t* ClassName() const { return m_className; }
  uint32_t Registered() const { return m_registered; }

 protected:
  explicit _ClassFactory(const wchar_t* className);
  ~_ClassFactory() = default;

 private:
  const wchar_t* m_className;  // static text of the library
  uint32_t m_registered = 0;   // non-zero once registration succeeded
};

// Class name (compared exactly) to factory; the factories are not owned.
using Gis_ClassRegistry = std::map<std::wstring, _ClassFactory*>;

Gis_ClassRegistry& GetClassRegistry();

// 0 when this factory is registered already; otherwise maps its name to it
// (a later factory of the same name takes the name over) and gives 1.
int RegisterFactory(Gis_ClassRegistry& registry, _ClassFactory* factory);

// *out becomes a new object of the named class, or null when the name is
// not registered (its previous content is released either way).
void CreateObjectByName(const wchar_t* className, Gis_ObjPtr<ITF_Obj>* out);

// A new object of the named class asked for interface `name`: null when
// the class is not registered or the object has no such interface.
template <class T>
Gis_ObjPtr<T> CreateObjectAs(const wchar_t* className, const wchar_t* name) {
  Gis_ObjPtr<ITF_Obj> made;
  CreateObjectByName(className, &made);
  Gis_ObjPtr<T> typed;
  typed.QueryFrom(made.get(), name);
  return typed;
}

template <class T>
class Gis_FactoryOf : public _ClassFactory {
 public:
  Gis_FactoryOf() : _ClassFactory(T::kClassName) {}

  uint32_t CreateInstance(Gis_ObjPtr<ITF_Obj>* out) override {
    // A constructor that throws (a layer whose threads cannot start) makes
    // nothing; the exception never leaves the library.
    T* made = nullptr;
    try {
      made = new T();
    } catch (...) {
    }
    Gis_ObjPtr<ITF_Obj> first;  // takes the only reference
    first.QueryFrom(made, L"ITF_Obj");
    *out = first.get();
    return made ? 1 : 0;  // `first` lets go of its reference on return
  }
};

}  // namespace korvath_map

// Defines the named factory class of `Cls` and its one static instance.
#define GIS_REGISTER_CLASS(Cls)                                   \
  namespace korvath_map {                                         \
  class _ClassFactory_##Cls final : public Gis_FactoryOf<Cls> {}; \
  namespace {                                                     \
  _ClassFactory_##Cls g_factoryOf_##Cls;                          \
  }                                                               \
  }
