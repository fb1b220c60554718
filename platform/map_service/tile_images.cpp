/*
 * Makes PNG tiles with Cairo and names an image type from its leading bytes; EncodePng collects
 * Cairo's PNG stream into a string through Append.
 */
#include "platform/map_service/tile_images.h"

namespace map_service {
namespace {

cairo_status_t Append(void* closure, const unsigned char* data, unsigned int length) {
  // Cairo hands the PNG over in chunks; each is appended to the string passed as closure.
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

}  // namespace

std::string EncodePng(cairo_surface_t* surface) {
  std::string png;
  cairo_surface_write_to_png_stream(surface, Append, &png);
  return png;
}

std::string SolidTilePng(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 256, 256);
  cairo_t* cr = cairo_create(surface);
  cairo_set_source_rgb(cr, red / 255.0, green / 255.0, blue / 255.0);
  cairo_paint(cr);
  cairo_destroy(cr);
  std::string png = EncodePng(surface);
  cairo_surface_destroy(surface);
  return png;
}

const std::string& BlankTilePng() {
  // Built on the first call only; every later call returns the same string.
  static const std::string png = SolidTilePng(0xdd, 0xdd, 0xdd);  // the map's own background
  return png;
}

std::string_view ImageContentType(std::string_view bytes) {
  if (bytes.starts_with("\x89PNG\r\n\x1a\n")) return "image/png";
  if (bytes.starts_with("\xff\xd8\xff")) return "image/jpeg";
  // The size check guarantees the four bytes at offset 8 exist before they are compared.
  if (bytes.size() >= 12 && bytes.starts_with("RIFF") && bytes.substr(8, 4) == "WEBP") return "image/webp";
  return {};
}

}  // namespace map_service
