#pragma once

#include <gst/video/video.h>

#include <optional>

#include "platform/geometry.h"
#include "platform/gtk/planar_yuv_scaler.h"
#include "platform/gtk/video_picture.h"
#include "platform/raster/bitmap.h"

namespace platform::gtk {

// Draws decoded pictures into bitmaps: the part `from` of a picture (in its own
// pixels) goes scaled with a bilinear filter into `to` of the bitmap, converted
// on the way to the bitmap's layout (BGRx, the fourth byte 0), both clipped to
// what the picture and the bitmap hold. Planar 8-bit YUV pictures, what the
// decoders of the camera's clips give, shrunk to no less than half size or
// enlarged, go through PlanarYuvScaler in one pass where the machine has its
// vector instructions. Others go through
// GStreamer's converters: the picture is scaled first, in its own format, so
// that only the pixels shown are converted, and the conversion writes straight
// into the bitmap. What either needs is kept while the picture's description,
// the bitmap's size and the rectangles stay, as they do from one picture of a
// clip to the next.
class PictureScaler {
 public:
  PictureScaler() = default;
  ~PictureScaler();
  PictureScaler(const PictureScaler&) = delete;
  PictureScaler& operator=(const PictureScaler&) = delete;

  void Draw(const VideoPicture& picture, Bitmap& target, Rect to, Rect from);

 private:
  bool Prepare(const GstVideoInfo& in, const Bitmap& target, Rect to, Rect from);
  void Reset();

  bool prepared_ = false;
  GstVideoInfo in_{};
  Size targetSize_{};
  Rect to_{}, from_{};
  std::optional<PlanarYuvScaler> planar_;
  GstVideoInfo out_{};
  GstVideoInfo scaledInfo_{};
  GstBuffer* scaled_ = nullptr;           // the picture scaled, before its conversion
  GstVideoConverter* scale_ = nullptr;    // null when the sizes are the same
  GstVideoConverter* convert_ = nullptr;
};

}  // namespace platform::gtk
