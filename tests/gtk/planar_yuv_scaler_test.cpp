// Planar YUV pictures scaled and converted in one pass: the vector code gives
// the plain code's pixels to the bit, colours come out as the picture's matrix
// and range say (clamped, never wrapped), both agree with GStreamer's
// converter, and nothing outside the planes is read.

#include <gst/gst.h>
#include <gst/video/video.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

#include "platform/gtk/planar_yuv_scaler.h"

namespace {

using platform::Bitmap;
using platform::Rect;
using platform::Size;
using platform::gtk::PlanarYuvFormat;
using platform::gtk::PlanarYuvPicture;
using platform::gtk::PlanarYuvScaler;

// A picture whose planes are exactly as large as they must be, so that a read
// past one is a sanitizer's report.
struct Planes {
  // Chroma sizes round up, so a 101 x 77 picture with shifts 1 and 1 gets 51 x 39 chroma planes,
  // while a shift of 0 keeps the luma size. Each plane holds exactly width times height bytes with
  // no padding.
  Planes(Size size, const PlanarYuvFormat& format) : size(size) {
    const int chromaWidth = (size.width + (1 << format.chromaShiftX) - 1) >> format.chromaShiftX;
    const int chromaHeight = (size.height + (1 << format.chromaShiftY) - 1) >> format.chromaShiftY;
    const Size sizes[] = {size, {chromaWidth, chromaHeight}, {chromaWidth, chromaHeight}};
    for (int i = 0; i < 3; ++i) {
      planeSizes[i] = sizes[i];
      bytes[i].resize(static_cast<std::size_t>(sizes[i].width) * sizes[i].height);
    }
  }
  // `value` is called once for every byte of all three planes with the plane index (0 luma, 1 U, 2
  // V) and the position within that plane, not within the picture.
  template <typename Value>
  void Fill(Value value) {
    for (int i = 0; i < 3; ++i)
      for (int y = 0; y < planeSizes[i].height; ++y)
        for (int x = 0; x < planeSizes[i].width; ++x)
          bytes[i][static_cast<std::size_t>(y) * planeSizes[i].width + x] = static_cast<std::uint8_t>(value(i, x, y));
  }
  // The picture points into this object's vectors, so it is only usable while the Planes lives and
  // is not refilled. The strides equal the plane widths.
  PlanarYuvPicture Picture() const {
    PlanarYuvPicture picture;
    for (int i = 0; i < 3; ++i) {
      picture.planes[i] = bytes[i].data();
      picture.strides[i] = planeSizes[i].width;
    }
    return picture;
  }
  Size size;
  Size planeSizes[3];
  std::vector<std::uint8_t> bytes[3];
};

// The bitmap starts filled with 0x00123456 so that tests can count the pixels the scaler left
// alone. A new scaler is built for every call.
Bitmap Draw(const Planes& planes, const PlanarYuvFormat& format, Size target, Rect to, Rect from,
            PlanarYuvScaler::Instructions instructions) {
  Bitmap bitmap(target.width, target.height, 0x00123456);
  PlanarYuvScaler(format, to, from, instructions).Draw(planes.Picture(), bitmap);
  return bitmap;
}

// One `cosited` flag serves both axes. The defaults 0.299 and 0.114 are the BT.601 Kr and Kb.
PlanarYuvFormat Format(int shiftX, int shiftY, bool cosited, bool fullRange, double kr = 0.299, double kb = 0.114) {
  return {shiftX, shiftY, cosited, cosited, kr, kb, fullRange};
}

// The same planes are drawn once with Best and once with Plain, and the two bitmaps must agree in
// every pixel.
TEST(PlanarYuvScaler, VectorsGiveThePlainCodesPixels) {
  if (!PlanarYuvScaler::MachineHasVectors()) GTEST_SKIP() << "no AVX2 on this machine";
  struct Case {
    const char* what;
    PlanarYuvFormat format;
    Size picture, target;
    Rect to, from;
  };
  const Case cases[] = {
      {"the panel's video area", Format(1, 1, false, true), {800, 480}, {620, 370}, {9, 10, 601, 350}, {0, 0, 800, 480}},
      {"limited range, 4:2:2, cosited", Format(1, 0, true, false, 0.2126, 0.0722), {322, 181}, {300, 200},
       {3, 7, 251, 163}, {0, 0, 322, 181}},
      {"enlarged, 4:4:4", Format(0, 0, false, false), {37, 29}, {130, 90}, {1, 2, 127, 85}, {0, 0, 37, 29}},
      {"a part from odd columns, odd sizes", Format(1, 1, false, false), {101, 77}, {90, 90}, {0, 0, 67, 61},
       {13, 5, 83, 71}},
      {"at its own size", Format(1, 1, true, true), {64, 48}, {64, 48}, {0, 0, 64, 48}, {0, 0, 64, 48}},
  };
  // A fixed seed makes the random planes the same in every run. The single generator runs on
  // across the cases, so each case gets different bytes.
  std::mt19937 random(7);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Planes planes(c.picture, c.format);
    planes.Fill([&random](int, int, int) { return random() & 0xFF; });
    const Bitmap vectors = Draw(planes, c.format, c.target, c.to, c.from, PlanarYuvScaler::Instructions::Best);
    const Bitmap plain = Draw(planes, c.format, c.target, c.to, c.from, PlanarYuvScaler::Instructions::Plain);
    int differing = 0, written = 0;
    for (int y = 0; y < c.target.height; ++y)
      for (int x = 0; x < c.target.width; ++x) {
        differing += vectors.Pixel(x, y) != plain.Pixel(x, y);
        // Any written pixel that happens to equal the fill goes uncounted, which the tolerance of
        // 2 below allows for.
        written += plain.Pixel(x, y) != 0x00123456;
      }
    EXPECT_EQ(differing, 0);
    // Every pixel of `to` written and no other (a random pixel may match the fill, hardly one).
    EXPECT_NEAR(written, c.to.width * c.to.height, 2);
    // For "the panel's video area", `to.x` is 9, so pixel (8, 10) must keep the fill. When `to.x`
    // is 0 the column is -1, outside the bitmap, where Pixel is expected to give 0.
    EXPECT_EQ(plain.Pixel(c.to.x - 1, c.to.y), c.to.x > 0 ? 0x00123456u : 0u);
    // Right() is x plus width, the first column past `to`. Here 9 + 601 = 610, which lies inside
    // the 620-wide bitmap.
    EXPECT_EQ(plain.Pixel(c.to.Right(), c.to.Bottom() - 1), c.to.Right() < c.target.width ? 0x00123456u : 0u);
  }
}

TEST(PlanarYuvScaler, ColoursComeOutAsTheirMatrixAndRangeSayWithoutWrapping) {
  struct Case {
    const char* what;
    bool fullRange;
    int y, u, v;
    std::uint32_t colour;
    double kr = 0.299, kb = 0.114;
  };
  // In the limited range Y runs from 16 for black to 235 for white, and the cases beyond it must
  // clamp rather than wrap. In "bright, chroma high", U and V are 255, so G is about 255 - 127 ×
  // (0.344 + 0.714) ≈ 121, which is 0x79. R and B go past 255 and clamp.
  const Case cases[] = {
      {"limited black", false, 16, 128, 128, 0x000000},
      {"limited white", false, 235, 128, 128, 0xFFFFFF},
      {"below limited black", false, 0, 128, 128, 0x000000},
      {"above limited white", false, 255, 128, 128, 0xFFFFFF},
      {"full black", true, 0, 128, 128, 0x000000},
      {"full white", true, 255, 128, 128, 0xFFFFFF},
      {"full mid grey", true, 128, 128, 128, 0x808080},
      // Chroma at both ends with bright and dark luma: out of gamut, clamped.
      {"bright, chroma high", true, 255, 255, 255, 0xFF79FF},
      {"dark, chroma low", true, 0, 0, 0, 0x008700},
      {"full red", true, 76, 85, 255, 0xFF0000},
      {"full blue", true, 29, 255, 107, 0x0000FF},
      // What an H.264 camera gives: BT.709 in the limited range.
      {"BT.709 limited white", false, 235, 128, 128, 0xFFFFFF, 0.2126, 0.0722},
      {"BT.709 limited grey", false, 100, 128, 128, 0x626262, 0.2126, 0.0722},
      {"BT.709 limited red", false, 63, 102, 240, 0xFF0000, 0.2126, 0.0722},
      {"BT.709 limited green", false, 173, 42, 26, 0x00FF00, 0.2126, 0.0722},
  };
  // The planes are uniform, so whatever the filter weighs, the middle pixel (15, 10) of the 1.5x
  // enlargement must be the plain colour. Each case is checked with both instruction sets.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const PlanarYuvFormat format = Format(1, 1, false, c.fullRange, c.kr, c.kb);
    Planes planes({20, 10}, format);
    planes.Fill([&c](int plane, int, int) { return plane == 0 ? c.y : plane == 1 ? c.u : c.v; });
    for (auto instructions : {PlanarYuvScaler::Instructions::Best, PlanarYuvScaler::Instructions::Plain}) {
      const Bitmap bitmap = Draw(planes, format, {30, 20}, {0, 0, 30, 20}, {0, 0, 20, 10}, instructions);
      const std::uint32_t pixel = bitmap.Pixel(15, 10);
      EXPECT_EQ(pixel >> 24, 0u);
      for (int shift : {0, 8, 16})
        EXPECT_NEAR(static_cast<int>((pixel >> shift) & 0xFF), static_cast<int>((c.colour >> shift) & 0xFF), 2)
            << std::hex << pixel;
    }
  }
}

// GStreamer's own converter, scaling with the same filter, on smooth pictures
// (where a filter's small differences of phase do not show). Full range only:
// GStreamer's fast limited-range conversion falls a little short (235 gives
// 253), which the table of colours above covers instead.
TEST(PlanarYuvScaler, AgreesWithGStreamersConverter) {
  gst_init(nullptr, nullptr);
  struct Case {
    const char* what;
    GstVideoFormat format;
    GstVideoColorRange range;
    GstVideoColorMatrix matrix;
    GstVideoChromaSite site;
    int shiftX, shiftY;
  };
  const Case cases[] = {
      {"JPEG-like I420", GST_VIDEO_FORMAT_I420, GST_VIDEO_COLOR_RANGE_0_255, GST_VIDEO_COLOR_MATRIX_BT601,
       GST_VIDEO_CHROMA_SITE_JPEG, 1, 1},
      {"cosited I420", GST_VIDEO_FORMAT_I420, GST_VIDEO_COLOR_RANGE_0_255, GST_VIDEO_COLOR_MATRIX_BT709,
       GST_VIDEO_CHROMA_SITE_MPEG2, 1, 1},
      {"4:2:2", GST_VIDEO_FORMAT_Y42B, GST_VIDEO_COLOR_RANGE_0_255, GST_VIDEO_COLOR_MATRIX_BT601,
       GST_VIDEO_CHROMA_SITE_JPEG, 1, 0},
  };
  // Both sides are even, so each chroma plane covers the picture exactly with no rounded-up column
  // or row.
  const int width = 320, height = 192;
  // The odd destination width 241 sits inside the 250 x 150 output with margins on every side.
  const Rect to{4, 3, 241, 140};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GstVideoInfo in, out;
    gst_video_info_set_format(&in, c.format, width, height);
    // The colorimetry and chroma site are set after gst_video_info_set_format, because that call
    // fills in its own defaults.
    in.colorimetry.range = c.range;
    in.colorimetry.matrix = c.matrix;
    in.chroma_site = c.site;
    gst_video_info_set_format(&out, GST_VIDEO_FORMAT_BGRx, 250, 150);
    GstBuffer* source = gst_buffer_new_allocate(nullptr, GST_VIDEO_INFO_SIZE(&in), nullptr);
    GstBuffer* converted = gst_buffer_new_allocate(nullptr, GST_VIDEO_INFO_SIZE(&out), nullptr);
    GstVideoFrame inFrame, outFrame;
    ASSERT_TRUE(gst_video_frame_map(&inFrame, &in, source, GST_MAP_READWRITE));
    ASSERT_TRUE(gst_video_frame_map(&outFrame, &out, converted, GST_MAP_READWRITE));

    // Our format is derived from the same GStreamer description, so both sides read the same
    // matrix, range and siting.
    PlanarYuvFormat format;
    ASSERT_TRUE(gst_video_color_matrix_get_Kr_Kb(c.matrix, &format.kr, &format.kb));
    format.fullRange = c.range == GST_VIDEO_COLOR_RANGE_0_255;
    format.chromaShiftX = c.shiftX;
    format.chromaShiftY = c.shiftY;
    // GST_VIDEO_CHROMA_SITE_JPEG has neither cosited bit set, while MPEG2 has only the horizontal
    // one. That makes the "cosited I420" case cosited in x but not in y.
    format.chromaCositedX = (c.site & GST_VIDEO_CHROMA_SITE_H_COSITED) != 0;
    format.chromaCositedY = (c.site & GST_VIDEO_CHROMA_SITE_V_COSITED) != 0;
    Planes planes({width, height}, format);
    // Luma is a gentle ramp from 20 to at most 228. Chroma is a sine with a period of about 377
    // pixels, and U and V slant in opposite directions along y, so all values stay within 38..218.
    planes.Fill([&](int plane, int x, int y) {
      if (plane == 0) return 20 + (x * 200 / width + y * 10 / height);
      const int sign = plane == 1 ? 1 : -1;
      return 128 + static_cast<int>(90 * std::sin((x + sign * y) / 60.0));
    });
    // The planes are copied row by row because GStreamer's strides may be wider than our packed
    // rows.
    for (int plane = 0; plane < 3; ++plane)
      for (int y = 0; y < planes.planeSizes[plane].height; ++y)
        std::memcpy(static_cast<std::uint8_t*>(GST_VIDEO_FRAME_COMP_DATA(&inFrame, plane)) +
                        y * GST_VIDEO_FRAME_COMP_STRIDE(&inFrame, plane),
                    planes.bytes[plane].data() + static_cast<std::size_t>(y) * planes.planeSizes[plane].width,
                    static_cast<std::size_t>(planes.planeSizes[plane].width));

    // A linear resampler with 2 taps matches our filter. The DEST options place GStreamer's output
    // in the same rectangle `to`.
    GstVideoConverter* converter = gst_video_converter_new(
        &in, &out,
        gst_structure_new("GstVideoConverter", GST_VIDEO_CONVERTER_OPT_RESAMPLER_METHOD, GST_TYPE_VIDEO_RESAMPLER_METHOD,
                          GST_VIDEO_RESAMPLER_METHOD_LINEAR, GST_VIDEO_CONVERTER_OPT_RESAMPLER_TAPS, G_TYPE_UINT, 2u,
                          GST_VIDEO_CONVERTER_OPT_DEST_X, G_TYPE_INT, to.x, GST_VIDEO_CONVERTER_OPT_DEST_Y, G_TYPE_INT,
                          to.y, GST_VIDEO_CONVERTER_OPT_DEST_WIDTH, G_TYPE_INT, to.width,
                          GST_VIDEO_CONVERTER_OPT_DEST_HEIGHT, G_TYPE_INT, to.height, nullptr));
    ASSERT_NE(converter, nullptr);
    gst_video_converter_frame(converter, &inFrame, &outFrame);
    gst_video_converter_free(converter);

    // This draws the same planes into a bitmap of the same 250 x 150 size and the same
    // destination.
    const Bitmap ours = Draw(planes, format, {250, 150}, to, {0, 0, width, height}, PlanarYuvScaler::Instructions::Best);
    // Within the edges: at them the two keep to the picture in ways of their own.
    int largest = 0;
    // The comparison skips 8 pixels at every edge of `to` and covers the B, G and R bytes of each
    // remaining pixel.
    for (int y = to.y + 8; y < to.Bottom() - 8; ++y) {
      const auto* theirs = reinterpret_cast<const std::uint32_t*>(
          static_cast<const std::uint8_t*>(GST_VIDEO_FRAME_PLANE_DATA(&outFrame, 0)) +
          y * GST_VIDEO_FRAME_PLANE_STRIDE(&outFrame, 0));
      // `theirs` is indexed by the same x as our bitmap, because GStreamer wrote into the
      // full-width output row.
      for (int x = to.x + 8; x < to.Right() - 8; ++x)
        for (int shift : {0, 8, 16})
          largest = std::max(largest, std::abs(static_cast<int>((ours.Pixel(x, y) >> shift) & 0xFF) -
                                                static_cast<int>((theirs[x] >> shift) & 0xFF)));
    }
    EXPECT_LE(largest, 4);
    // The frames are unmapped before their buffers are released.
    gst_video_frame_unmap(&inFrame);
    gst_video_frame_unmap(&outFrame);
    gst_buffer_unref(source);
    gst_buffer_unref(converted);
  }
}

}  // namespace
