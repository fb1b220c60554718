#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/raster/bitmap.h"

namespace platform {

// A picture of a clip, decoded without showing anything (no display is needed).
struct ClipPicture {
  Bitmap picture;            // at the clip's own size
  double clipSeconds = 0;    // the clip's length
};

class ClipPictureReader {
 public:
  virtual ~ClipPictureReader() = default;
  // The picture shown `seconds` into the clip at `path`: the frame whose time
  // span holds that moment. Nothing, with the reason in `error`, when the clip
  // cannot be decoded or ends before that moment.
  virtual std::optional<ClipPicture> PictureAt(const std::string& path, double seconds, std::string& error) = 0;
};

// The media framework's reader (defined by the desktop's media library).
std::unique_ptr<ClipPictureReader> CreateClipPictureReader();

}  // namespace platform
