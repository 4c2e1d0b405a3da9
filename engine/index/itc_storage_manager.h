#pragma once
// Numbered byte arrays of any length ("entries") kept in fixed-size pages.
// The R-tree stores its nodes and header through this interface; every
// failure is thrown as Geo_RTree_Exception. Slot order is fixed: the R-tree
// and the vector layer call through it.

#include "index/geo_memstream.h"
#include "index/geo_object_pool.h"

#include <cstdint>
#include <vector>

class ITC_StorageManager {
 public:
  // Id passed to a store operation to ask for a new entry.
  static constexpr uint32_t NewEntry = 0xFFFFFFFF;
  // Entries up to this length load into the manager's own buffer, which
  // the caller must not free and which holds the bytes only until the
  // next load from the same manager; longer ones come in a new array that
  // the caller frees with delete[].
  static constexpr uint32_t LoadBufferSize = 0x100000;

  virtual void loadByteStream(uint32_t id, uint32_t& length,
                              Geo_PoolPtr<Geo_MemStream>& stream) = 0;
  virtual void loadByteArray(uint32_t id, uint32_t& length, uint8_t*& data) = 0;
  virtual void storeByteStream(uint32_t& id, uint32_t length,
                               const Geo_PoolPtr<Geo_MemStream>& stream) = 0;
  virtual void storeByteArray(uint32_t& id, uint32_t length, const uint8_t* data) = 0;
  virtual void deleteByteArray(uint32_t id) = 0;
  // The value of the key, when there is one; value is left alone otherwise.
  virtual bool getExtra(uint32_t& value, uint32_t key) = 0;
  virtual bool setExtra(uint32_t value, uint32_t key) = 0;
  // Writes the index file and makes both files durable.
  virtual void flush() = 0;
  virtual ~ITC_StorageManager() = default;
  // The entry's bytes at the start of buffer, grown when it is shorter: a
  // single copy from where the manager keeps them, into memory the caller
  // owns, however long the entry and whatever is loaded later.
  virtual void copyByteArray(uint32_t id, uint32_t& length, std::vector<uint8_t>& buffer) = 0;
};
