// Decoded pictures drawn into bitmaps: scaled into the destination, converted to
// BGRx with the fourth byte 0, clipped to the picture and to the bitmap, and
// nothing written outside what the picture covers.

#include <gst/gst.h>
#include <gst/video/video.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "platform/gtk/picture_scaler.h"
#include "platform/gtk/video_picture.h"

namespace {

using platform::Bitmap;
using platform::Rect;
using platform::gtk::PictureScaler;
using platform::gtk::VideoPicture;

constexpr std::uint32_t kSentinel = 0x00123456;
constexpr std::uint32_t kQuadrants[2][2] = {{0x00FF0000, 0x0000FF00}, {0x000000FF, 0x00FFFFFF}};

// A 64 x 48 picture in I420, as a decoder gives it: four quadrants of red,
// green, blue and white.
std::shared_ptr<const VideoPicture> QuadrantPicture() {
  gst_init(nullptr, nullptr);
  GstVideoInfo bgrx, i420;
  gst_video_info_set_format(&bgrx, GST_VIDEO_FORMAT_BGRx, 64, 48);
  gst_video_info_set_format(&i420, GST_VIDEO_FORMAT_I420, 64, 48);
  GstBuffer* drawn = gst_buffer_new_allocate(nullptr, GST_VIDEO_INFO_SIZE(&bgrx), nullptr);
  GstBuffer* decoded = gst_buffer_new_allocate(nullptr, GST_VIDEO_INFO_SIZE(&i420), nullptr);
  GstVideoFrame in, out;
  EXPECT_TRUE(gst_video_frame_map(&in, &bgrx, drawn, GST_MAP_WRITE));
  EXPECT_TRUE(gst_video_frame_map(&out, &i420, decoded, GST_MAP_WRITE));
  for (int y = 0; y < 48; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(GST_VIDEO_FRAME_PLANE_DATA(&in, 0)) +
                                                 y * GST_VIDEO_FRAME_PLANE_STRIDE(&in, 0));
    for (int x = 0; x < 64; ++x) row[x] = kQuadrants[y / 24][x / 32];
  }
  GstVideoConverter* converter = gst_video_converter_new(&bgrx, &i420, nullptr);
  gst_video_converter_frame(converter, &in, &out);
  gst_video_converter_free(converter);
  gst_video_frame_unmap(&in);
  gst_video_frame_unmap(&out);
  gst_buffer_unref(drawn);
  GstSample* sample = gst_sample_new(decoded, nullptr, nullptr, nullptr);
  gst_buffer_unref(decoded);
  return VideoPicture::FromSample(sample, i420);
}

// Near enough after a colour's trip through YUV and the filter.
bool Near(std::uint32_t pixel, std::uint32_t colour) {
  if ((pixel >> 24) != 0) return false;
  for (int shift : {0, 8, 16}) {
    const int a = (pixel >> shift) & 0xFF, b = (colour >> shift) & 0xFF;
    if (a - b > 12 || b - a > 12) return false;
  }
  return true;
}

Bitmap Target() { return Bitmap(40, 30, kSentinel); }

int Untouched(const Bitmap& bitmap) {
  int count = 0;
  for (int y = 0; y < bitmap.Height(); ++y)
    for (int x = 0; x < bitmap.Width(); ++x) count += bitmap.Row(y)[x] == kSentinel;
  return count;
}

TEST(PictureScaler, TheWholePictureIsScaledIntoItsDestinationOnly) {
  auto picture = QuadrantPicture();
  ASSERT_TRUE(picture);
  Bitmap target = Target();
  PictureScaler scaler;
  scaler.Draw(*picture, target, {4, 2, 32, 24}, {0, 0, 64, 48});
  EXPECT_TRUE(Near(target.Row(8)[12], kQuadrants[0][0]));
  EXPECT_TRUE(Near(target.Row(8)[28], kQuadrants[0][1]));
  EXPECT_TRUE(Near(target.Row(20)[12], kQuadrants[1][0]));
  EXPECT_TRUE(Near(target.Row(20)[28], kQuadrants[1][1]));
  EXPECT_EQ(Untouched(target), 40 * 30 - 32 * 24);
  EXPECT_EQ(target.Row(1)[4], kSentinel);
  EXPECT_EQ(target.Row(26)[35], kSentinel);

  // The same again, from the converters kept, and at the picture's own size.
  scaler.Draw(*picture, target, {4, 2, 32, 24}, {0, 0, 64, 48});
  EXPECT_TRUE(Near(target.Row(20)[28], kQuadrants[1][1]));
  const Bitmap native = picture->NativeBitmap();
  ASSERT_EQ(native.Width(), 64);
  ASSERT_EQ(native.Height(), 48);
  EXPECT_TRUE(Near(native.Row(10)[10], kQuadrants[0][0]));
  EXPECT_TRUE(Near(native.Row(40)[50], kQuadrants[1][1]));
}

TEST(PictureScaler, WhatLiesOutsideThePictureOrTheBitmapIsLeftOut) {
  auto picture = QuadrantPicture();
  ASSERT_TRUE(picture);
  struct Case {
    const char* what;
    Rect to, from;
    Rect drawn;                 // what of the target is written
    std::uint32_t colour;       // in the middle of it
  };
  const Case cases[] = {
      // Half of the destination above and left of the bitmap: its white quarter shows.
      {"destination partly outside", {-20, -15, 40, 30}, {0, 0, 64, 48}, {0, 0, 20, 15}, kQuadrants[1][1]},
      // The source's right and lower halves lie outside the picture.
      {"source partly outside", {0, 0, 40, 30}, {32, 24, 64, 48}, {0, 0, 20, 15}, kQuadrants[1][1]},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Bitmap target = Target();
    PictureScaler().Draw(*picture, target, c.to, c.from);
    EXPECT_EQ(Untouched(target), 40 * 30 - c.drawn.width * c.drawn.height);
    EXPECT_TRUE(Near(target.Row(c.drawn.y + c.drawn.height / 2)[c.drawn.x + c.drawn.width / 2], c.colour));
  }
  Bitmap target = Target();
  PictureScaler().Draw(*picture, target, {50, 50, 10, 10}, {0, 0, 64, 48});
  PictureScaler().Draw(*picture, target, {0, 0, 10, 10}, {100, 0, 10, 10});
  EXPECT_EQ(Untouched(target), 40 * 30);
}

}  // namespace
