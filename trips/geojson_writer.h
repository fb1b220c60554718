#pragma once

#include <string>

#include "trips/trip.h"

// The trip as GeoJSON (RFC 7946): a FeatureCollection of the track, a
// MultiLineString with a line for each clip, then one Point feature for each
// second with a position, its properties the time, speed (km/h), course, clip
// and second. Coordinates are longitude, latitude.
std::string GeoJsonText(const Trip& trip);
