#include "platform/gtk/video_picture.h"

#include "platform/gtk/picture_scaler.h"

namespace platform::gtk {

std::shared_ptr<const VideoPicture> VideoPicture::FromSample(GstSample* sample,
                                                            const std::optional<GstVideoInfo>& info) {
  if (sample == nullptr) return nullptr;
  std::shared_ptr<VideoPicture> picture(new VideoPicture());
  // The mapped frame holds its own reference to the buffer. The sample goes at
  // once: appsink reuses its sample objects and must find them unshared.
  GstBuffer* buffer = gst_sample_get_buffer(sample);
  GstVideoInfo description = info.value_or(GstVideoInfo{});
  const bool mapped = info && buffer != nullptr && GST_VIDEO_INFO_WIDTH(&description) > 0 &&
                      GST_VIDEO_INFO_HEIGHT(&description) > 0 &&
                      gst_video_frame_map(&picture->frame_, &description, buffer, GST_MAP_READ);
  gst_sample_unref(sample);
  return mapped ? picture : nullptr;
}

VideoPicture::~VideoPicture() {
  if (frame_.buffer != nullptr) gst_video_frame_unmap(&frame_);
}

Bitmap VideoPicture::NativeBitmap() const {
  const Size size = NativeSize();
  Bitmap bitmap(size.width, size.height);
  const Rect whole{0, 0, size.width, size.height};
  PictureScaler().Draw(*this, bitmap, whole, whole);
  return bitmap;
}

}  // namespace platform::gtk
