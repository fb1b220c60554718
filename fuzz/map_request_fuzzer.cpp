// The map service's requests: the input is a request line's method and target
// ("GET /tiles/12/3493/1582.png?key={key}"), where "{key}" stands for the
// service's key. The target is read as the HTTP server reads it (libsoup's URI
// parsing, the path percent-decoded, the query decoded as a form), then routed
// as the service routes it.
#include <glib.h>
#include <libsoup/soup.h>

#include <cstdint>
#include <regex>
#include <string>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "platform/map_service/request_route.h"

namespace {

using map_service::RequestRoute;
using Answer = RequestRoute::Answer;

const std::string kKey(86, 'k');

std::string WithKey(std::string text) {
  constexpr std::string_view kMark = "{key}";
  for (std::size_t at = text.find(kMark); at != std::string::npos; at = text.find(kMark, at + kKey.size()))
    text.replace(at, kMark.size(), kKey);
  return text;
}

// The path the server's handler gets, or false when the server answers the
// request itself (a malformed target, a path that climbs with "..").
bool ServerPath(GUri* uri, std::string& path) {
  const char* encoded = g_uri_get_path(uri);
  char* decoded = g_uri_unescape_string(encoded, nullptr);
  if (decoded == nullptr) return false;
  path = decoded;
  g_free(decoded);
  if (path.find("/../") != std::string::npos || path.ends_with("/..")) return false;
  if (path.empty()) path = "/";
  return true;
}

void CheckRoute(std::string_view method, const std::string& path, const char* key) {
  const RequestRoute route = map_service::RouteRequest(method, path, key, kKey);
  const bool keyRight = key != nullptr && kKey == key;
  FUZZ_CHECK((route.answer == Answer::Forbidden) == !keyRight);
  if (!keyRight) return;
  FUZZ_CHECK((route.answer == Answer::MethodNotAllowed) == (method != "GET" && method != "HEAD"));
  if (route.answer == Answer::MethodNotAllowed) return;
  FUZZ_CHECK((route.answer == Answer::Script) == (path == "/maps"));

  static const std::regex kTileName("/tiles/([0-9]{1,2})/([0-9]{1,6})/([0-9]{1,6})\\.png");
  std::smatch numbers;
  bool onMap = false;
  if (std::regex_match(path, numbers, kTileName)) {
    const long long zoom = std::stoll(numbers[1]), x = std::stoll(numbers[2]), y = std::stoll(numbers[3]);
    onMap = zoom <= 19 && x < (1LL << zoom) && y < (1LL << zoom);
    if (onMap) FUZZ_CHECK(route.tile.zoom == zoom && route.tile.x == x && route.tile.y == y);
  }
  FUZZ_CHECK((route.answer == Answer::Tile) == onMap);

  static const std::regex kJourneyName("/journeys/(0|[1-9][0-9]{0,8})\\.geojson");
  const bool journey = std::regex_match(path, numbers, kJourneyName);
  FUZZ_CHECK((route.answer == Answer::Journey) == journey);
  if (journey) FUZZ_CHECK(route.journey == std::stoi(numbers[1]));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string line = WithKey(std::string(reinterpret_cast<const char*>(data), size));
  const std::size_t space = line.find(' ');
  if (space == std::string::npos || line.find('\0') != std::string::npos) return 0;
  const std::string method = line.substr(0, space);
  const std::string target = line.substr(space + 1);

  // A target that is a path is read against the Host header's address.
  const std::string url = target.starts_with("/") ? "http://127.0.0.1:8080" + target : target;
  GUri* uri = g_uri_parse(url.c_str(), static_cast<GUriFlags>(SOUP_HTTP_URI_FLAGS), nullptr);
  if (uri == nullptr) return 0;
  std::string path;
  const bool http = g_strcmp0(g_uri_get_scheme(uri), "http") == 0 && g_uri_get_host(uri) != nullptr;
  if (http && ServerPath(uri, path)) {
    GHashTable* query = g_uri_get_query(uri) ? soup_form_decode(g_uri_get_query(uri)) : nullptr;
    CheckRoute(method, path, query ? static_cast<const char*>(g_hash_table_lookup(query, "key")) : nullptr);
    if (query) g_hash_table_unref(query);
  }
  g_uri_unref(uri);
  return 0;
}
