// The reconnect policy: which ticks retry after a lost login, and what each
// state change answers and starts or stops.
#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "login/login_state.h"

namespace {

constexpr std::int32_t kOther = 7;

void Set(CLoginState& state, std::int32_t code) { state.SetState(&code); }

void Init(CLoginState& state, std::uint32_t step, std::uint32_t maximum) {
  state.Init(&step, &maximum);
}

// The ticks (counted from 1 after the loss) that answer "retry now".
std::vector<int> RetryTicks(CLoginState& state, int ticks) {
  std::vector<int> retries;
  for (int tick = 1; tick <= ticks; ++tick)
    if (state.Tick(1) == CLoginState::kRetryNow) retries.push_back(tick);
  return retries;
}

CLoginState LostAfterLogin() {
  CLoginState state;
  Init(state, 10, 1800);
  Set(state, CLoginState::kLoggedIn);
  Set(state, CLoginState::kLinkLost);
  return state;
}

TEST(LoginState, RetriesOnTick11ThenEveryNPlusOneTicksWithNGrowingBy10) {
  CLoginState state = LostAfterLogin();
  // Gaps of 11, 21, 31, 41 ticks.
  EXPECT_EQ(RetryTicks(state, 104), (std::vector<int>{11, 32, 63, 104}));
  EXPECT_EQ(state.GetAttempts(), 4u);
}

// Gap k (before attempt k) is 11, 21, 31, ...; the gap after attempt 179
// reaches 1801 and stays there.
TEST(LoginState, GapsGrowBy10UntilTheyStayAt1801AfterThe179thAttempt) {
  CLoginState state = LostAfterLogin();
  std::vector<int> gaps;
  int sinceLast = 0;
  while (gaps.size() < 190) {
    ++sinceLast;
    if (state.Tick(1) == CLoginState::kRetryNow) {
      gaps.push_back(sinceLast);
      sinceLast = 0;
    }
  }
  for (std::size_t attempt = 1; attempt <= gaps.size(); ++attempt) {
    const int expected = attempt <= 180 ? 10 * static_cast<int>(attempt) + 1 : 1801;
    EXPECT_EQ(gaps[attempt - 1], expected) << "gap before attempt " << attempt;
  }
  EXPECT_EQ(gaps[178], 1791) << "before the 179th";
  EXPECT_EQ(gaps[179], 1801) << "after the 179th";
  EXPECT_EQ(state.GetAttempts(), 190u);
}

TEST(LoginState, TheGapStopsGrowingAtTheMaximum) {
  CLoginState state;
  Init(state, 10, 30);
  Set(state, CLoginState::kLoggedIn);
  Set(state, CLoginState::kLinkLost);
  // Intervals 10, 20, 30, 30: gaps of 11, 21, 31, 31.
  EXPECT_EQ(RetryTicks(state, 125), (std::vector<int>{11, 32, 63, 94, 125}));
}

// Every row of the state table, each code after a login (3) and after
// something else. "Then a loss starts" shows whether the row left the last
// state at 3: only then does a following loss start reconnecting.
TEST(LoginState, StateTable) {
  using L = CLoginState;
  const struct {
    std::vector<std::int32_t> before;
    std::int32_t code;
    const wchar_t* text;
    bool active;
    bool thenALossStarts;
  } cases[] = {
      {{}, L::kLoggedIn, L"登录成功！", false, true},
      {{L::kLoggedIn}, L::kLoggedIn, L"登录成功！", false, true},
      // Reconnecting stops at the next successful login.
      {{L::kLoggedIn, L::kLinkLost}, L::kLoggedIn, L"登录成功！", false, true},
      {{L::kLoggedIn}, L::kLinkLost, L"与服务器连接断开！正在尝试重新登录！", true, false},
      {{}, L::kLinkLost, L"与服务器连接断开！", false, false},
      {{L::kLoggedOut}, L::kLinkLost, L"与服务器连接断开！", false, false},
      // A second loss while reconnecting leaves the schedule running.
      {{L::kLoggedIn, L::kLinkLost}, L::kLinkLost, L"与服务器连接断开！", true, false},
      {{L::kLoggedIn}, L::kLoggedOut, L"与服务器连接断开！", false, false},
      {{}, L::kLoggedOut, L"尚未登录", false, false},
      // Logged out while reconnecting (last state 2, not 3): it keeps going.
      {{L::kLoggedIn, L::kLinkLost}, L::kLoggedOut, L"尚未登录", true, false},
      {{L::kLoggedIn}, kOther, L"尚未登录", false, true},
      {{}, kOther, L"尚未登录", false, false},
      // Other codes change nothing, a running schedule included.
      {{L::kLoggedIn, L::kLinkLost}, kOther, L"尚未登录", true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "code " << c.code << " after " << c.before.size() << " codes");
    CLoginState state;
    Init(state, 10, 1800);
    for (std::int32_t code : c.before) Set(state, code);
    EXPECT_EQ(state.SetState(&c.code), c.text);
    EXPECT_EQ(state.IsActive(), c.active);
    EXPECT_EQ(state.Tick(1), c.active ? CLoginState::kWaiting : CLoginState::kInactive);
    if (c.active) continue;
    Set(state, CLoginState::kLinkLost);
    EXPECT_EQ(state.IsActive(), c.thenALossStarts);
  }
}

TEST(LoginState, ANullCodeChangesNothing) {
  CLoginState state = LostAfterLogin();
  EXPECT_EQ(state.SetState(nullptr), L"尚未登录");
  EXPECT_TRUE(state.IsActive());
  EXPECT_EQ(RetryTicks(state, 11), (std::vector<int>{11}));
}

TEST(LoginState, ALossBeforeAnyLoginOrALogoutAfterOneNeverRetries) {
  for (const std::vector<std::int32_t>& codes : std::initializer_list<std::vector<std::int32_t>>{
           {CLoginState::kLinkLost},
           {CLoginState::kLoggedIn, CLoginState::kLoggedOut},
           {CLoginState::kLoggedIn, CLoginState::kLoggedOut, CLoginState::kLinkLost}}) {
    CLoginState state;
    Init(state, 10, 1800);
    for (std::int32_t code : codes) Set(state, code);
    for (int tick = 0; tick < 5000; ++tick)
      ASSERT_EQ(state.Tick(1), CLoginState::kInactive) << tick;
  }
}

TEST(LoginState, ALoginDuringTheScheduleStopsIt) {
  CLoginState state = LostAfterLogin();
  EXPECT_EQ(RetryTicks(state, 40), (std::vector<int>{11, 32}));
  Set(state, CLoginState::kLoggedIn);
  EXPECT_EQ(state.GetAttempts(), 0u);
  EXPECT_EQ(RetryTicks(state, 5000), std::vector<int>{});
  // The next loss starts from the beginning.
  Set(state, CLoginState::kLinkLost);
  EXPECT_EQ(RetryTicks(state, 32), (std::vector<int>{11, 32}));
}

TEST(LoginState, InitStopsReconnecting) {
  CLoginState state = LostAfterLogin();
  state.Tick(1);
  Init(state, 10, 1800);
  EXPECT_FALSE(state.IsActive());
  EXPECT_EQ(state.Tick(1), CLoginState::kInactive);
  // Without a login before, a loss starts nothing.
  Set(state, CLoginState::kLinkLost);
  EXPECT_EQ(state.Tick(1), CLoginState::kInactive);
}

// A null setting keeps the one before: here the maximum of 30.
TEST(LoginState, InitWithANullSettingKeepsItsValue) {
  CLoginState state;
  Init(state, 10, 30);
  const std::uint32_t step = 10;
  state.Init(&step, nullptr);
  Set(state, CLoginState::kLoggedIn);
  Set(state, CLoginState::kLinkLost);
  EXPECT_EQ(RetryTicks(state, 125), (std::vector<int>{11, 32, 63, 94, 125}));
}

}  // namespace
