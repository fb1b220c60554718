#pragma once

#include <string_view>

#include "platform/map_service/tile_address.h"

namespace map_service {

// What the map service does with a request, decided from what the server has
// read of it: the method, the path (percent-decoded) and the query's "key"
// (nullptr when the query has none).
struct RequestRoute {
  enum class Answer {
    Forbidden,         // no key, or not the service's
    MethodNotAllowed,  // anything but GET and HEAD
    Script,            // /maps
    Tile,              // /tiles/Z/X/Y.png of a tile on the map
    NotFound,
  } answer = Answer::NotFound;
  TileAddress tile;  // the tile, when the answer is Tile
};

RequestRoute RouteRequest(std::string_view method, std::string_view path, const char* key,
                          std::string_view serviceKey);

}  // namespace map_service
