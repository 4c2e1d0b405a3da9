#pragma once
// The one implementation of the ITF_Obj slots that every engine class
// shares: a plain (not atomic) reference count, since an engine object is
// used from one thread at a time, and QueryInterface by exact name over the
// class's own name list.
//
// A class lists what it answers in `kNames`, in the order of test, and its
// registered name in `kClassName`. Concrete classes are final: Release
// deletes through the most derived type, as interfaces have no virtual
// destructor.

#include <cstdlib>
#include <cwchar>

#include "itf_obj.h"

namespace korvath_map {

template <class Derived, class Itf>
class Gis_Object : public Itf {
 public:
  using Interface = Itf;

  // Slot 0 is reserved; reaching it means a caller's slot table is off.
  void Reserved() override { std::abort(); }
  uint32_t AddRef() override { return ++m_refs; }
  uint32_t Release() override {
    if (--m_refs != 0) return m_refs;
    delete static_cast<Derived*>(this);
    return 0;
  }
  uint32_t GetRefCount() override { return m_refs; }
  int QueryInterface(const wchar_t* name, void** out) override {
    if (!out) return 0;
    *out = nullptr;
    if (!name) return 0;
    for (const wchar_t* known : Derived::kNames) {
      if (std::wcscmp(known, name) == 0) {
        *out = static_cast<Itf*>(this);
        AddRef();
        return 1;
      }
    }
    return 0;
  }
  const wchar_t* GetClassName() override { return Derived::kClassName; }

 protected:
  Gis_Object() = default;
  Gis_Object(const Gis_Object&) = delete;  // Clone makes new objects
  Gis_Object& operator=(const Gis_Object&) = delete;
  ~Gis_Object() = default;

 private:
  uint32_t m_refs = 0;
};

// Hands a freshly made object (count 0) out through a raw out-parameter
// with one reference for the caller; 1 when it was made, else 0.
template <class T, class Out>
int HandOut(T* made, Out** out) {
  if (!made) return 0;
  made->AddRef();
  *out = made;
  return 1;
}

}  // namespace korvath_map
