#pragma once
// How the plain-pointer forms of an interface hand out what the
// smart-pointer forms deliver.

#include "itf_obj.h"

namespace korvath_map {

// Runs a smart-pointer getter and hands its object out through a raw
// out-parameter with one reference (null when there is none); a null
// out-parameter gives 0 and the getter is not run.
template <class T, class Get>
int HandOutFrom(T** out, Get get) {
  if (!out) return 0;
  Gis_ObjPtr<T> held;
  const int result = get(&held);
  *out = held.Detach();
  return result;
}

}  // namespace korvath_map
