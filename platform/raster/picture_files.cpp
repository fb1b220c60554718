/*
 * Encodes a Bitmap as PNG bytes through Cairo. The rows are copied into an RGB24 image surface,
 * and the encoder's output is streamed into a string. An empty bitmap or any Cairo failure gives
 * an empty string.
 */
#include "platform/raster/picture_files.h"

#include <cairo.h>

#include <cstring>

namespace platform::raster {

std::string PngBytes(const Bitmap& picture) {
  if (picture.Empty()) return {};
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, picture.Width(), picture.Height());
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    return {};
  }
  cairo_surface_flush(surface);
  unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  // Each row copies Bitmap::Stride bytes into Cairo's own row stride, which may differ.
  for (int y = 0; y < picture.Height(); ++y)
    std::memcpy(data + static_cast<std::ptrdiff_t>(y) * stride, picture.Row(y), static_cast<std::size_t>(picture.Stride()));
  cairo_surface_mark_dirty(surface);
  std::string png;
  // Each chunk the encoder emits is appended to png, and the callback never reports a failure.
  auto write = [](void* closure, const unsigned char* bytes, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(bytes), length);
    return CAIRO_STATUS_SUCCESS;
  };
  const cairo_status_t status = cairo_surface_write_to_png_stream(surface, write, &png);
  cairo_surface_destroy(surface);
  return status == CAIRO_STATUS_SUCCESS ? png : std::string();
}

}  // namespace platform::raster
