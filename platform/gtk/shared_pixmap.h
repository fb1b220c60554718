#pragma once

#include <cairo.h>
#include <gdk/gdk.h>

#include <cstdint>
#include <memory>

#include "platform/geometry.h"

namespace platform::gtk {

// Pixels in memory shared with the X server (MIT-SHM), which holds them as a
// pixmap of the screen's depth: the program writes them in place, and a copy
// to a window is a request of a few bytes that the server carries out.
class SharedPixmap {
 public:
  // Null where the server cannot share a pixmap with the program (another
  // machine's display, no MIT-SHM, no pixmaps in it) or the screen's pixels
  // are not 32-bit BGRx.
  static std::unique_ptr<SharedPixmap> Make(GdkDisplay* display, Size size);
  ~SharedPixmap();
  SharedPixmap(const SharedPixmap&) = delete;
  SharedPixmap& operator=(const SharedPixmap&) = delete;

  // Rows packed, B, G, R, x each.
  std::uint32_t* Pixels() const { return pixels_; }
  // The pixmap as a Cairo surface, to paint from now; the pixmap keeps it.
  cairo_surface_t* Surface() const;
  // Whether `window` is an X window that takes the pixmap's pixels as they are.
  bool Fits(GdkWindow* window) const;
  // Copies the pixmap's `area` to the same size at `to` in a window it fits.
  void CopyTo(GdkWindow* window, Rect area, Point to) const;

 private:
  struct X;
  explicit SharedPixmap(std::unique_ptr<X> x);
  std::unique_ptr<X> x_;
  std::uint32_t* pixels_ = nullptr;
  cairo_surface_t* surface_ = nullptr;
};

}  // namespace platform::gtk
