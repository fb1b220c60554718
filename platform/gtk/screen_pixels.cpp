#include "platform/gtk/screen_pixels.h"

#include <gdk/gdk.h>

namespace platform::gtk {

std::shared_ptr<ScreenPixels> ScreenPixels::Make(Size size) {
  if (gdk_display_get_default() == nullptr || size.width <= 0 || size.height <= 0) return nullptr;
  // Like the root window's: on X, Cairo makes them in shared memory when the
  // server offers it, and paints them then without a copy of its own.
  cairo_surface_t* surface =
      gdk_window_create_similar_image_surface(nullptr, CAIRO_FORMAT_RGB24, size.width, size.height, 1);
  const bool usable = cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS &&
                      cairo_surface_get_type(surface) == CAIRO_SURFACE_TYPE_IMAGE &&
                      cairo_image_surface_get_data(surface) != nullptr &&
                      cairo_image_surface_get_stride(surface) == size.width * 4;
  if (!usable) {
    cairo_surface_destroy(surface);
    return nullptr;
  }
  return std::shared_ptr<ScreenPixels>(new ScreenPixels(surface));
}

ScreenPixels::~ScreenPixels() { cairo_surface_destroy(surface_); }

std::uint32_t* ScreenPixels::Pixels() {
  return reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(surface_));
}

cairo_surface_t* ScreenPixels::SurfaceToPaint() {
  // The pixels changed behind Cairo's back: nothing it kept of them still holds.
  cairo_surface_mark_dirty(surface_);
  return cairo_surface_reference(surface_);
}

Bitmap NewScreenBitmap(Size size) {
  std::shared_ptr<ScreenPixels> pixels = ScreenPixels::Make(size);
  return pixels != nullptr ? Bitmap(size.width, size.height, std::move(pixels)) : Bitmap(size.width, size.height);
}

cairo_surface_t* SurfaceShowing(const Bitmap& bitmap) {
  if (auto* pixels = dynamic_cast<ScreenPixels*>(bitmap.Memory())) return pixels->SurfaceToPaint();
  // Bitmap rows are BGRx, the layout of CAIRO_FORMAT_RGB24; Cairo only reads them here.
  return cairo_image_surface_create_for_data(const_cast<unsigned char*>(bitmap.Bytes()), CAIRO_FORMAT_RGB24,
                                             bitmap.Width(), bitmap.Height(), bitmap.Stride());
}

}  // namespace platform::gtk
