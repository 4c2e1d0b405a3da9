#pragma once
// The root interface of every engine object and the interface smart pointer.
//
// Interfaces are a binary contract between the engine library and the main
// program: the main program, the layers and the display code call
// operations by their place in the virtual table, so the declaration order
// below is the slot order and must never change. No interface declares a
// virtual destructor: under the Itanium ABI it would take two slots and
// shift every slot after it. Objects die through Release; the protected
// destructor keeps anyone from deleting through an interface pointer.

#include <cstdint>

namespace korvath_map {

class ITF_Obj {
 public:
  virtual void Reserved() = 0;         // slot 0: never called
  virtual uint32_t AddRef() = 0;       // slot 1: new count
  virtual uint32_t Release() = 0;      // slot 2: new count; 0 destroys
  virtual uint32_t GetRefCount() = 0;  // slot 3
  virtual int QueryInterface(const wchar_t* name,
                             void** out) = 0;  // slot 4: 1 and one reference, or 0 and null
  virtual const wchar_t* GetClassName() = 0;   // slot 5: registered class name
  virtual int Clone(ITF_Obj** out) = 0;        // slot 6: deep copy with one reference

 protected:
  ~ITF_Obj() = default;
};

// Holds at most one interface pointer and exactly one reference to it.
// Exactly one pointer wide: it is passed by value and by address across
// interfaces.
template <class T>
class Gis_ObjPtr {
 public:
  Gis_ObjPtr() = default;
  Gis_ObjPtr(T* p) : m_p(p) {
    if (m_p) m_p->AddRef();
  }
  Gis_ObjPtr(const Gis_ObjPtr& o) : Gis_ObjPtr(o.m_p) {}
  ~Gis_ObjPtr() {
    if (m_p) m_p->Release();
  }

  Gis_ObjPtr& operator=(const Gis_ObjPtr& o) { return *this = o.m_p; }
  Gis_ObjPtr& operator=(T* p) {
    if (p == m_p) return *this;
    T* old = m_p;
    m_p = p;
    if (m_p) m_p->AddRef();
    if (old) old->Release();
    return *this;
  }

  // Takes over a pointer that already carries one reference for us (what a
  // raw out-parameter delivers).
  void Adopt(T* p) {
    T* old = m_p;
    m_p = p;
    if (old) old->Release();
  }
  // Gives the held reference to the caller and forgets the pointer.
  T* Detach() {
    T* p = m_p;
    m_p = nullptr;
    return p;
  }

  // Asks obj for the interface `name`; null when obj is null or refuses.
  template <class U>
  int QueryFrom(U* obj, const wchar_t* name) {
    void* raw = nullptr;
    if (obj) obj->QueryInterface(name, &raw);
    Adopt(static_cast<T*>(raw));
    return m_p != nullptr;
  }

  T* get() const { return m_p; }
  T* operator->() const { return m_p; }
  explicit operator bool() const { return m_p != nullptr; }

 private:
  T* m_p = nullptr;
};

}  // namespace korvath_map
