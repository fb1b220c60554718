#include "tests/map_service/tile_fixtures.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include "platform/map_service/mbtiles.h"

namespace tile_fixtures {
namespace {

cairo_status_t Append(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

}  // namespace

std::string SolidPng(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 256, 256);
  cairo_t* cr = cairo_create(surface);
  cairo_set_source_rgb(cr, red / 255.0, green / 255.0, blue / 255.0);
  cairo_paint(cr);
  cairo_destroy(cr);
  std::string png;
  cairo_surface_write_to_png_stream(surface, Append, &png);
  cairo_surface_destroy(surface);
  return png;
}

void WriteMbTiles(const std::string& path, const std::vector<Tile>& tiles) {
  std::string error;
  auto writer = map_service::MbTilesWriter::Create(path, {{"name", "test tiles"}, {"format", "png"}}, error);
  ASSERT_TRUE(writer) << error;
  for (const Tile& tile : tiles) ASSERT_TRUE(writer->Put(tile.address, tile.data));
  ASSERT_TRUE(writer->Finish(error)) << error;
}

}  // namespace tile_fixtures
