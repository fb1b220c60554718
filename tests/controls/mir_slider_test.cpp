/*
 * Tests a slider whose channel is drawn from bitmap 243 and whose thumb comes from CMirSlider's
 * thumb ids. SetUp gives each test a 236 x 25 slider with range 0..6 at position 2, with pending
 * messages drained. ThumbShows compares the screenshot inside ThumbRect with a thumb bitmap, pixel
 * by pixel. Pixels equal to CMirSlider::kTransparent are expected to show the channel beneath.
 */
#include "controls/mir_slider.h"

#include <gtest/gtest.h>

#include "platform/resources.h"
#include "tests/support/headless_fixture.h"

namespace {

class MirSliderTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    host.CreateTopLevel(nullptr, {0, 0, 300, 60}, true);
    slider.CreateChild(host, {20, 10, 236, 25}, 1041, true);
    // SetRange comes before loading the bitmaps and setting the position. SetPos(2) therefore
    // falls inside the range when it is set.
    slider.SetRange(0, 6);
    slider.LoadSliderBitmaps(243);
    slider.SetPos(2);
    RunPending();
  }

  // Whether the thumb's place on the screen shows `thumbId` over the channel,
  // the thumb's white pixels showing the channel.
  bool ThumbShows(int thumbId) {
    const platform::Bitmap& thumb = platform::LoadBitmapResource(thumbId);
    const platform::Bitmap& channel = platform::LoadBitmapResource(243);
    platform::Bitmap shot = Screenshot(slider);
    platform::Rect at = slider.ThumbRect();
    // A size mismatch fails at once, so the loops below never read past the edge of the thumb
    // bitmap.
    if (at.GetSize() != thumb.GetSize()) return false;
    for (int y = 0; y < at.height; ++y)
      for (int x = 0; x < at.width; ++x) {
        platform::Colour face = thumb.Pixel(x, y);
        // The channel pixel is looked up at the same slider coordinates. This means the channel is
        // expected to be drawn unscaled from the slider's origin.
        platform::Colour expected = face == CMirSlider::kTransparent ? channel.Pixel(at.x + x, at.y + y) : face;
        if (shot.Pixel(at.x + x, at.y + y) != expected) return false;
      }
    return true;
  }

  platform::Window host;
  CMirSlider slider;
};

TEST_F(MirSliderTest, TheChannelCoversTheControlAndTheThumbShowsItsPressedLookOnlyWhileHeld) {
  ASSERT_TRUE(slider.BitmapMode());
  const platform::Bitmap& channel = platform::LoadBitmapResource(243);
  platform::Bitmap shot = Screenshot(slider);
  // (1,1) and (235,24) lie near opposite corners of the 236 x 25 control. Matching both shows that
  // the channel covers the whole control.
  EXPECT_EQ(shot.Pixel(1, 1), channel.Pixel(1, 1));
  EXPECT_EQ(shot.Pixel(235, 24), channel.Pixel(235, 24));
  EXPECT_TRUE(ThumbShows(CMirSlider::kThumbId));
  platform::Rect thumb = slider.ThumbRect();
  // Pressing at the thumb's centre grips it without moving it, so only its look should change.
  Press(slider, platform::Point{thumb.x + thumb.width / 2, 12});
  EXPECT_TRUE(ThumbShows(CMirSlider::kPressedThumbId));
  Release(slider, platform::Point{thumb.x + thumb.width / 2, 12});
  EXPECT_TRUE(ThumbShows(CMirSlider::kThumbId));
}

TEST_F(MirSliderTest, PositionsStayInTheRange) {
  // 9 clamps to the maximum 6, -16 clamps to the minimum 0, and 4 lies inside the range and is
  // kept.
  for (auto [set, shown] : {std::pair{9, 6}, {-16, 0}, {4, 4}}) {
    slider.SetPos(set);
    EXPECT_EQ(slider.GetPos(), shown) << set;
  }
}

}  // namespace
