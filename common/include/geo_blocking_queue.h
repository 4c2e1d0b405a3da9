#pragma once
// A queue that worker threads hand elements through, bounded by a capacity
// or unbounded (capacity 0). Safe from any number of producers and
// consumers; the lock is held only while the elements change, never during
// a wait.

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <deque>
#include <list>
#include <mutex>

#include "geo_sync.h"

template <typename T>
class Geo_BlockingQueue {
 public:
  explicit Geo_BlockingQueue(std::uint32_t capacity) : m_capacity(capacity) {}
  Geo_BlockingQueue(const Geo_BlockingQueue&) = delete;
  Geo_BlockingQueue& operator=(const Geo_BlockingQueue&) = delete;

  // False, and the element not stored, when the queue is full.
  bool push(const T& element) {
    std::lock_guard<Geo_Lock> guard(m_lock);
    return storeLocked(element, false);
  }

  // Takes the front element, waiting at most `milliseconds` for one
  // (0 does not wait). A wake-up that finds the element already taken by
  // another consumer waits on for the rest of the time.
  bool pop(T& element, std::uint32_t milliseconds) {
    return waitToTake(milliseconds, [&] { return takeFront(element, nullptr); });
  }

  // A consumer that may find it cannot use what it took takes it with
  // take: the queue holds on to a copy, under the ticket take answers (0:
  // nothing taken), until the consumer puts it back or lets it go. Until
  // then removeIf and clear reach the held element as they reach the
  // queued ones, so that one they drop is not put back.
  using Ticket = std::uint64_t;
  Ticket take(T& element, std::uint32_t milliseconds) {
    Ticket ticket = 0;
    waitToTake(milliseconds, [&] { return takeFront(element, &ticket); });
    return ticket;
  }

  // The element held under `ticket` goes back in front, where the next pop
  // finds it; false when it was dropped meanwhile or the queue is full.
  bool putBack(Ticket ticket) {
    std::lock_guard<Geo_Lock> guard(m_lock);
    const auto held = std::find_if(m_held.begin(), m_held.end(),
                                   [ticket](const Held& entry) { return entry.ticket == ticket; });
    if (held == m_held.end()) {
      return false;
    }
    T element = std::move(held->element);
    m_held.erase(held);
    return storeLocked(std::move(element), true);
  }

  // The consumer is done with the element held under `ticket`.
  void release(Ticket ticket) {
    std::lock_guard<Geo_Lock> guard(m_lock);
    std::erase_if(m_held, [ticket](const Held& entry) { return entry.ticket == ticket; });
  }

  // Drops every element queued or held.
  void clear() {
    std::lock_guard<Geo_Lock> guard(m_lock);
    m_elements.clear();
    m_held.clear();
  }

  // Drops the elements, queued or held, that `drop` answers true for,
  // under the queue's lock, so no consumer takes or puts back one of them
  // afterwards; how many went.
  template <class Predicate>
  std::size_t removeIf(Predicate drop) {
    std::lock_guard<Geo_Lock> guard(m_lock);
    return std::erase_if(m_held, [&](const Held& entry) { return drop(entry.element); }) +
           std::erase_if(m_elements, drop);
  }

  std::size_t size() {
    std::lock_guard<Geo_Lock> guard(m_lock);
    return m_elements.size();
  }

 private:
  struct Held {
    Ticket ticket;
    T element;
  };

  bool storeLocked(T element, bool inFront) {
    if (m_capacity != 0 && m_elements.size() >= m_capacity) {
      return false;
    }
    if (inFront) {
      m_elements.push_front(std::move(element));
    } else {
      m_elements.push_back(std::move(element));
    }
    m_pushed.set();
    return true;
  }

  // Tries `takeOne` until it takes an element or `milliseconds` passed.
  template <class Take>
  bool waitToTake(std::uint32_t milliseconds, Take takeOne) {
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    for (;;) {
      if (takeOne()) {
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

  // With a `ticket` to fill, the element taken is held as well.
  bool takeFront(T& element, Ticket* ticket) {
    std::lock_guard<Geo_Lock> guard(m_lock);
    if (m_elements.empty()) {
      return false;
    }
    element = std::move(m_elements.front());
    m_elements.pop_front();
    if (ticket) {
      *ticket = ++m_lastTicket;
      m_held.push_back({*ticket, element});
    }
    // Pushes that came while nobody drained the event left one signal for
    // all of them: pass it on so that another waiter takes the rest.
    if (!m_elements.empty()) {
      m_pushed.set();
    }
    return true;
  }

  Geo_Lock m_lock;
  std::deque<T> m_elements;
  std::list<Held> m_held;  // taken by consumers that may put them back
  Ticket m_lastTicket = 0;
  Geo_Event m_pushed{false};  // auto-reset, set after every push
  std::uint32_t m_capacity;   // 0: unbounded
};
