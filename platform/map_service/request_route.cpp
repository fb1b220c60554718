#include "platform/map_service/request_route.h"

#include "platform/map_service/access_key.h"

namespace map_service {

RequestRoute RouteRequest(std::string_view method, std::string_view path, const char* key,
                          std::string_view serviceKey) {
  using Answer = RequestRoute::Answer;
  if (!key || !KeysMatch(key, serviceKey)) return {Answer::Forbidden, {}};
  if (method != "GET" && method != "HEAD") return {Answer::MethodNotAllowed, {}};
  if (path == "/maps") return {Answer::Script, {}};
  constexpr std::string_view kTilesPrefix = "/tiles/";
  if (path.starts_with(kTilesPrefix)) {
    if (const auto tile = ParseTileName(path.substr(kTilesPrefix.size()))) return {Answer::Tile, *tile};
  }
  return {Answer::NotFound, {}};
}

}  // namespace map_service
