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
//
// A class may serve more than one interface chain (the screen display is a
// display, a cache set and a browser): it names the first interface and
// then the others, and each entry of its `kNames` is then a
// Gis_InterfaceName that also says which of them the name gives, 0 for the
// first. The ITF_Obj (and ITF_Persist) slots of every chain are the ones
// here: one count, one Save. An object's identity (what a persist context
// records) is always its first interface.
//
// A class may also reach its interfaces through engine base classes that
// implement part of them (every editable layer derives from
// Gis_CustomEditLayer, which serves two): such a base names the interfaces
// it serves in a member type `Parts`, which then stand in its place in the
// list of parts.

#include <array>
#include <cstdlib>
#include <cwchar>

#include "itf_obj.h"

namespace korvath_map {

template <class First, class... Rest>
struct Gis_Parts {
  using Identity = First;
};

namespace detail {
template <class X>
struct PartsOfOne {
  using type = Gis_Parts<X>;
};
template <class X>
requires requires { typename X::Parts; }
struct PartsOfOne<X> {
  using type = typename X::Parts;
};
template <class... Lists>
struct Joined;
template <class... A>
struct Joined<Gis_Parts<A...>> {
  using type = Gis_Parts<A...>;
};
template <class... A, class... B, class... Rest>
struct Joined<Gis_Parts<A...>, Gis_Parts<B...>, Rest...> {
  using type = typename Joined<Gis_Parts<A..., B...>, Rest...>::type;
};
template <class Itf, class... More>
struct PartsOf {
  using type =
      typename Joined<typename PartsOfOne<Itf>::type, typename PartsOfOne<More>::type...>::type;
};
}  // namespace detail

struct Gis_InterfaceName {
  const wchar_t* name;
  int part;  // 0 the first interface, 1 the next, ...
};

template <class Derived, class Itf, class... More>
class Gis_Object : public Itf, public More... {
  using Parts = typename detail::PartsOf<Itf, More...>::type;

 public:
  using Interface = typename Parts::Identity;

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
    for (const auto& known : Derived::kNames) {
      if (std::wcscmp(NameOf(known), name) == 0) {
        *out = Part(PartOf(known));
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

  // The object as its first interface: its identity.
  Interface* Identity() { return static_cast<Interface*>(this); }

 private:
  static const wchar_t* NameOf(const wchar_t* name) { return name; }
  static const wchar_t* NameOf(const Gis_InterfaceName& entry) { return entry.name; }
  static int PartOf(const wchar_t*) { return 0; }
  static int PartOf(const Gis_InterfaceName& entry) { return entry.part; }
  void* Part(int index) { return PartPointers(Parts{})[index]; }
  template <class... P>
  std::array<void*, sizeof...(P)> PartPointers(Gis_Parts<P...>) {
    return {static_cast<P*>(this)...};
  }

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
