/*
 * Assembles the script the map pages load. BuildMapScript reads Leaflet's script and style sheet
 * from a folder and joins them with the embedded map runtime. It then adds a call that installs
 * the API with the settings, each quoted by JavaScriptString. A missing Leaflet is reported
 * through `problem` and the script is still built.
 */
#include "platform/map_service/map_script.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

// Linked in by embedded_runtime.S.
extern "C" const char zelvik_map_runtime[];
extern "C" const std::uint64_t zelvik_map_runtime_bytes;

namespace map_service {
namespace {

bool ReadText(const std::filesystem::path& path, std::string& text) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return false;
  text.assign(std::istreambuf_iterator<char>(file), {});
  // Reaching the end of the file is not a failure; only bad() reports a read error.
  return !file.bad();
}

}  // namespace

std::string_view MapRuntimeSource() {
  // The length comes from the linked size symbol, not from a search for a terminating NUL.
  return {zelvik_map_runtime, static_cast<std::size_t>(zelvik_map_runtime_bytes)};
}

std::string JavaScriptString(std::string_view text) {
  std::string literal = "\"";
  for (std::size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == '"' || c == '\\') {
      literal += '\\';
      literal += static_cast<char>(c);
    } else if (c < 0x20 || c == '<' || c == 0x7f) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", c);
      literal += escape;
    } else if (c == 0xe2 && i + 2 < text.size() && text[i + 1] == '\x80' && (text[i + 2] == '\xa8' || text[i + 2] == '\xa9')) {
      literal += text[i + 2] == '\xa8' ? "\\u2028" : "\\u2029";  // line breaks to older script engines
      i += 2;
    } else {
      literal += static_cast<char>(c);
    }
  }
  return literal + "\"";
}

std::string BuildMapScript(const MapScriptSettings& settings, std::string& problem) {
  const std::filesystem::path folder(settings.leafletFolder);
  std::string leaflet;
  std::string css;
  // If either file fails, both are dropped, so the script never carries Leaflet without its style
  // sheet or the reverse.
  if (!ReadText(folder / "leaflet.js", leaflet) || !ReadText(folder / "leaflet.css", css)) {
    problem = "Leaflet is missing from " + settings.leafletFolder + " (Debian package libjs-leaflet); the map stays empty";
    leaflet.clear();
    css.clear();
  }
  // Leaflet goes first so the runtime after it can build on it; without Leaflet the script starts
  // with the runtime.
  std::string script = leaflet;
  script += "\n";
  script += MapRuntimeSource();
  script += "\nzelvikInstallMapApi({tileUrl: " + JavaScriptString(settings.tileUrl) +
            ", maxZoom: " + std::to_string(settings.maxZoom) +
            ", attribution: " + JavaScriptString(settings.attribution) +
            ", journeyUrl: " + JavaScriptString(settings.journeyUrl) + ", css: " + JavaScriptString(css) + "});\n";
  return script;
}

}  // namespace map_service
