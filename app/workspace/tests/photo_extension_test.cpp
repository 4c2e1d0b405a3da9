/*
 * Asks HasPhotoExtension about each name in one table twice, with the three extensions of the page
 * and the two of the upload, so that png names show the list deciding the answer.
 */
#include <gtest/gtest.h>

#include "workspace/photo_extension.h"

namespace {

TEST(PhotoExtensionTest, TheLastExtensionCountsInAnyLetterCase) {
  // A bare ".png" counts as a png, while "a." has nothing after its dot.
  const struct {
    const wchar_t* name;
    bool page;    // jpg, bmp, png
    bool upload;  // jpg, bmp
  } cases[] = {
      {L"道路_1_照片.jpg", true, true}, {L"a.JPG", true, true},
      {L"a.Bmp", true, true},           {L"a.png", true, false},
      {L"a.png.jpeg", false, false},    {L"a.jpg.txt", false, false},
      {L"jpg", false, false},           {L"a.", false, false},
      {L".png", true, false},           {L"", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Geo_string(c.name).toMultiByte());
    EXPECT_EQ(HasPhotoExtension(c.name, {L"jpg", L"bmp", L"png"}), c.page);
    EXPECT_EQ(HasPhotoExtension(c.name, {L"jpg", L"bmp"}), c.upload);
  }
}

}  // namespace
