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
  virtual void Reserved() = 0;                                    // slot 0: never called
  virtual uint32_t AddRef() = 0;                                  // slot 1: new count
  virtual uint32_t Release() = 0;                                 // slot 2: new count; 0 destroys
  virtual uint32_t GetRefCount() = 0;                             // slot 3
  virtual int QueryInterface(const wchar_t* name, void** out) = 0; // slot 4: 1 and one reference, or 0 and null
  virtual const wchar_t* GetClassName() = 0;                      // slot 5: registered class name
  virtual int Clone(ITF_Obj** out) = 0;                           // slot 6: deep copy with one reference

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
  Gis_ObjPtr(T* p) : p_(p) { if (p_) p_->AddRef(); }
  Gis_ObjPtr(const Gis_ObjPtr& o) : Gis_ObjPtr(o.p_) {}
  ~Gis_ObjPtr() { if (p_) p_->Release(); }

  Gis_ObjPtr& operator=(const Gis_ObjPtr& o) { return *this = o.p_; }
  Gis_ObjPtr& operator=(T* p) {
    if (p == p_) return *this;
    T* old = p_;
    p_ = p;
    if (p_) p_->AddRef();
    if (old) old->Release();
    return *this;
  }

  // Takes over a pointer that already carries one reference for us (what a
  // raw out-parameter delivers).
  void Adopt(T* p) {
    T* old = p_;
    p_ = p;
    if (old) old->Release();
  }
  // Gives the held reference to the caller and forgets the pointer.
  T* Detach() {
    T* p = p_;
    p_ = nullptr;
    return p;
  }

  // Asks obj for the interface `name`; null when obj is null or refuses.
  template <class U>
  int QueryFrom(U* obj, const wchar_t* name) {
    void* raw = nullptr;
    if (obj) obj->QueryInterface(name, &raw);
    Adopt(static_cast<T*>(raw));
    return p_ != nullptr;
  }

  T* get() const { return p_; }
  T* operator->() const { return p_; }
  explicit operator bool() const { return p_ != nullptr; }

private:
  T* p_ = nullptr;
};

}  // namespace korvath_map
