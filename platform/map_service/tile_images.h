#pragma once

#include <string>
#include <string_view>

namespace map_service {

// A 256 x 256 PNG of one neutral grey: what the map shows where no source has a tile.
const std::string& BlankTilePng();

// "image/png", "image/jpeg" or "image/webp" by the bytes' signature; empty for anything else.
std::string_view ImageContentType(std::string_view bytes);

}  // namespace map_service
