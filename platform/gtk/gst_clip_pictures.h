#pragma once

#include <optional>
#include <string>

#include "platform/clip_pictures.h"
#include "platform/geometry.h"

namespace platform::gtk {

// The picture `seconds` into the clip at `path`, decoded by whatever GStreamer
// finds for the file after an accurate seek, as BGRx at the clip's own size or
// scaled to `size`. Starts GStreamer when it is not running.
std::optional<ClipPicture> DecodeClipPicture(const std::string& path, double seconds, std::optional<Size> size,
                                             std::string& error);

}  // namespace platform::gtk
