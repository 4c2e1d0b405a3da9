#pragma once
// The locks and events every deliverable shares.

#include <cstdint>
#include <mutex>

// Re-entrant mutual exclusion for the holding thread; not fair, no time-out.
// Usable with std::lock_guard.
class Geo_Lock {
 public:
  explicit Geo_Lock(bool initialise = true);
  Geo_Lock(const Geo_Lock&) = delete;
  Geo_Lock& operator=(const Geo_Lock&) = delete;

  void lock();
  void unlock();

 private:
  std::recursive_mutex m_mutex;
};

// An event over an eventfd, so that a waiter can poll() it together with
// other descriptors (the serial port waits on its port and its events).
// Created not signalled. A waiter consumes the signal of an auto-reset
// event; a manual-reset event stays signalled until reset.
// System failures throw Geo_Runtime_Exception.
class Geo_Event {
 public:
  explicit Geo_Event(bool manualReset);
  ~Geo_Event();
  Geo_Event(const Geo_Event&) = delete;
  Geo_Event& operator=(const Geo_Event&) = delete;

  // The descriptor becomes readable (POLLIN) while the event is signalled.
  int getHandle() const;

  void set();
  void reset();
  void wait();
  // True when signalled within the time; false on time-out (0 does not wait).
  bool waitFor(std::uint32_t milliseconds);

 private:
  int m_fd;
  bool m_manualReset;
};
