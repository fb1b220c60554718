#pragma once

#include <cairo.h>

#include <cstdint>
#include <memory>

#include "platform/geometry.h"
#include "platform/raster/bitmap.h"

namespace platform::gtk {

// A window's pixels in memory the X server reads as well (MIT-SHM, through
// Cairo): what is drawn there goes to the screen without being copied first.
class ScreenPixels final : public PixelMemory {
 public:
  // Null where the display offers no image surface of the bitmap's layout.
  static std::shared_ptr<ScreenPixels> Make(Size size);
  ~ScreenPixels() override;
  ScreenPixels(const ScreenPixels&) = delete;
  ScreenPixels& operator=(const ScreenPixels&) = delete;

  std::uint32_t* Pixels() override;
  // The pixels as a Cairo image surface, to paint from once the program's
  // drawing has been told to Cairo.
  cairo_surface_t* SurfaceToPaint();

 private:
  explicit ScreenPixels(cairo_surface_t* surface) : surface_(surface) {}
  cairo_surface_t* surface_;
};

// The window's backing bitmap, in screen pixels where the display offers them.
Bitmap NewScreenBitmap(Size size);

// The Cairo surface that shows `bitmap` (for reading only): its own screen
// pixels, or a surface over its memory. The caller destroys it.
cairo_surface_t* SurfaceShowing(const Bitmap& bitmap);

}  // namespace platform::gtk
