#pragma once

#include <functional>

#include "platform/geometry.h"
#include "platform/raster/bitmap.h"
#include "platform/window.h"

namespace platform {

// Where a media graph draws its pictures: the video window, and the source
// rectangle of the picture that goes to the destination rectangle of the window.
// An empty source is the whole picture, an empty destination the whole client area.
class VideoTarget {
 public:
  // Draws onto `target` the `from` part of the picture, scaled into `to`.
  using DrawPicture = std::function<void(Bitmap& target, Rect to, Rect from)>;

  void SetWindow(Window* window) { window_ = window != nullptr ? window->Handle() : 0; }
  void SetPosition(Rect source, Rect destination);

  // Draws a picture of `size` into the video window, which shows it; false when
  // there is no window (or it is gone).
  bool Draw(Size size, const DrawPicture& draw) const;

 private:
  WindowHandle window_ = 0;
  Rect source_{};
  Rect destination_{};
};

}  // namespace platform
