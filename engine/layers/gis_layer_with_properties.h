#pragma once
// The layer operations that only keep a value for the caller (name,
// visible, user byte, user value, selectable), shared by every layer
// class. `Itf` is the layer interface the class serves: ITF_Layer, or one
// that continues it. A class sets its own default name when it is made.

#include "core/gis_object.h"
#include "itf_layer.h"
#include "layers/layer_properties.h"

namespace korvath_map {

template <class Itf>
class Gis_LayerWithProperties : public Itf {
 public:
  using Parts = Gis_Parts<Itf>;

  void SetName(const wchar_t* name) override { m_properties.name = name ? name : L""; }
  const wchar_t* GetName() override { return m_properties.name.c_str(); }
  void SetVisible(uint8_t visible) override { m_properties.visible = visible; }
  uint8_t IsVisible() override { return m_properties.visible; }
  void SetUserByte(uint8_t value) override { m_properties.userByte = value; }
  uint8_t GetUserByte() override { return m_properties.userByte; }
  void SetUserValue(int32_t value) override { m_properties.userValue = value; }
  int32_t GetUserValue() override { return m_properties.userValue; }
  void SetSelectable(uint8_t selectable) override { m_properties.selectable = selectable; }
  uint8_t IsSelectable() override { return m_properties.selectable; }

 protected:
  Gis_LayerWithProperties() = default;
  ~Gis_LayerWithProperties() = default;

  LayerProperties m_properties;
};

}  // namespace korvath_map
