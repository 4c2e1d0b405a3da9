#pragma once
// A layer showing one raster tile pair as a background image. It continues
// the layer's slots; see itf_layer.h.

#include "itf_layer.h"

namespace korvath_map {

class ITF_RasterLayer : public ITF_Layer {
 public:
  // The data file, its name ending in ".rsd"; the mode is not used. 1
  // opened; 0 refused, with the path then empty.
  virtual int Open(const wchar_t* path, int mode) = 0;  // slot 35
  // Valid while the layer lives and is not opened again.
  virtual const wchar_t* GetPath() = 0;  // slot 36

 protected:
  ~ITF_RasterLayer() = default;
};

}  // namespace korvath_map
