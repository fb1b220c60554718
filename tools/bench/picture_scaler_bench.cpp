// A decoded picture drawn into the panel's video area (601 x 350), as the
// user-interface thread draws each picture of a clip: 800 x 480 goes through
// the one-pass scaler, with its vector code and with its plain code, and
// 1280 x 720, shrunk below half size, through GStreamer's converters.
#include <benchmark/benchmark.h>
#include <gst/gst.h>
#include <gst/video/video.h>

#include <cstdint>
#include <memory>

#include "platform/gtk/picture_scaler.h"
#include "platform/gtk/planar_yuv_scaler.h"
#include "platform/gtk/video_picture.h"

namespace {

using platform::Bitmap;
using platform::Rect;
using platform::gtk::PictureScaler;
using platform::gtk::PlanarYuvScaler;
using platform::gtk::VideoPicture;

// The area inside the 620 x 370 target bitmaps runs from x 9 to 610 and from y 10 to 360. Both
// picture sizes are shrunk to fit it.
constexpr Rect kVideoArea{9, 10, 601, 350};

// An I420 picture as a JPEG decoder gives it, with detail in every plane.
std::shared_ptr<const VideoPicture> Picture(int width, int height) {
  // gst_init may be called again after the first time, so each benchmark's picture calls it before
  // any other GStreamer call.
  gst_init(nullptr, nullptr);
  GstVideoInfo info;
  gst_video_info_set_format(&info, GST_VIDEO_FORMAT_I420, width, height);
  info.colorimetry.range = GST_VIDEO_COLOR_RANGE_0_255;
  info.chroma_site = GST_VIDEO_CHROMA_SITE_JPEG;
  GstBuffer* buffer = gst_buffer_new_allocate(nullptr, GST_VIDEO_INFO_SIZE(&info), nullptr);
  GstVideoFrame frame;
  gst_video_frame_map(&frame, &info, buffer, GST_MAP_WRITE);
  // Each plane gets a diagonal ramp shifted by 50 per plane and wrapping at 256. At x 10, y 2 of
  // the second plane the byte is 70 + 6 + 50 = 126, so no plane is flat.
  for (int plane = 0; plane < 3; ++plane) {
    auto* data = static_cast<std::uint8_t*>(GST_VIDEO_FRAME_PLANE_DATA(&frame, plane));
    const int stride = GST_VIDEO_FRAME_PLANE_STRIDE(&frame, plane);
    for (int y = 0; y < GST_VIDEO_FRAME_COMP_HEIGHT(&frame, plane); ++y)
      for (int x = 0; x < GST_VIDEO_FRAME_COMP_WIDTH(&frame, plane); ++x)
        data[y * stride + x] = static_cast<std::uint8_t>(x * 7 + y * 3 + plane * 50);
  }
  gst_video_frame_unmap(&frame);
  // gst_sample_new holds its own reference to the buffer, so this function's reference is released
  // next.
  GstSample* sample = gst_sample_new(buffer, nullptr, nullptr, nullptr);
  gst_buffer_unref(buffer);
  return VideoPicture::FromSample(sample, info);
}

void DrawThroughPictureScaler(benchmark::State& state, int width, int height) {
  const auto picture = Picture(width, height);
  // The target and scaler are made once, outside the timed loop, so each iteration measures only
  // the draw.
  Bitmap target(620, 370);
  PictureScaler scaler;
  for (auto _ : state) {
    // The source rectangle is the whole picture, drawn into kVideoArea of the same target on every
    // iteration.
    scaler.Draw(*picture, target, kVideoArea, {0, 0, width, height});
    // Reading the first row keeps the compiler from discarding the draw as unused.
    benchmark::DoNotOptimize(target.Row(0));
  }
}

void BM_PictureScaler_800x480(benchmark::State& state) { DrawThroughPictureScaler(state, 800, 480); }
void BM_PictureScaler_1280x720(benchmark::State& state) { DrawThroughPictureScaler(state, 1280, 720); }

// Builds the one-pass scaler directly with Instructions::Plain, so this row sits beside
// BM_PictureScaler_800x480 on the same picture and area.
void BM_PlanarYuvScaler_800x480_Plain(benchmark::State& state) {
  const auto picture = Picture(800, 480);
  const GstVideoFrame& frame = picture->Frame();
  platform::gtk::PlanarYuvPicture planes;
  for (int plane = 0; plane < 3; ++plane) {
    // The planes point straight into the picture's mapped frame, so no copy is made per iteration.
    // picture must outlive the loop, which it does as a local.
    planes.planes[plane] = static_cast<const std::uint8_t*>(GST_VIDEO_FRAME_PLANE_DATA(&frame, plane));
    planes.strides[plane] = GST_VIDEO_FRAME_PLANE_STRIDE(&frame, plane);
  }
  platform::gtk::PlanarYuvFormat format;
  // Matches the full range the picture was given above.
  format.fullRange = true;
  PlanarYuvScaler scaler(format, kVideoArea, {0, 0, 800, 480}, PlanarYuvScaler::Instructions::Plain);
  Bitmap target(620, 370);
  for (auto _ : state) {
    scaler.Draw(planes, target);
    benchmark::DoNotOptimize(target.Row(0));
  }
}

}  // namespace

// Registered in this order so the two 800 x 480 rows print together, followed by the 1280 x 720
// one.
BENCHMARK(BM_PictureScaler_800x480)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlanarYuvScaler_800x480_Plain)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PictureScaler_1280x720)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
