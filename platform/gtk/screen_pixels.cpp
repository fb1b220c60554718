#include "platform/gtk/screen_pixels.h"

namespace platform::gtk {

std::shared_ptr<ScreenPixels> ScreenPixels::Make(Size size) {
  GdkDisplay* display = gdk_display_get_default();
  if (display == nullptr || size.width <= 0 || size.height <= 0) return nullptr;
  if (std::unique_ptr<SharedPixmap> pixmap = SharedPixmap::Make(display, size)) {
    return std::shared_ptr<ScreenPixels>(new ScreenPixels(std::move(pixmap)));
  }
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

ScreenPixels::~ScreenPixels() {
  if (image_ != nullptr) cairo_surface_destroy(image_);
}

std::uint32_t* ScreenPixels::Pixels() {
  if (pixmap_ != nullptr) return pixmap_->Pixels();
  return reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(image_));
}

cairo_surface_t* ScreenPixels::SurfaceToPaint() {
  if (pixmap_ != nullptr) return cairo_surface_reference(pixmap_->Surface());
  // The pixels changed behind Cairo's back: nothing it kept of them still holds.
  cairo_surface_mark_dirty(image_);
  return cairo_surface_reference(image_);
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
