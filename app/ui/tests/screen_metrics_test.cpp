// The two screens and where the high-resolution one begins.
#include <gtest/gtest.h>

#include "screen_mode.h"
#include "ui/screen_metrics.h"

namespace {

TEST(ScreenMetrics, AWindowWiderThanFourHundredPixelsIsTheHighResolutionScreen) {
  EXPECT_FALSE(IsHiResWidth(kNormalScreenSize.width()));
  // The limit is exclusive: 400 still counts as normal, and 401 is the first width taken as
  // high-resolution.
  EXPECT_FALSE(IsHiResWidth(400));
  EXPECT_TRUE(IsHiResWidth(401));
  EXPECT_TRUE(IsHiResWidth(kHiResScreenSize.width()));
}

TEST(ScreenMetrics, TheAssumedScreenIsOneOfTheTwo) {
  for (const bool hiRes : {false, true}) {
    // AssumedScreenSize takes no argument, so the mode object has to be alive when it is asked.
    ScreenMode mode(hiRes);
    EXPECT_EQ(AssumedScreenSize(), hiRes ? QSize(480, 640) : QSize(240, 320));
  }
}

}  // namespace
