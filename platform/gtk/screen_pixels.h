#pragma once

#include <cairo.h>
#include <gdk/gdk.h>

#include <cstdint>
#include <memory>

#include "platform/geometry.h"
#include "platform/gtk/shared_pixmap.h"
#include "platform/raster/bitmap.h"

namespace platform::gtk {

// A window's pixels in memory the X server reads as well (MIT-SHM): what is
// drawn there goes to the screen without being copied first. They are our own
// shared pixmap where the server offers one, or else Cairo's image surface,
// which Cairo puts in shared memory where it can.
class ScreenPixels final : public PixelMemory {
 public:
  // Null where the display offers no memory of the bitmap's layout.
  static std::shared_ptr<ScreenPixels> Make(Size size);
  ~ScreenPixels() override;
  ScreenPixels(const ScreenPixels&) = delete;
  ScreenPixels& operator=(const ScreenPixels&) = delete;

  std::uint32_t* Pixels() override;
  // The pixels as a Cairo surface, to paint from once the program's drawing
  // has been told to Cairo. The caller destroys it.
  cairo_surface_t* SurfaceToPaint();
  // The shared pixmap the pixels are, if they are one.
  const SharedPixmap* Pixmap() const { return pixmap_.get(); }

 private:
  explicit ScreenPixels(std::unique_ptr<SharedPixmap> pixmap) : pixmap_(std::move(pixmap)) {}
  explicit ScreenPixels(cairo_surface_t* image) : image_(image) {}
  std::unique_ptr<SharedPixmap> pixmap_;
  cairo_surface_t* image_ = nullptr;
};

// The window's backing bitmap, in screen pixels where the display offers them.
Bitmap NewScreenBitmap(Size size);

// The Cairo surface that shows `bitmap` (for reading only): its own screen
// pixels, or a surface over its memory. The caller destroys it.
cairo_surface_t* SurfaceShowing(const Bitmap& bitmap);

}  // namespace platform::gtk
