#pragma once
// A growable byte buffer in which the storage manager assembles or reads an
// entry's bytes.

#include <cstdint>

class Geo_MemStream {
 public:
  Geo_MemStream() = default;
  Geo_MemStream(const Geo_MemStream&) = delete;
  Geo_MemStream& operator=(const Geo_MemStream&) = delete;
  virtual ~Geo_MemStream();

  // Resizes the block to n bytes, keeping the first min(old, n) bytes; 0
  // frees it. When the block cannot be grown, throws std::bad_alloc and
  // keeps the old block and size.
  void setSize(uint32_t n);
  void clear() { setSize(0); }
  uint8_t* getBuffer() const { return m_buffer; }
  uint32_t getSize() const { return m_size; }

 private:
  uint8_t* m_buffer = nullptr;  // owned block, null when empty
  uint32_t m_size = 0;          // bytes in the block
};
