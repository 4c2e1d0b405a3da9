#pragma once
// The reconnect policy of the main frame: after a link that was logged in
// is lost, when to log in again. With one Tick a second the first attempt
// comes 11 ticks after the loss and each further one n + 1 ticks after the
// one before, n = 20 growing by the step (10) up to the maximum (1800).
// The frame's calls pass their numbers by address, as its handlers always
// did; a null address leaves that setting as it was.

#include <cstdint>
#include <string>

class CLoginState {
 public:
  // Tick's answers.
  static constexpr int kInactive = 0;
  static constexpr int kWaiting = 1;
  static constexpr int kRetryNow = 2;
  // SetState's codes.
  static constexpr std::int32_t kLoggedOut = 1;
  static constexpr std::int32_t kLinkLost = 2;
  static constexpr std::int32_t kLoggedIn = 3;

  // Inactive, not started.
  void Init(const std::uint32_t* step, const std::uint32_t* maximum);
  int Tick(std::uint32_t seconds);
  // Records the change and answers the status text for it.
  std::wstring SetState(const std::int32_t* code);

  bool IsActive() const { return m_active; }
  std::uint32_t GetAttempts() const { return m_attempts; }
  std::uint32_t GetElapsed() const { return m_elapsed; }

 private:
  static constexpr std::int32_t kNotStarted = -2;
  static constexpr std::int32_t kFirstInterval = 10;

  std::int32_t m_interval = kNotStarted;  // seconds to wait before the next attempt
  std::uint32_t m_elapsed = 0;            // seconds since the last attempt or the loss
  std::uint32_t m_attempts = 0;           // since reconnecting began
  bool m_active = false;                  // reconnecting
  std::uint32_t m_step = 10;              // growth of the interval per attempt
  std::uint32_t m_maximum = 1800;         // largest interval
  std::int32_t m_lastState = 0;           // last code given to SetState
};
