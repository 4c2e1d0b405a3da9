#pragma once
// A set of named variants: the construction parameters of the storage
// manager and of the R-tree, and the parameters an existing tree reports.

#include "index/geo_variant.h"
#include "index/itc_object.h"

#include <map>
#include <string>

class Geo_PropSet : public ITC_Serialize {
 public:
  Geo_PropSet() = default;
  ~Geo_PropSet() override = default;

  uint32_t getByteSize() const override;
  void loadFromBytes(const uint8_t* data, uint32_t length) override;
  void storeToBytes(uint8_t** data, uint32_t& length) const override;

  // A copy of the named variant, or VT_EMPTY when there is none.
  Geo_Variant getProperty(const std::string& name) const;
  void setProperty(const std::string& name, const Geo_Variant& value);

 private:
  // std::string orders byte by byte as unsigned values, a prefix first,
  // case-sensitive: the order of the byte form.
  std::map<std::string, Geo_Variant> m_properties;
};
