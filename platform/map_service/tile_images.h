#pragma once

#include <cairo.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace map_service {

// The PNG file of a Cairo image surface.
std::string EncodePng(cairo_surface_t* surface);

// A 256 x 256 PNG tile of one colour.
std::string SolidTilePng(std::uint8_t red, std::uint8_t green, std::uint8_t blue);

// The neutral grey tile the map shows where no source has one.
const std::string& BlankTilePng();

// "image/png", "image/jpeg" or "image/webp" by the bytes' signature; empty for anything else.
std::string_view ImageContentType(std::string_view bytes);

}  // namespace map_service
