#pragma once

#include <string>
#include <string_view>

namespace map_service {

inline constexpr const char* kSystemLeafletFolder = "/usr/share/javascript/leaflet";

struct MapScriptSettings {
  std::string leafletFolder = kSystemLeafletFolder;  // leaflet.js and leaflet.css
  std::string tileUrl;                               // for Leaflet: {z}, {x}, {y}
  std::string attribution;
  int maxZoom = 19;
  std::string journeyUrl;  // a journey's GeoJSON: {id}
};

// The script the map pages load: Leaflet, then the map API over it, then the call
// that installs that API with `settings` and Leaflet's style sheet. Without
// Leaflet the script still defines the API, whose GBrowserIsCompatible then
// answers false, and `problem` says what is missing.
std::string BuildMapScript(const MapScriptSettings& settings, std::string& problem);

// `text` as a JavaScript string literal in double quotes.
std::string JavaScriptString(std::string_view text);

// The map API's source as embedded in the library.
std::string_view MapRuntimeSource();

}  // namespace map_service
