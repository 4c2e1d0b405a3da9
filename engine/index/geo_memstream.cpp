/*
 * Manages one malloc-family block for the stream: setSize resizes or frees it, and the destructor
 * frees what remains.
 */
#include "index/geo_memstream.h"

#include <cstdlib>
#include <new>

Geo_MemStream::~Geo_MemStream() { std::free(m_buffer); }

void Geo_MemStream::setSize(uint32_t n) {
  if (n == 0) {
    std::free(m_buffer);
    m_buffer = nullptr;
    m_size = 0;
    return;
  }
  void* grown = std::realloc(m_buffer, n);
  if (!grown) throw std::bad_alloc();
  m_buffer = static_cast<uint8_t*>(grown);
  m_size = n;
}
