#pragma once

#include <gst/gst.h>
#include <gst/video/video.h>

#include <cstdint>
#include <memory>

#include "platform/geometry.h"
#include "platform/raster/bitmap.h"

namespace platform::gtk {

// One picture as the appsink gave it: BGRx, already scaled to the size it is
// shown at, kept mapped for reading so that it goes into a window without a
// copy in between. It also keeps the decoded picture it was made from, at the
// clip's own size, for a grab of the picture on screen.
class VideoPicture {
 public:
  // Takes over both samples (`decoded` may be null, `decodedSize` is its
  // picture size); null when `shown` holds no readable BGRx picture.
  static std::shared_ptr<const VideoPicture> FromSamples(GstSample* shown, GstSample* decoded, Size decodedSize);
  ~VideoPicture();
  VideoPicture(const VideoPicture&) = delete;
  VideoPicture& operator=(const VideoPicture&) = delete;

  int Width() const { return GST_VIDEO_FRAME_WIDTH(&frame_); }
  int Height() const { return GST_VIDEO_FRAME_HEIGHT(&frame_); }
  Size GetSize() const { return {Width(), Height()}; }
  // The clip's own picture size.
  Size NativeSize() const { return nativeSize_; }

  // From `from` of the picture to `to` of the target, clipped to both: a plain
  // copy at the same size, nearest-neighbour otherwise. The target's unused
  // fourth bytes stay 0, as bitmaps keep them.
  void DrawInto(Bitmap& target, Rect to, Rect from) const;
  // The picture at the clip's own size, as a bitmap of its own.
  Bitmap NativeBitmap() const;

 private:
  VideoPicture() = default;
  const std::uint32_t* Row(int y) const;
  Bitmap ShownBitmap() const;

  GstVideoFrame frame_{};
  GstSample* decoded_ = nullptr;
  Size nativeSize_{};
};

}  // namespace platform::gtk
