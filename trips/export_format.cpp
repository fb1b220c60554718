/*
 * Maps format names and file extensions to TripFormat and sends a trip to the matching text
 * writer. The one table kNames serves both lookups; its "json" entry is meant for extensions, so
 * TripFormatNamed has to refuse it before searching.
 */
#include "trips/export_format.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>
#include <utility>

#include "trips/csv_writer.h"
#include "trips/geojson_writer.h"
#include "trips/gpx_writer.h"
#include "trips/kml_writer.h"

namespace {

std::string Lower(std::string_view text) {
  std::string lower(text);
  // The unsigned char parameter keeps tolower defined for bytes above 127.
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  return lower;
}

constexpr std::array<std::pair<std::string_view, TripFormat>, 5> kNames = {{
    {"gpx", TripFormat::Gpx},
    {"kml", TripFormat::Kml},
    {"csv", TripFormat::Csv},
    {"geojson", TripFormat::GeoJson},
    {"json", TripFormat::GeoJson},
}};

}  // namespace

std::optional<TripFormat> TripFormatNamed(std::string_view name) {
  const std::string lower = Lower(name);
  // "json" names a file's extension, not a format.
  if (lower == "json") return std::nullopt;
  for (const auto& [known, format] : kNames)
    if (lower == known) return format;
  return std::nullopt;
}

std::optional<TripFormat> TripFormatOfFile(const std::string& path) {
  const std::string extension = Lower(std::filesystem::path(path).extension().string());
  // extension() keeps the dot, which substr(1) drops: "trip.GeoJSON" gives "geojson". The size
  // check rejects a bare "." and a path with no extension.
  for (const auto& [known, format] : kNames)
    if (extension.size() > 1 && extension.substr(1) == known) return format;
  return std::nullopt;
}

std::string TripText(const Trip& trip, TripFormat format) {
  switch (format) {
    case TripFormat::Gpx: return GpxText(trip);
    case TripFormat::Kml: return KmlText(trip);
    case TripFormat::Csv: return CsvText(trip);
    case TripFormat::GeoJson: return GeoJsonText(trip);
  }
  // Reached only for a value outside the four named formats; it gives empty text.
  return {};
}
