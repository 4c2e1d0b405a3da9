#pragma once
// Engine getters hand an object out through a raw out-pointer carrying one
// reference for the caller; this takes it into a holder.

#include "itf_obj.h"

// `getter` is called with the address of a null pointer of type T*.
template <class T, class Getter>
korvath_map::Gis_ObjPtr<T> TakeOut(Getter getter) {
  T* raw = nullptr;
  getter(&raw);
  korvath_map::Gis_ObjPtr<T> out;
  out.Adopt(raw);
  return out;
}
