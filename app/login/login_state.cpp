/*
 * Runs the reconnect schedule as a small state machine. SetState starts it only when a loss
 * directly follows a login, and Tick then measures the time passed against an interval that grows
 * with each retry. A login or Init resets the shared counters.
 */
#include "login/login_state.h"

#include <algorithm>

void CLoginState::Init(const std::uint32_t* step, const std::uint32_t* maximum) {
  m_interval = kNotStarted;
  m_elapsed = 0;
  m_attempts = 0;
  m_active = false;
  m_lastState = 0;
  if (step) m_step = *step;
  if (maximum) m_maximum = *maximum;
}

int CLoginState::Tick(std::uint32_t seconds) {
  if (!m_active) return kInactive;
  // The tick that fills the interval still waits, and the next one retries: an interval of 10
  // takes 11 one-second ticks.
  if (m_elapsed < static_cast<std::uint32_t>(m_interval)) {
    m_elapsed += seconds;
    return kWaiting;
  }
  // Summed in 64 bits, so a large step cannot wrap before the maximum caps it.
  m_interval = static_cast<std::int32_t>(
      std::min<std::int64_t>(std::int64_t{m_interval} + m_step, m_maximum));
  ++m_attempts;
  m_elapsed = 0;
  return kRetryNow;
}

std::wstring CLoginState::SetState(const std::int32_t* code) {
  // Read before the cases below overwrite m_lastState.
  const bool wasLoggedIn = m_lastState == kLoggedIn;
  switch (code ? *code : 0) {
    case kLoggedIn:
      m_interval = kNotStarted;
      m_elapsed = 0;
      m_attempts = 0;
      m_active = false;
      m_lastState = kLoggedIn;
      return L"登录成功！";
    case kLinkLost:
      m_lastState = kLinkLost;
      if (!wasLoggedIn) return L"与服务器连接断开！";
      m_active = true;
      m_attempts = 0;
      m_interval = kFirstInterval;
      m_elapsed = 0;
      return L"与服务器连接断开！正在尝试重新登录！";
    case kLoggedOut:
      m_lastState = kLoggedOut;
      if (!wasLoggedIn) return L"尚未登录";
      m_attempts = 0;
      m_active = false;
      m_interval = kNotStarted;
      m_elapsed = 0;
      return L"与服务器连接断开！";
    default:
      return L"尚未登录";
  }
}
