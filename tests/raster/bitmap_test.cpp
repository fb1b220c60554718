/*
 * Checks platform::Bitmap and the mask helpers built on it. A non-positive side gives an empty
 * bitmap, reads outside give 0, writes outside are dropped, and each pixel's top byte is cleared
 * so equal colours compare equal. FillRect clips to the bitmap even for rectangles near the int
 * limits. A bitmap may keep its pixels in an outside PixelMemory: a copy takes its own pixels,
 * while a move carries the memory along. MonoMask, MaskForColour and BlackenColour are checked for
 * exact colour matching.
 */
#include "platform/raster/bitmap.h"

#include <climits>
#include <cstdint>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "tests/raster/raster_test_support.h"

namespace {

using platform::Bitmap;
using platform::MonoMask;
using platform::Rect;
using platform::Rgb;

TEST(Bitmap, NonPositiveSizesMakeAnEmptyBitmap) {
  // Whichever side the bitmap keeps, Width() * Height() must be 0, and writes at (0,0) must land
  // nowhere.
  for (auto [w, h] : {std::pair{0, 5}, {5, 0}, {-3, 4}, {4, -3}}) {
    Bitmap bitmap(w, h, Rgb(1, 2, 3));
    EXPECT_TRUE(bitmap.Empty());
    EXPECT_EQ(bitmap.Width() * bitmap.Height(), 0);
    bitmap.SetPixel(0, 0, Rgb(9, 9, 9));
    bitmap.FillRect({0, 0, 10, 10}, Rgb(9, 9, 9));
    EXPECT_EQ(bitmap.Pixel(0, 0), 0u);
  }
}

TEST(Bitmap, ReadsOutsideGiveZeroAndWritesOutsideAreIgnored) {
  Bitmap bitmap(3, 2, Rgb(10, 20, 30));
  const Bitmap before = bitmap;
  // The INT_MIN, INT_MAX pair checks that index arithmetic on extreme coordinates still counts as
  // outside.
  for (auto [x, y] : {std::pair{-1, 0}, {0, -1}, {3, 0}, {0, 2}, {INT_MIN, INT_MAX}}) {
    EXPECT_EQ(bitmap.Pixel(x, y), 0u);
    bitmap.SetPixel(x, y, Rgb(255, 255, 255));
  }
  EXPECT_EQ(bitmap, before);
}

TEST(Bitmap, FourthByteIsAlwaysZeroSoEqualColoursCompareEqual) {
  // The fill's top byte 0xFF and the set pixel's 0xAB are dropped, which leaves the same pixels
  // that Rgb builds in b.
  Bitmap a(2, 1, 0xFF112233);
  a.SetPixel(1, 0, 0xAB445566);
  Bitmap b(2, 1);
  b.SetPixel(0, 0, Rgb(0x11, 0x22, 0x33));
  b.SetPixel(1, 0, Rgb(0x44, 0x55, 0x66));
  EXPECT_EQ(a, b);
  a.Fill(0x7F000001);
  EXPECT_EQ(a.Pixel(0, 0), 1u);
  // The raw fourth byte of the first pixel is also 0, not only the value that Pixel returns.
  EXPECT_EQ(a.Bytes()[3], 0);
}

TEST(Bitmap, FillRectClipsAtEveryEdge) {
  struct Case {
    const char* name;
    Rect r;
    Rect inside;  // what must be filled
  };
  // Rect is x, y, width, height, so {-2,-1,4,3} spans x −2..1 and y −1..1 and clips to {0,0,2,2}.
  // From INT_MIN with width INT_MAX, the right edge ends at −1 and never reaches column 0.
  const Case cases[] = {
      {"inside", {1, 1, 2, 2}, {1, 1, 2, 2}},
      {"off left and top", {-2, -1, 4, 3}, {0, 0, 2, 2}},
      {"off right and bottom", {3, 2, 10, 10}, {3, 2, 2, 2}},
      {"covering all", {-5, -5, 20, 20}, {0, 0, 5, 4}},
      {"near the int limits", {INT_MAX - 1, INT_MAX - 1, INT_MAX, INT_MAX}, {}},
      {"from the lowest int", {INT_MIN, INT_MIN, INT_MAX, INT_MAX}, {}},
      {"negative size", {2, 2, -1, 3}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bitmap bitmap(5, 4, Rgb(1, 1, 1));
    bitmap.FillRect(c.r, Rgb(200, 0, 0));
    for (int y = 0; y < 4; ++y) {
      for (int x = 0; x < 5; ++x) {
        // An empty `inside` contains no point, so every pixel must keep its starting colour.
        EXPECT_EQ(bitmap.Pixel(x, y), c.inside.Contains({x, y}) ? Rgb(200, 0, 0) : Rgb(1, 1, 1)) << x << "," << y;
      }
    }
  }
}

// Memory owned outside the bitmap, which the test can look into.
struct OutsideMemory final : platform::PixelMemory {
  // The words start at a value different from the fill, so a fill that missed the outside memory
  // would show.
  explicit OutsideMemory(std::size_t pixels) : words(pixels, 0xDEADBEEF) {}
  std::uint32_t* Pixels() override { return words.data(); }
  std::vector<std::uint32_t> words;
};

// With width 3, pixel (2,1) is word 1 * 3 + 2 = 5 of the outside memory.
TEST(Bitmap, PixelsInSharedMemoryStayThereAndCopiesTakeTheirOwn) {
  auto memory = std::make_shared<OutsideMemory>(6);
  Bitmap shared(3, 2, memory, Rgb(1, 2, 3));
  EXPECT_EQ(shared.Memory(), memory.get());
  EXPECT_EQ(memory->words[5], Rgb(1, 2, 3)) << "filled where it lives";
  shared.SetPixel(2, 1, Rgb(9, 9, 9));
  EXPECT_EQ(memory->words[5], Rgb(9, 9, 9));

  Bitmap copy = shared;
  EXPECT_EQ(copy.Memory(), nullptr);
  EXPECT_EQ(copy, shared);
  copy.SetPixel(0, 0, Rgb(7, 7, 7));
  EXPECT_EQ(memory->words[0], Rgb(1, 2, 3)) << "a copy writes to its own pixels";
  EXPECT_NE(copy, shared);

  Bitmap moved = std::move(shared);
  EXPECT_EQ(moved.Memory(), memory.get());
  EXPECT_EQ(moved.Pixel(2, 1), Rgb(9, 9, 9));
  EXPECT_TRUE(shared.Empty());  // NOLINT(bugprone-use-after-move): a moved-from bitmap is empty
  copy = std::move(moved);
  EXPECT_EQ(copy.Row(0), memory->Pixels());

  Bitmap ownMoved(2, 2, Rgb(4, 4, 4));
  const std::uint32_t* pixels = ownMoved.Row(0);
  Bitmap target = std::move(ownMoved);
  EXPECT_EQ(target.Row(0), pixels) << "its own pixels move with it";
  EXPECT_EQ(target.Pixel(1, 1), Rgb(4, 4, 4));

  // Passing a null memory gives a bitmap that owns its pixels, equal to one built without memory.
  EXPECT_EQ(Bitmap(2, 2, nullptr, Rgb(5, 5, 5)), Bitmap(2, 2, Rgb(5, 5, 5))) << "no memory: its own";
}

TEST(MonoMask, StartsClearAndIgnoresOutside) {
  MonoMask mask(2, 2);
  mask.Set(1, 0, true);
  // Both out-of-range sets must be dropped rather than wrap onto a pixel inside the 2 x 2 mask.
  mask.Set(-1, 0, true);
  mask.Set(2, 1, true);
  EXPECT_TRUE(mask.IsSet(1, 0));
  EXPECT_FALSE(mask.IsSet(0, 0));
  EXPECT_FALSE(mask.IsSet(-1, 0));
  EXPECT_FALSE(mask.IsSet(2, 1));
  mask.Set(1, 0, false);
  EXPECT_FALSE(mask.IsSet(1, 0));
}

TEST(MaskForColour, SetsExactlyTheKeyPixelsAndBlackenColourClearsThem) {
  const auto key = Rgb(0, 255, 0);
  // One step off the key in green, so the mask and the blackening must match colours exactly.
  const auto nearKey = Rgb(0, 254, 0);
  Bitmap thumb(3, 2, key);
  thumb.SetPixel(1, 0, Rgb(255, 255, 255));
  thumb.SetPixel(2, 1, nearKey);

  MonoMask mask = platform::MaskForColour(thumb, thumb.Pixel(0, 0));
  ASSERT_EQ(mask.Width(), 3);
  ASSERT_EQ(mask.Height(), 2);
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 3; ++x) EXPECT_EQ(mask.IsSet(x, y), thumb.Pixel(x, y) == key) << x << "," << y;
  }

  platform::BlackenColour(thumb, key);
  EXPECT_EQ(thumb.Pixel(0, 0), 0u);
  EXPECT_EQ(thumb.Pixel(1, 0), Rgb(255, 255, 255));
  EXPECT_EQ(thumb.Pixel(2, 1), nearKey);
}

}  // namespace
