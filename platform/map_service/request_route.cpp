/*
 * Decides from the method, the decoded path and the query key what the map service answers with,
 * parsing tile and journey names into the returned RequestRoute; the key is checked before
 * anything else.
 */
#include "platform/map_service/request_route.h"

#include "platform/map_service/access_key.h"

namespace map_service {

std::optional<int> ParseJourneyName(std::string_view name) {
  constexpr std::string_view kSuffix = ".geojson";
  if (!name.ends_with(kSuffix)) return std::nullopt;
  const std::string_view digits = name.substr(0, name.size() - kSuffix.size());
  // Nine digits at most keep the id within int; "0.geojson" passes, but "042.geojson" and
  // ".geojson" do not.
  if (digits.empty() || digits.size() > 9 || (digits.size() > 1 && digits[0] == '0')) return std::nullopt;
  int id = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    id = id * 10 + (c - '0');
  }
  return id;
}

RequestRoute RouteRequest(std::string_view method, std::string_view path, const char* key,
                          std::string_view serviceKey) {
  using Answer = RequestRoute::Answer;
  // Checked first, so a request without the right key is Forbidden whatever its method or path.
  if (!key || !KeysMatch(key, serviceKey)) return {Answer::Forbidden, {}};
  if (method != "GET" && method != "HEAD") return {Answer::MethodNotAllowed, {}};
  if (path == "/maps") return {Answer::Script, {}};
  constexpr std::string_view kTilesPrefix = "/tiles/";
  if (path.starts_with(kTilesPrefix)) {
    // A malformed or out-of-range tile name falls through to NotFound.
    if (const auto tile = ParseTileName(path.substr(kTilesPrefix.size()))) return {Answer::Tile, *tile};
  }
  constexpr std::string_view kJourneysPrefix = "/journeys/";
  if (path.starts_with(kJourneysPrefix)) {
    if (const auto id = ParseJourneyName(path.substr(kJourneysPrefix.size()))) return {Answer::Journey, {}, *id};
  }
  return {Answer::NotFound, {}};
}

}  // namespace map_service
