// The check of the dialogs that send to the server.
#include <gtest/gtest.h>

#include "login/logged_in_check.h"
#include "map_comm.h"
#include "ui/message_box.h"

namespace {

class LoggedInCheck : public testing::Test {
 protected:
  void SetUp() override { ClearMessageBoxScript(); }
  void TearDown() override { ClearMessageBoxScript(); }
};

TEST_F(LoggedInCheck, ALinkNotLoggedInRefusesAndSaysSo) {
  CMapComm link;
  CMapComm* const links[] = {nullptr, &link};
  for (CMapComm* tried : links) {
    ClearMessageBoxScript();
    EXPECT_FALSE(IsLoggedIn(tried));
    EXPECT_FALSE(CheckLoggedIn(nullptr, tried));
    ASSERT_EQ(ShownMessageBoxes().size(), 1u);
    EXPECT_EQ(ShownMessageBoxes()[0].text, L"尚未登录到服务器！");
  }
}

TEST_F(LoggedInCheck, ALoggedInLinkPassesSilently) {
  EXPECT_TRUE(CheckLoggedIn(nullptr, true));
  EXPECT_TRUE(ShownMessageBoxes().empty());
}

}  // namespace
