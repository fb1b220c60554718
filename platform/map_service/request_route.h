#pragma once

#include <optional>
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
    Journey,           // /journeys/N.geojson: a journey the player published
    NotFound,
  } answer = Answer::NotFound;
  TileAddress tile;  // the tile, when the answer is Tile
  int journey = 0;   // the journey's id, when the answer is Journey
};

// A journey's id in its address: 0 to 999999999 in plain decimal digits,
// without a leading zero.
std::optional<int> ParseJourneyName(std::string_view name);

RequestRoute RouteRequest(std::string_view method, std::string_view path, const char* key,
                          std::string_view serviceKey);

}  // namespace map_service
