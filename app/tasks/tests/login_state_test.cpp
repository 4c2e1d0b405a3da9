// The reconnect policy: which ticks retry after a lost login, and what each
// state change answers and starts or stops.
#include <gtest/gtest.h>

#include <vector>

#include "login_state.h"

namespace {

// The ticks (counted from 1 after the loss) that answer "retry now".
std::vector<int> RetryTicks(CLoginState& state, int ticks) {
  std::vector<int> retries;
  for (int tick = 1; tick <= ticks; ++tick)
    if (state.Tick(1) == CLoginState::kRetryNow) retries.push_back(tick);
  return retries;
}

CLoginState LostAfterLogin() {
  CLoginState state;
  state.Init(10, 1800);
  state.SetState(CLoginState::kLoggedIn);
  state.SetState(CLoginState::kLinkLost);
  return state;
}

TEST(LoginState, RetriesOnTick11ThenEveryNPlusOneTicksWithNGrowingBy10) {
  CLoginState state = LostAfterLogin();
  // Gaps of 11, 21, 31, 41 ticks.
  EXPECT_EQ(RetryTicks(state, 104), (std::vector<int>{11, 32, 63, 104}));
  EXPECT_EQ(state.GetAttempts(), 4u);
}

TEST(LoginState, TheGapStopsGrowingAtTheMaximum) {
  CLoginState state;
  state.Init(10, 30);
  state.SetState(CLoginState::kLoggedIn);
  state.SetState(CLoginState::kLinkLost);
  // Intervals 10, 20, 30, 30: gaps of 11, 21, 31, 31.
  EXPECT_EQ(RetryTicks(state, 125), (std::vector<int>{11, 32, 63, 94, 125}));
}

TEST(LoginState, StateChangesAnswerTheirTextAndStartOrStopReconnecting) {
  const struct {
    std::vector<int> before;
    int code;
    const wchar_t* text;
    bool active;
  } cases[] = {
      {{}, CLoginState::kLoggedIn, L"登录成功！", false},
      {{CLoginState::kLoggedIn},
       CLoginState::kLinkLost,
       L"与服务器连接断开！正在尝试重新登录！",
       true},
      {{}, CLoginState::kLinkLost, L"与服务器连接断开！", false},
      {{CLoginState::kLoggedIn}, CLoginState::kLoggedOut, L"与服务器连接断开！", false},
      {{}, CLoginState::kLoggedOut, L"尚未登录", false},
      {{}, 7, L"尚未登录", false},
      // Reconnecting stops at the next successful login.
      {{CLoginState::kLoggedIn, CLoginState::kLinkLost},
       CLoginState::kLoggedIn,
       L"登录成功！",
       false},
      // Other codes change nothing, a running schedule included.
      {{CLoginState::kLoggedIn, CLoginState::kLinkLost}, 9, L"尚未登录", true},
  };
  for (const auto& c : cases) {
    CLoginState state;
    state.Init(10, 1800);
    for (int code : c.before) state.SetState(code);
    EXPECT_EQ(state.SetState(c.code), c.text) << c.code;
    EXPECT_EQ(state.IsActive(), c.active) << c.code;
    EXPECT_EQ(state.Tick(1), c.active ? CLoginState::kWaiting : CLoginState::kInactive) << c.code;
  }
}

TEST(LoginState, InitStopsReconnecting) {
  CLoginState state = LostAfterLogin();
  state.Tick(1);
  state.Init(10, 1800);
  EXPECT_FALSE(state.IsActive());
  EXPECT_EQ(state.Tick(1), CLoginState::kInactive);
  // Without a login before, a loss starts nothing.
  state.SetState(CLoginState::kLinkLost);
  EXPECT_EQ(state.Tick(1), CLoginState::kInactive);
}

}  // namespace
