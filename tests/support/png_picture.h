#pragma once

// A PNG file's picture as a bitmap, for tests that read map tiles back.

#include <cairo.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "platform/raster/bitmap.h"

namespace png_picture {

// The picture of `png`, or an empty bitmap when it is no PNG.
inline platform::Bitmap Decode(const std::string& png) {
  struct Source {
    const std::string& bytes;
    std::size_t at = 0;
  } source{png};
  auto read = [](void* closure, unsigned char* data, unsigned int length) {
    auto& s = *static_cast<Source*>(closure);
    if (s.at + length > s.bytes.size()) return CAIRO_STATUS_READ_ERROR;
    std::copy_n(s.bytes.data() + s.at, length, data);
    s.at += length;
    return CAIRO_STATUS_SUCCESS;
  };
  cairo_surface_t* image = cairo_image_surface_create_from_png_stream(read, &source);
  platform::Bitmap picture;
  if (cairo_surface_status(image) == CAIRO_STATUS_SUCCESS) {
    const int width = cairo_image_surface_get_width(image), height = cairo_image_surface_get_height(image);
    const unsigned char* data = cairo_image_surface_get_data(image);
    const int stride = cairo_image_surface_get_stride(image);
    picture = platform::Bitmap(width, height);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x)
        picture.SetPixel(x, y, *reinterpret_cast<const std::uint32_t*>(data + y * stride + 4 * x) & 0xFFFFFF);
  }
  cairo_surface_destroy(image);
  return picture;
}

}  // namespace png_picture
