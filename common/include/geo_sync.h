#pragma once
// The locks and events every deliverable shares.

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <span>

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
  friend std::optional<std::size_t> Geo_WaitForAnyEvent(std::span<Geo_Event* const> events,
                                                        std::uint32_t milliseconds);
  // Takes the signal of a descriptor found readable: false when another
  // waiter of an auto-reset event took it first.
  bool take();

  int m_fd;
  bool m_manualReset;
};

// The handheld's wait for one of several objects: sleeps until one of
// `events` is signalled and gives its index, the lowest of those signalled
// together, whose signal it consumes as Geo_Event::waitFor does; none on
// time-out (0 does not wait). The others keep theirs for the next wait.
std::optional<std::size_t> Geo_WaitForAnyEvent(std::span<Geo_Event* const> events,
                                               std::uint32_t milliseconds);
