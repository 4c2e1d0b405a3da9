#pragma once
// The scale range operations of a layer class that keeps its limits
// itself (group and raster layers); `Base` is the class it continues,
// usually Gis_LayerWithProperties of the layer's interface.

#include "layers/layer_scale_range.h"

namespace korvath_map {

template <class Base>
class Gis_LayerWithScaleRange : public Base {
 public:
  void SetScaleRange(double minScale, double maxScale) override {
    m_scaleRange = {minScale, maxScale};
  }
  void GetScaleRange(double* minScale, double* maxScale) override {
    m_scaleRange.Get(minScale, maxScale);
  }

 protected:
  Gis_LayerWithScaleRange() = default;
  ~Gis_LayerWithScaleRange() = default;

  LayerScaleRange m_scaleRange;
};

}  // namespace korvath_map
