/*
 * Checks FitPicture, which scales a picture to the largest size that keeps its proportions inside
 * an area and places it at the top-left. It also checks FitPictureCentred, which centres that same
 * size. A zero side in either the picture or the area gives an empty rectangle.
 */
#include "capture/picture_fit.h"

#include <gtest/gtest.h>

namespace {

using platform::Rect;
using platform::Size;

TEST(PictureFit, FillsTheAreaAsFarAsThePicturesProportionsAllow) {
  struct Case {
    Size picture, area;
    Rect fit;
  };
  const Case cases[] = {
      {{800, 480}, {800, 480}, {0, 0, 800, 480}},
      // Pages in device pixels: portrait, landscape narrower than 5:3, and wider.
      {{800, 480}, {4800, 6600}, {0, 0, 4800, 2880}},
      {{800, 480}, {6600, 4800}, {0, 0, 6600, 3960}},
      {{800, 480}, {9000, 4800}, {0, 0, 8000, 4800}},
      // Frames of other cameras in the 800 x 480 picture area.
      {{1280, 720}, {800, 480}, {0, 0, 800, 450}},
      {{1920, 1080}, {800, 480}, {0, 0, 800, 450}},
      {{640, 480}, {800, 480}, {0, 0, 640, 480}},
      // Truncated, not rounded: 4961 x 480 / 800 = 2976.6.
      {{800, 480}, {4961, 7016}, {0, 0, 4961, 2976}},
      {{0, 480}, {800, 480}, {}},
      {{800, 480}, {0, 0}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.picture.width << "x" << c.picture.height << " in " << c.area.width << "x"
                                    << c.area.height);
    EXPECT_EQ(FitPicture(c.picture, c.area), c.fit);
  }
}

TEST(PictureFit, CentredLeavesEqualBandsOnBothSides) {
  EXPECT_EQ(FitPictureCentred({1280, 720}, {800, 480}), (Rect{0, 15, 800, 450}));
  // A tall 480 x 800 picture is bound by height: 480 * 480 / 800 = 288 wide, and (800 - 288) / 2 =
  // 256 to its left.
  EXPECT_EQ(FitPictureCentred({480, 800}, {800, 480}), (Rect{256, 0, 288, 480}));
}

}  // namespace
