#pragma once

#include <gst/gst.h>
#include <gst/video/video.h>

#include <memory>
#include <optional>

#include "platform/geometry.h"
#include "platform/raster/bitmap.h"

namespace platform::gtk {

// One decoded picture as the appsink gave it, at the clip's own size and in the
// decoder's own format, kept mapped for reading: it is scaled and converted
// straight into the window it is shown in (PictureScaler), and it is the
// picture a grab takes.
class VideoPicture {
 public:
  // Takes over the sample, whose caps `info` describes (none when they describe
  // no picture); null when it holds no readable picture.
  static std::shared_ptr<const VideoPicture> FromSample(GstSample* sample, const std::optional<GstVideoInfo>& info);
  ~VideoPicture();
  VideoPicture(const VideoPicture&) = delete;
  VideoPicture& operator=(const VideoPicture&) = delete;

  // The clip's own picture size.
  Size NativeSize() const { return {GST_VIDEO_FRAME_WIDTH(&frame_), GST_VIDEO_FRAME_HEIGHT(&frame_)}; }
  const GstVideoFrame& Frame() const { return frame_; }

  // The picture at the clip's own size, as a bitmap of its own.
  Bitmap NativeBitmap() const;

 private:
  VideoPicture() = default;

  GstVideoFrame frame_{};
};

}  // namespace platform::gtk
