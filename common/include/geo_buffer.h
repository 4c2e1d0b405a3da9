#pragma once
// The growable byte buffer of the server link and its frame builders.
// `bytes` holds at least N bytes; the first `used` of them are valid, the
// rest carry no meaning. Appends grow `bytes` to exactly what they need;
// only clear() and reset() shrink it back to N, so a burst of large frames
// does not pin memory.

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstring>
#include <new>
#include <vector>

#include "geo_error.h"

template <std::size_t N>
class Geo_Buffer {
  static_assert(N > 0, "a buffer starts with at least one byte");

 public:
  Geo_Buffer() : bytes(N, 0), used(0) {}

  unsigned char* data() { return bytes.empty() ? nullptr : bytes.data(); }

  unsigned char* ensureSize(std::uint32_t n) {
    grow(n);
    return data();
  }

  // Adds len bytes after the valid ones; false and no change for len <= 0.
  bool append(const void* src, std::int32_t len) {
    if (len <= 0) {
      return false;
    }
    const std::int64_t total = static_cast<std::int64_t>(used) + len;
    if (total > INT32_MAX) {
      failNoStorage();
    }
    grow(static_cast<std::size_t>(total));
    std::memmove(bytes.data() + used, src, static_cast<std::size_t>(len));
    used = static_cast<std::int32_t>(total);
    return true;
  }

  // Replaces the content by len bytes; for len <= 0 the buffer is reset and
  // the result is false.
  bool assign(const void* src, std::int32_t len) {
    if (len <= 0) {
      reset();
      return false;
    }
    grow(static_cast<std::size_t>(len));
    std::memmove(bytes.data(), src, static_cast<std::size_t>(len));
    used = len;
    return true;
  }

  // Back to N zero bytes; `used` is left alone.
  void clear() {
    if (bytes.empty()) {
      return;
    }
    if (bytes.size() > N) {
      bytes.resize(N);
      bytes.shrink_to_fit();
    }
    std::fill(bytes.begin(), bytes.end(), 0);
  }

  void reset() {
    clear();
    used = 0;
  }

  std::vector<unsigned char> bytes;  // the storage, never below N bytes
  std::int32_t used;                 // valid bytes at the front

 private:
  void grow(std::size_t n) {
    if (bytes.size() >= n) {
      return;
    }
    try {
      bytes.resize(n, 0);
    } catch (const std::bad_alloc&) {
      failNoStorage();
    }
  }

  [[noreturn]] static void failNoStorage() {
    Geo_SetLastError(ENOMEM);
    throw Geo_Runtime_Exception();
  }
};
