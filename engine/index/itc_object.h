#pragma once
// The two roots of the index classes. The R-tree and its nodes call through
// these tables, so the slot order is fixed: ITC_Object {destructor, clone},
// ITC_Serialize {destructor, getByteSize, loadFromBytes, storeToBytes}.
// They stay inside the engine library, so they keep their virtual
// destructors: holders delete shapes, nodes and statistics through them.

#include <cstdint>

class ITC_Object {
 public:
  virtual ~ITC_Object() = default;
  // A new copy, owned by the caller.
  virtual ITC_Object* clone() = 0;
};

class ITC_Serialize {
 public:
  virtual ~ITC_Serialize() = default;
  virtual uint32_t getByteSize() const = 0;
  // Replaces the content with the byte form in the first length bytes of
  // data. A form that does not fit in them throws Geo_RTree_Exception.
  virtual void loadFromBytes(const uint8_t* data, uint32_t length) = 0;
  // The byte form in a new array of getByteSize bytes; the caller frees
  // it with delete[].
  virtual void storeToBytes(uint8_t** data, uint32_t& length) const = 0;
};
