#include "platform/raster/packed_dib.h"

#include <gtest/gtest.h>

#include "tests/raster/raster_test_support.h"

namespace {

using platform::Bitmap;
using platform::Rgb;
using namespace platform::raster;

std::uint32_t Le32(const std::vector<std::uint8_t>& bytes, std::size_t at) {
  return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

void Put32(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

// An information header of `headerBytes` bytes with the given facts, and room
// for `rest` more bytes (colour table and pixels) after it.
std::vector<std::uint8_t> Header(std::uint32_t headerBytes, int width, int height, int bits, std::size_t rest,
                                 std::uint32_t compression = 0) {
  std::vector<std::uint8_t> dib(headerBytes + rest, 0);
  Put32(dib, 0, headerBytes);
  Put32(dib, 4, static_cast<std::uint32_t>(width));
  Put32(dib, 8, static_cast<std::uint32_t>(height));
  dib[12] = 1;
  dib[14] = static_cast<std::uint8_t>(bits);
  Put32(dib, 16, compression);
  return dib;
}

TEST(PackedDib, ABitmapIsWrittenWithA40ByteHeaderAndItsRowsBottomUp) {
  Bitmap picture(3, 2);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) picture.SetPixel(x, y, Rgb(10 * x + 1, 100 + y, 200));
  const std::vector<std::uint8_t> dib = PackedDib(picture);
  ASSERT_EQ(dib.size(), 40u + 3 * 2 * 4);
  EXPECT_EQ(Le32(dib, 0), 40u);
  EXPECT_EQ(Le32(dib, 4), 3u);
  EXPECT_EQ(Le32(dib, 8), 2u);
  EXPECT_EQ(dib[12], 1);   // planes
  EXPECT_EQ(dib[14], 32);  // bits a pixel
  EXPECT_EQ(Le32(dib, 16), 0u);
  EXPECT_EQ(Le32(dib, 20), 24u);
  // The first stored row is the bottom one: blue, green, red, unused.
  EXPECT_EQ((std::vector<std::uint8_t>(dib.begin() + 40, dib.begin() + 48)),
            (std::vector<std::uint8_t>{200, 101, 1, 0, 200, 101, 11, 0}));
  EXPECT_EQ(BitmapFromPackedDib(dib), picture);
  EXPECT_TRUE(PackedDib(Bitmap()).empty());
}

TEST(PackedDib, Uncompressed24And32BitPicturesReadBackWhateverTheirRowOrderAndHeaderSize) {
  // 24 bits, 3 pixels a row padded from 9 to 12 bytes, stored top-down.
  std::vector<std::uint8_t> rgb = Header(40, 3, -2, 24, 24);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) {
      std::uint8_t* p = &rgb[40 + y * 12 + x * 3];
      p[0] = static_cast<std::uint8_t>(x);  // blue
      p[1] = static_cast<std::uint8_t>(y);  // green
      p[2] = 50;                            // red
    }
  Bitmap top = BitmapFromPackedDib(rgb);
  ASSERT_EQ(top.GetSize(), (platform::Size{3, 2}));
  EXPECT_EQ(top.Pixel(2, 0), Rgb(50, 0, 2));
  EXPECT_EQ(top.Pixel(1, 1), Rgb(50, 1, 1));

  // 32 bits behind a 124-byte header, bottom-up; the fourth byte is ignored.
  std::vector<std::uint8_t> big = Header(124, 1, 2, 32, 8);
  big[124] = 7;
  big[127] = 0xFF;  // bottom pixel
  big[130] = 9;     // top pixel
  Bitmap read = BitmapFromPackedDib(big);
  ASSERT_EQ(read.GetSize(), (platform::Size{1, 2}));
  EXPECT_EQ(read.Pixel(0, 0), Rgb(9, 0, 0));
  EXPECT_EQ(read.Pixel(0, 1), Rgb(0, 0, 7));
}

TEST(PackedDib, TheLayoutFollowsTheHeaderAndRefusesWhatCannotBeABitmap) {
  auto eight = ReadPackedDibLayout(Header(40, 5, 3, 8, 1024 + 24));
  ASSERT_TRUE(eight.has_value());
  EXPECT_EQ(eight->colourTableEntries, 256u);
  EXPECT_EQ(eight->pixelOffset, 40u + 1024u);
  EXPECT_EQ(eight->rowBytes, 8u);
  EXPECT_EQ(eight->imageBytes, 24u) << "worked out where the header says 0";
  auto compressed = ReadPackedDibLayout(Header(40, 5, 3, 32, 0, 3));
  ASSERT_TRUE(compressed.has_value());
  EXPECT_EQ(compressed->imageBytes, 0u) << "taken as it stands";

  std::vector<std::uint8_t> longHeader = Header(40, 2, 2, 32, 16);
  Put32(longHeader, 0, 200);
  struct Case {
    const char* what;
    std::vector<std::uint8_t> dib;
  } refused[] = {
      {"shorter than a header", std::vector<std::uint8_t>(39, 0)},
      {"a 12-byte core header", Header(12, 2, 2, 32, 40)},
      {"a header longer than the data", longHeader},
      {"no width", Header(40, 0, 2, 32, 16)},
      {"no height", Header(40, 2, 0, 32, 16)},
      {"3 bits a pixel", Header(40, 2, 2, 3, 16)},
      {"the colour table cut short", Header(40, 2, 2, 4, 60)},
  };
  for (const Case& c : refused) {
    EXPECT_FALSE(ReadPackedDibLayout(c.dib).has_value()) << c.what;
    EXPECT_TRUE(BitmapFromPackedDib(c.dib).Empty()) << c.what;
    EXPECT_TRUE(BmpFile(c.dib).empty()) << c.what;
  }
  // Readable layouts whose pixels are not read.
  EXPECT_TRUE(BitmapFromPackedDib(Header(40, 2, 2, 8, 1024 + 8)).Empty()) << "palette pictures";
  EXPECT_TRUE(BitmapFromPackedDib(Header(40, 2, 2, 32, 16, 3)).Empty()) << "compressed";
  EXPECT_TRUE(BitmapFromPackedDib(Header(40, 2, 2, 32, 15)).Empty()) << "the last row cut short";
}

TEST(PackedDib, ABmpFileIsTheDibBehindAFileHeader) {
  const std::vector<std::uint8_t> frame = PackedDib(Bitmap(800, 480, Rgb(1, 2, 3)));
  const std::vector<std::uint8_t> file = BmpFile(frame);
  ASSERT_EQ(file.size(), 1'536'054u);
  EXPECT_EQ(file[0], 'B');
  EXPECT_EQ(file[1], 'M');
  EXPECT_EQ(Le32(file, 2), 1'536'054u);
  EXPECT_EQ(Le32(file, 6), 0u);  // reserved
  EXPECT_EQ(Le32(file, 10), 54u);
  EXPECT_TRUE(std::equal(frame.begin(), frame.end(), file.begin() + 14));

  // A palette picture: the colour table lies before the pixels.
  std::vector<std::uint8_t> eight = Header(40, 4, 2, 8, 1024 + 8);
  EXPECT_EQ(Le32(BmpFile(eight), 10), 14u + 40u + 1024u);
  eight.pop_back();
  EXPECT_TRUE(BmpFile(eight).empty()) << "the image bytes cut short";

  // An uncompressed picture's header that gives too small an image size: the
  // file still holds every row, or there is none.
  std::vector<std::uint8_t> small = Header(40, 3, 2, 24, 24);
  Put32(small, 20, 3);
  EXPECT_EQ(BmpFile(small).size(), 14u + 40u + 24u);
  small.pop_back();
  EXPECT_TRUE(BmpFile(small).empty());
}

}  // namespace
