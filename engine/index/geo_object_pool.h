#pragma once
// Object pools for the many short-lived objects of the R-tree (regions,
// points, nodes) and the storage manager (memory streams). A pool keeps at
// most its capacity of spare objects for reuse; a Geo_PoolPtr hands its
// object back to the pool when its last holder lets go.
//
// The holders of one object form a circular doubly linked ring, so sharing
// and letting go cost no allocation and need no shared counter. A pool
// must outlive every pointer that names it.

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

template <class T>
class Geo_ObjectPool;

template <class T>
class Geo_PoolPtr {
 public:
  Geo_PoolPtr() = default;
  // An object that belongs to no pool: the last holder deletes it.
  explicit Geo_PoolPtr(T* object) : m_object(object) {}
  Geo_PoolPtr(T* object, Geo_ObjectPool<T>* pool) : m_object(object), m_pool(pool) {}
  Geo_PoolPtr(const Geo_PoolPtr& other) { join(other); }
  ~Geo_PoolPtr() { letGo(); }

  Geo_PoolPtr& operator=(const Geo_PoolPtr& other) {
    if (this != &other) {
      letGo();
      join(other);
    }
    return *this;
  }

  T* get() const { return m_object; }
  T* operator->() const { return m_object; }
  T& operator*() const { return *m_object; }
  explicit operator bool() const { return m_object != nullptr; }
  bool unique() const { return m_prev == this; }

  // Lets go of the object now, as the destructor would.
  void reset() { letGo(); }

 private:
  void join(const Geo_PoolPtr& other) {
    m_object = other.m_object;
    m_pool = other.m_pool;
    Geo_PoolPtr& o = const_cast<Geo_PoolPtr&>(other);
    m_prev = &o;
    m_next = o.m_next;
    o.m_next->m_prev = this;
    o.m_next = this;
  }

  void letGo() {
    if (m_prev == this) {
      if (m_object && m_pool)
        m_pool->release(m_object);
      else
        delete m_object;
    } else {
      m_prev->m_next = m_next;
      m_next->m_prev = m_prev;
      m_prev = m_next = this;
    }
    m_object = nullptr;
    m_pool = nullptr;
  }

  T* m_object = nullptr;                // the shared object, or null
  Geo_ObjectPool<T>* m_pool = nullptr;  // where it returns, or null
  Geo_PoolPtr* m_prev = this;           // previous holder in the ring
  Geo_PoolPtr* m_next = this;           // next holder in the ring
};

template <class T>
class Geo_ObjectPool {
 public:
  explicit Geo_ObjectPool(uint32_t capacity) : m_capacity(capacity) {}
  Geo_ObjectPool(const Geo_ObjectPool&) = delete;
  Geo_ObjectPool& operator=(const Geo_ObjectPool&) = delete;
  ~Geo_ObjectPool() {
    for (T* spare : m_spares) delete spare;
  }

  // The spare released last; else, when create is set and the class has
  // a default constructor, a new object; else an empty pointer, which
  // tells the caller to construct the class it needs.
  Geo_PoolPtr<T> acquire(bool create) {
    if (!m_spares.empty()) {
      T* object = m_spares.back();
      m_spares.pop_back();
      return Geo_PoolPtr<T>(object, this);
    }
    if constexpr (std::is_default_constructible_v<T>) {
      if (create) return Geo_PoolPtr<T>(new T(), this);
    }
    return Geo_PoolPtr<T>();
  }

  // Keeps the object as a spare, or deletes it when the pool is full.
  void release(T* object) {
    if (m_spares.size() >= m_capacity) {
      delete object;
      return;
    }
    try {
      m_spares.push_back(object);
    } catch (...) {
      delete object;  // called while letting go: never throws
    }
  }

  uint32_t getCapacity() const { return m_capacity; }
  void setCapacity(uint32_t capacity) { m_capacity = capacity; }
  size_t spareCount() const { return m_spares.size(); }

 private:
  uint32_t m_capacity;       // most spares kept
  std::vector<T*> m_spares;  // last released on top
};
