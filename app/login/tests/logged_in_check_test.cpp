// The check of the dialogs that send to the server; the dialogs' own tests
// run it over real links that are not logged in.
#include <gtest/gtest.h>

#include "login/logged_in_check.h"
#include "ui/message_box.h"

namespace {

class LoggedInCheck : public testing::Test {
 protected:
  void SetUp() override { ClearMessageBoxScript(); }
  void TearDown() override { ClearMessageBoxScript(); }
};

TEST_F(LoggedInCheck, NoLinkRefusesAndSaysSo) {
  EXPECT_FALSE(IsLoggedIn(nullptr));
  EXPECT_FALSE(CheckLoggedIn(nullptr, static_cast<CMapComm*>(nullptr)));
  ASSERT_EQ(ShownMessageBoxes().size(), 1u);
  EXPECT_EQ(ShownMessageBoxes()[0].text, L"尚未登录到服务器！");
}

TEST_F(LoggedInCheck, ALoggedInLinkPassesSilently) {
  EXPECT_TRUE(CheckLoggedIn(nullptr, true));
  EXPECT_TRUE(ShownMessageBoxes().empty());
}

}  // namespace
