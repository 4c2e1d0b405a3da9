#pragma once
// A value that several threads share, copied whole in and out under a lock
// of its own, so that no reader sees half of a write.

#include <mutex>
#include <utility>

#include "geo_sync.h"

template <class T>
class LockedValue {
 public:
  LockedValue() = default;
  explicit LockedValue(T initial) : m_value(std::move(initial)) {}

  void Set(const T& value) {
    std::lock_guard guard(m_lock);
    m_value = value;
  }
  T Get() const {
    std::lock_guard guard(m_lock);
    return m_value;
  }
  // Changes the value in place under the lock.
  template <class Change>
  void Update(Change change) {
    std::lock_guard guard(m_lock);
    change(m_value);
  }

 private:
  mutable Geo_Lock m_lock;
  T m_value{};
};
