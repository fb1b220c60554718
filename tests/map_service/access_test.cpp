// Who the map service answers, and what: the key on every request, the script
// of /maps, and nothing but well-formed tile addresses under /tiles.

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/map_service/map_script.h"
#include "tests/map_service/service_fixture.h"

namespace {

// Reads every byte of the file. A file that cannot be opened gives an empty string, which the
// callers assert against.
std::string ReadFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), {});
}

// Each StartService call makes a new key. 86 characters from this 64-symbol URL-safe alphabet
// carry 516 bits.
TEST_F(MapServiceTest, KeysAreLongRandomAndUrlSafe) {
  const std::string first = StartService().Key();
  const std::string second = StartService().Key();
  EXPECT_EQ(first.size(), 86u);
  EXPECT_EQ(first.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_"),
            std::string::npos);
  EXPECT_NE(first, second);
}

TEST_F(MapServiceTest, RequestsWithoutTheKeyAreForbidden) {
  // A second running service whose key must not open the first one.
  auto other = map_service::MapService::Start(settings_, messages_);
  ASSERT_TRUE(other);
  const map_service::MapService& service = StartService();
  const std::string key = service.Key();
  std::string lastDiffers = key;
  // Changes only the last character, so a key that matches in all but its final place is refused
  // too.
  lastDiffers.back() = lastDiffers.back() == 'A' ? 'B' : 'A';
  const std::string base = "http://" + service.ScriptHost();

  // Covers a missing key, an empty key, one changed character, one character short, one character
  // long, the other service's key and an upper-case parameter name. The "/tiles/-1" and
  // "/elsewhere" rows get 403 rather than 404, so the key is checked before the path.
  for (const std::string& request : std::vector<std::string>{
           "/maps?file=api&v=2",
           "/maps?file=api&v=2&key=",
           "/maps?file=api&v=2&key=" + lastDiffers,
           "/maps?file=api&v=2&key=" + key.substr(0, key.size() - 1),
           "/maps?file=api&v=2&key=" + key + "A",
           "/maps?file=api&v=2&key=" + other->Key(),
           "/maps?file=api&v=2&KEY=" + key,
           "/tiles/1/0/0.png",
           "/tiles/1/0/0.png?key=" + lastDiffers,
           "/tiles/1/0/0.png?key=" + other->Key(),
           "/tiles/-1/0/0.png",
           "/elsewhere",
       }) {
    SCOPED_TRACE(request);
    const loopback::Answer answer = loopback::Get(base + request);
    EXPECT_EQ(answer.status, 403u);
    // A refused request must not leak the map script in its body.
    EXPECT_EQ(answer.body.find("zelvikInstallMapApi"), std::string::npos);
  }
  // The same service answers 200 with the right key, so the 403s above come from the key alone.
  EXPECT_EQ(loopback::Get(service.ScriptUrl()).status, 200u);
  EXPECT_EQ(loopback::Get(base + "/tiles/1/0/0.png?key=" + key).status, 200u);
}

TEST_F(MapServiceTest, OnlyTileAddressesOnTheMapAreServed) {
  const map_service::MapService& service = StartService();
  const std::string base = "http://" + service.ScriptHost();
  const std::string key = "key=" + service.Key();

  // Zooms run from 0 to 19, and at zoom z both x and y must lie in 0..2^z-1. At zoom 1 that is
  // 0..1, so 2 is out; at zoom 19 that is 0..524287, so 524288 is out. 4294967296 is 2^32, which a
  // 32-bit parse would wrap to 0.
  for (const char* path : {
           "/tiles/-1/0/0.png",           // negative
           "/tiles/1/-1/0.png",
           "/tiles/1/0/-1.png",
           "/tiles/20/0/0.png",           // beyond the deepest zoom
           "/tiles/1/2/0.png",            // beyond the map at that zoom
           "/tiles/1/0/2.png",
           "/tiles/19/524288/0.png",
           "/tiles/2/4294967296/0.png",   // wraps a 32-bit number
           "/tiles/a/0/0.png",            // not numbers
           "/tiles/1/0x1/0.png",
           "/tiles/1/+1/0.png",
           "/tiles/1/1e0/0.png",
           "/tiles/1/0/0",                // not the tile's name
           "/tiles/1/0/0.jpg",
           "/tiles/1//0.png",
           "/tiles/1/0/0/0.png",          // extra parts
           "/tiles/1/0/0.png/extra",
           "/tiles/1/0/0.png/",
           "/tiles/",
           "/tiles",
           "/tiles/%2e%2e/%2e%2e/etc/passwd",  // a way out of the folder
           "/maps/",
           "/",
       }) {
    SCOPED_TRACE(path);
    EXPECT_EQ(loopback::Get(base + path + "?" + key).status, 404u);
  }
  // Encoded slashes and zero bytes: the HTTP layer refuses the request itself.
  for (const char* path : {"/tiles/1/0/..%2F..%2F..%2Fetc%2Fpasswd", "/tiles/1/0/%2e%2e%2fmaps", "/tiles/1/0/0.png%00"}) {
    SCOPED_TRACE(path);
    EXPECT_EQ(loopback::Get(base + path + "?" + key).status, 400u);
  }
  // The edges and one inner tile (2^14 = 16384, so x 13979 and y 6340 are in range) must be served
  // as PNG pictures.
  for (const char* path : {"/tiles/0/0/0.png", "/tiles/19/524287/524287.png", "/tiles/14/13979/6340.png"}) {
    SCOPED_TRACE(path);
    const loopback::Answer answer = loopback::Get(base + path + "?" + key);
    EXPECT_EQ(answer.status, 200u);
    EXPECT_EQ(answer.contentType, "image/png");
  }
}

TEST_F(MapServiceTest, MapsAnswersLeafletAndTheMapApiSetUpForThisService) {
  const map_service::MapService& service = StartService();
  EXPECT_EQ(service.ScriptUrl(),
            "http://127.0.0.1:" + std::to_string(service.Port()) + "/maps?file=api&v=2&key=" + service.Key());

  const loopback::Answer answer = loopback::Get(service.ScriptUrl());
  ASSERT_EQ(answer.status, 200u);
  EXPECT_EQ(answer.contentType, "text/javascript");
  EXPECT_EQ(answer.cacheControl, "no-store");  // it carries the key

  const std::string leaflet = ReadFile(std::string(map_service::kSystemLeafletFolder) + "/leaflet.js");
  const std::string css = ReadFile(std::string(map_service::kSystemLeafletFolder) + "/leaflet.css");
  ASSERT_FALSE(leaflet.empty());
  ASSERT_FALSE(css.empty());
  // The body must start with Leaflet itself, then carry the runtime, then the install call with
  // this service's tile template. The stylesheet and attribution are embedded as script string
  // literals.
  EXPECT_EQ(answer.body.find(leaflet), 0u);
  const auto runtime = answer.body.find(map_service::MapRuntimeSource());
  ASSERT_NE(runtime, std::string::npos);
  EXPECT_GT(runtime, 0u);
  const auto install = answer.body.find("zelvikInstallMapApi({tileUrl: " +
                                        map_service::JavaScriptString(service.TileUrlTemplate()));
  EXPECT_GT(install, runtime);
  EXPECT_NE(answer.body.find(map_service::JavaScriptString(css)), std::string::npos);
  EXPECT_NE(answer.body.find(map_service::JavaScriptString("\u00a9 OpenStreetMap contributors")), std::string::npos);
  EXPECT_EQ(service.TileUrlTemplate(), "http://" + service.ScriptHost() + "/tiles/{z}/{x}/{y}.png?key=" + service.Key());
  EXPECT_EQ(messages_.str(), "");
}

TEST(MapScript, TextsBecomeScriptStringsThatCannotBreakOut) {
  const struct {
    std::string text;
    std::string literal;
  } cases[] = {
      {"plain", "\"plain\""},
      {"say \"hi\"", "\"say \\\"hi\\\"\""},
      {"back\\slash", "\"back\\\\slash\""},
      {"two\nlines\r\t", "\"two\\u000alines\\u000d\\u0009\""},
      {"</script><script>", "\"\\u003c/script>\\u003cscript>\""},
      {"\u00a9 \u2028\u2029", "\"\u00a9 \\u2028\\u2029\""},
  };
  for (const auto& c : cases) EXPECT_EQ(map_service::JavaScriptString(c.text), c.literal) << c.text;
}

}  // namespace

// A published journey is served as GeoJSON with the key only, under its own
// plain number; the local map pages (of no web site) may read it.
TEST_F(MapServiceTest, PublishedJourneysAreServedByIdWithTheKeyOnly) {
  map_service::MapService& service = StartService();
  const std::string base = "http://" + service.ScriptHost();
  const std::string key = "key=" + service.Key();
  service.PublishJourney(3, "{\"journey\":3}");
  EXPECT_EQ(service.JourneyUrlTemplate(), base + "/journeys/{id}.geojson?" + key);

  const loopback::Answer answer = loopback::Get(base + "/journeys/3.geojson?" + key);
  EXPECT_EQ(answer.status, 200u);
  EXPECT_EQ(answer.contentType, "application/geo+json");
  EXPECT_EQ(answer.cacheControl, "no-store");
  EXPECT_EQ(answer.body, "{\"journey\":3}");
  EXPECT_EQ(loopback::Get(base + "/journeys/3.geojson").status, 403u);
  // Only the exact published number with the .geojson ending is served. A leading zero, a sign,
  // another ending, no ending, a trailing slash or an unpublished id all give 404.
  for (const char* path : {"/journeys/4.geojson", "/journeys/03.geojson", "/journeys/-3.geojson", "/journeys/3.json",
                           "/journeys/3", "/journeys/", "/journeys/3.geojson/", "/journeys/1234567890.geojson"}) {
    SCOPED_TRACE(path);
    EXPECT_EQ(loopback::Get(base + path + "?" + key).status, 404u);
  }
  // The last few are kept; a newer copy of one replaces it.
  for (int id = 10; id < 10 + static_cast<int>(map_service::MapService::kKeptJourneys); ++id)
    service.PublishJourney(id, "{\"journey\":" + std::to_string(id) + "}");
  // Republishing id 10 replaces its text in place.
  service.PublishJourney(10, "{\"again\":10}");
  EXPECT_EQ(loopback::Get(base + "/journeys/3.geojson?" + key).status, 404u);
  EXPECT_EQ(loopback::Get(base + "/journeys/10.geojson?" + key).body, "{\"again\":10}");
}
