#pragma once
// A queue that worker threads hand elements through, bounded by a capacity
// or unbounded (capacity 0). Safe from any number of producers and
// consumers; the lock is held only while the elements change, never during
// a wait.

#include <chrono>
#include <cstdint>
#include <deque>
#include <mutex>

#include "geo_sync.h"

template <typename T>
class Geo_BlockingQueue {
 public:
  explicit Geo_BlockingQueue(std::uint32_t capacity) : m_capacity(capacity) {}
  Geo_BlockingQueue(const Geo_BlockingQueue&) = delete;
  Geo_BlockingQueue& operator=(const Geo_BlockingQueue&) = delete;

  // False, and the element not stored, when the queue is full.
  bool push(const T& element) { return store(element, false); }

  // Puts an element a consumer took and could not use back in front, where
  // the next pop finds it; false when the queue is full.
  bool pushFront(const T& element) { return store(element, true); }

  // Takes the front element, waiting at most `milliseconds` for one
  // (0 does not wait). A wake-up that finds the element already taken by
  // another consumer waits on for the rest of the time.
  bool pop(T& element, std::uint32_t milliseconds) {
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    for (;;) {
      if (takeFront(element)) {
        return true;
      }
      const auto left =
          std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0) {
        return false;
      }
      m_pushed.waitFor(static_cast<std::uint32_t>(left.count()));
    }
  }

  // Drops every element queued.
  void clear() {
    std::lock_guard<Geo_Lock> guard(m_lock);
    m_elements.clear();
  }

  // Drops the elements `drop` answers true for, under the queue's lock, so
  // no consumer takes one of them afterwards; how many went.
  template <class Predicate>
  std::size_t removeIf(Predicate drop) {
    std::lock_guard<Geo_Lock> guard(m_lock);
    return std::erase_if(m_elements, drop);
  }

  std::size_t size() {
    std::lock_guard<Geo_Lock> guard(m_lock);
    return m_elements.size();
  }

 private:
  bool store(const T& element, bool inFront) {
    std::lock_guard<Geo_Lock> guard(m_lock);
    if (m_capacity != 0 && m_elements.size() >= m_capacity) {
      return false;
    }
    if (inFront) {
      m_elements.push_front(element);
    } else {
      m_elements.push_back(element);
    }
    m_pushed.set();
    return true;
  }

  bool takeFront(T& element) {
    std::lock_guard<Geo_Lock> guard(m_lock);
    if (m_elements.empty()) {
      return false;
    }
    element = std::move(m_elements.front());
    m_elements.pop_front();
    // Pushes that came while nobody drained the event left one signal for
    // all of them: pass it on so that another waiter takes the rest.
    if (!m_elements.empty()) {
      m_pushed.set();
    }
    return true;
  }

  Geo_Lock m_lock;
  std::deque<T> m_elements;
  Geo_Event m_pushed{false};  // auto-reset, set after every push
  std::uint32_t m_capacity;   // 0: unbounded
};
