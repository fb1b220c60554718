#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "trips/trip.h"

enum class TripFormat { Gpx, Kml, Csv, GeoJson };

// "gpx", "kml", "csv" or "geojson", in any letter case.
std::optional<TripFormat> TripFormatNamed(std::string_view name);
// The format a file's extension names: .gpx, .kml, .csv, .geojson or .json.
std::optional<TripFormat> TripFormatOfFile(const std::string& path);

std::string TripText(const Trip& trip, TripFormat format);
