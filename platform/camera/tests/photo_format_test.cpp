// The photo's format by its name's extension, in any case.

#include <gtest/gtest.h>

#include <string>

#include "photo_format.h"

// Covers mixed case, a name without a dot ("bmp" gives JPG), an empty extension, and several dots,
// where the last one decides: "a.png.bmp" gives BMP.
TEST(PhotoFormat, FollowsTheExtensionInLowerCase) {
  const struct {
    const wchar_t* name;
    std::string format;
  } cases[] = {
      {L"a.bmp", "BMP"},     {L"a.BMP", "BMP"}, {L"a.Png", "PNG"},    {L"a.jpg", "JPG"},
      {L"a.jpeg", "JPG"},    {L"a.gif", "JPG"}, {L"bmp", "JPG"},      {L"a.png.bmp", "BMP"},
      {L"a.bmp.jpg", "JPG"}, {L"a.", "JPG"},    {L"照片.PNG", "PNG"},
  };
  for (const auto& c : cases) EXPECT_EQ(PhotoFormatForName(c.name), c.format) << c.name;
}
