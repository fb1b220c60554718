/*
 * Decodes the picture of the clip at `path` nearest `seconds` through
 * platform::gtk::DecodeClipPicture and copies it into a ClipFrame that owns its bytes.
 */
#include "tools/card/clip_frames.h"

#include "platform/gtk/gst_clip_pictures.h"

namespace card {

std::optional<ClipFrame> ReadClipFrame(const std::string& path, double seconds, int width, int height,
                                       std::string* error) {
  std::string reason;
  const std::optional<platform::ClipPicture> decoded =
      platform::gtk::DecodeClipPicture(path, seconds, platform::Size{width, height}, reason);
  if (!decoded) {
    if (error) *error = reason;
    return std::nullopt;
  }
  ClipFrame frame;
  frame.width = decoded->picture.Width();
  frame.height = decoded->picture.Height();
  frame.stride = decoded->picture.Stride();
  // Copies stride × height bytes, row padding included, so the frame outlives `decoded`; stride
  // 3200 and height 480 give 1536000 bytes.
  frame.pixels.assign(decoded->picture.Bytes(), decoded->picture.Bytes() + frame.stride * frame.height);
  return frame;
}

}  // namespace card
